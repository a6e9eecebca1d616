/*
 * Opens zip archives through libzip, lists their file entries once at opening and inflates single
 * entries on request. Both ways of opening build a libzip source and pass it to the shared Open,
 * which takes over the source, checks the archive and fills the entry list. Read then uses an
 * entry's stored index to reach its data, after testing the declared sizes. Failures come back as
 * null or false with a text in `error`.
 */
#include "engine/ZipArchive.h"

#include <zip.h>

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// Copies the text first, because the string belongs to the error object. The object is finished
// here, so callers must not finish it again.
std::string ErrorText(zip_error_t& err) {
  std::string text = zip_error_strerror(&err);
  zip_error_fini(&err);
  return text;
}

}  // namespace

ZipArchive::~ZipArchive() {
  // Closes without writing anything back. This runs before the members are destroyed, so bytes_ is
  // still there while libzip lets go of its source.
  if (archive_) zip_discard(archive_);
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path, uint64_t offset,
                                                 std::string& error) {
  std::error_code ec;
  uint64_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot open " + path + ": " + ec.message();
    return nullptr;
  }
  // Also keeps size - offset below from wrapping. An offset equal to the size leaves no bytes and
  // is refused too.
  if (offset >= size) {
    error = "cannot open " + path + ": shorter than its offset of " + std::to_string(offset);
    return nullptr;
  }
  zip_error_t err;
  zip_error_init(&err);
  // The source covers [offset, end): the bytes in front are never read.
  zip_source_t* source =
      zip_source_file_create(path.c_str(), offset, static_cast<zip_int64_t>(size - offset), &err);
  if (!source) {
    error = "cannot open " + path + ": " + ErrorText(err);
    return nullptr;
  }
  zip_error_fini(&err);
  auto archive = Open(source, error);
  if (!archive) error = path + ": " + error;
  return archive;
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(std::vector<uint8_t> bytes, std::string& error) {
  if (bytes.empty()) {
    error = "not a zip archive: no bytes";
    return nullptr;
  }
  zip_error_t err;
  zip_error_init(&err);
  // The 0 tells libzip not to free the buffer. It stays ours, which is why the archive must keep
  // the vector for as long as it is open.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!source) {
    error = ErrorText(err);
    return nullptr;
  }
  zip_error_fini(&err);
  // The vector's heap block does not move when the vector itself is moved.
  auto archive = Open(source, error);
  if (archive) archive->bytes_ = std::move(bytes);
  return archive;
}

std::unique_ptr<ZipArchive> ZipArchive::Open(void* raw, std::string& error) {
  auto* source = static_cast<zip_source_t*>(raw);
  zip_error_t err;
  zip_error_init(&err);
  zip_t* za = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!za) {
    // A failed open leaves the source with the caller; after a successful one it belongs to the
    // archive.
    zip_source_free(source);
    error = "not a zip archive: " + ErrorText(err);
    return nullptr;
  }
  zip_error_fini(&err);
  // Owns the handle before the entries are walked, so an early return closes the archive.
  std::unique_ptr<ZipArchive> self(new ZipArchive());
  self->archive_ = za;
  zip_int64_t count = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip marks in `valid` which fields it filled in; one entry lacking any of these four
    // rejects the whole archive.
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE) || !(st.valid & ZIP_STAT_COMP_METHOD)) {
      error = "not a zip archive: unreadable entry " + std::to_string(i);
      return nullptr;
    }
    std::string name = st.name;
    // Skipped folders make list positions differ from archive indexes: with "a/" and "a/b.txt",
    // the first listed entry has index 1.
    if (name.empty() || name.back() == '/') continue;
    self->entries_.push_back(
        Entry{std::move(name), static_cast<uint64_t>(i), st.size, st.comp_size, st.comp_method == ZIP_CM_STORE});
  }
  return self;
}

bool ZipArchive::Read(const Entry& entry, std::vector<uint8_t>& out, std::string& error) const {
  if (entry.size > kMaxEntryBytes) {
    error = entry.name + ": entry of " + std::to_string(entry.size) + " bytes exceeds the cap";
    return false;
  }
  // 100 compressed bytes may give at most 100 * 1032 + 64 = 103264; a stored entry cannot exceed
  // its own stored size. Above the cap the multiplication is skipped, which avoids overflow, and
  // the compressed size already exceeds any size let through above.
  uint64_t most = entry.stored || entry.compressedSize > kMaxEntryBytes ? entry.compressedSize
                                                                        : entry.compressedSize * 1032 + 64;
  if (entry.size > most) {
    error = entry.name + ": corrupt entry: " + std::to_string(entry.size) + " bytes cannot come from " +
            std::to_string(entry.compressedSize);
    return false;
  }
  zip_file_t* file = zip_fopen_index(archive_, entry.index, 0);
  if (!file) {
    error = entry.name + ": " + zip_strerror(archive_);
    return false;
  }
  out.assign(entry.size, 0);
  uint64_t got = 0;
  while (got < entry.size) {
    // A single call may return fewer bytes than asked for, hence the loop. An error or an early
    // end leaves got short, which fails the check below.
    zip_int64_t n = zip_fread(file, out.data() + got, entry.size - got);
    if (n <= 0) break;
    got += static_cast<uint64_t>(n);
  }
  // Reading one byte past the declared size makes libzip verify the checksum.
  uint8_t extra = 0;
  // Only 0 is good: 1 means more data than declared, negative an error. For an empty entry this is
  // the only read.
  zip_int64_t tail = got == entry.size ? zip_fread(file, &extra, 1) : -1;
  bool ok = got == entry.size && tail == 0;
  // The message belongs to the open file, so it is taken before zip_fclose.
  if (!ok) error = entry.name + ": corrupt entry: " + zip_file_strerror(file);
  zip_fclose(file);
  if (!ok) out.clear();
  return ok;
}

}  // namespace engine
