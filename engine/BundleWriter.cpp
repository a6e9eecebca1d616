#include "engine/BundleWriter.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/RelativeName.h"

namespace engine {
namespace {

// 2020-01-01 00:00 as a DOS date and time: no clock or time zone reaches the output.
constexpr zip_uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

bool ReadSource(zip_source_t* src, std::vector<uint8_t>& out) {
  if (zip_source_open(src) != 0) return false;
  bool ok = zip_source_seek(src, 0, SEEK_END) == 0;
  zip_int64_t size = ok ? zip_source_tell(src) : -1;
  ok = size >= 0 && zip_source_seek(src, 0, SEEK_SET) == 0;
  if (ok) {
    out.resize(static_cast<size_t>(size));
    ok = size == 0 || zip_source_read(src, out.data(), out.size()) == size;
  }
  zip_source_close(src);
  return ok;
}

bool AddEntries(zip_t* za, const std::vector<BundleWriter::Entry>& entries, std::string& error) {
  for (const auto& [name, bytes] : entries) {
    zip_source_t* data = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    zip_int64_t idx = data ? zip_file_add(za, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0) {
      if (data) zip_source_free(data);
      error = name + ": " + zip_strerror(za);
      return false;
    }
    auto index = static_cast<zip_uint64_t>(idx);
    if (zip_set_file_compression(za, index, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_dostime(za, index, kDosTime, kDosDate, 0) != 0) {
      error = name + ": " + zip_strerror(za);
      return false;
    }
  }
  return true;
}

}  // namespace

bool BundleWriter::Build(const std::vector<Entry>& entries, std::vector<uint8_t>& out,
                         std::string& error) {
  if (entries.empty()) {
    // libzip writes nothing for an archive without entries; an empty bundle is still a zip.
    out = {'P', 'K', 5, 6};
    out.resize(22, 0);
    return true;
  }
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
  zip_t* za = src ? zip_open_from_source(src, ZIP_TRUNCATE, &err) : nullptr;
  if (!za) {
    error = zip_error_strerror(&err);
    zip_error_fini(&err);
    if (src) zip_source_free(src);
    return false;
  }
  zip_error_fini(&err);
  zip_source_keep(src);  // the written bytes are read back from it after zip_close
  if (!AddEntries(za, entries, error)) {
    zip_discard(za);
    zip_source_free(src);
    return false;
  }
  if (zip_close(za) != 0) {
    error = zip_strerror(za);
    zip_discard(za);
    zip_source_free(src);
    return false;
  }
  bool ok = ReadSource(src, out);
  zip_source_free(src);
  if (!ok) error = "cannot read back the written archive";
  return ok;
}

namespace {

bool Inside(const std::filesystem::path& root, const std::filesystem::path& path) {
  const std::filesystem::path rel = path.lexically_relative(root);
  return !rel.empty() && *rel.begin() != "..";
}

// Where a link leads, its own links and ".." resolved as far as the target exists.
std::filesystem::path LinkTarget(const std::filesystem::path& link, std::error_code& ec) {
  std::filesystem::path target = std::filesystem::read_symlink(link, ec);
  if (ec) return {};
  if (target.is_relative()) target = link.parent_path() / target;
  return std::filesystem::weakly_canonical(target, ec);
}

}  // namespace

bool BundleWriter::CollectFolder(const std::filesystem::path& srcDir, const std::string& bundleName,
                                 std::vector<Entry>& out, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(srcDir, ec)) {
    error = srcDir.string() + ": not a folder";
    return false;
  }
  // Names are taken lexically below the folder, a link by its own name; what a link leads to
  // must lie inside the folder too, so nothing else on the machine ends up in a bundle.
  const fs::path root = fs::canonical(srcDir, ec);
  std::vector<std::pair<std::string, fs::path>> files;  // name below the folder, file to read
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
    const fs::path& path = it->path();
    fs::path source = path;
    if (it->is_symlink(ec)) {
      source = LinkTarget(path, ec);
      if (ec || !Inside(root, source)) {
        error = (srcDir / path.lexically_relative(root)).string() + ": a link leading outside " + srcDir.string();
        return false;
      }
      if (source == root) continue;
    }
    // A link to a folder is not followed: that folder's own files are packed where they are.
    if (fs::is_regular_file(source, ec)) files.emplace_back(path.lexically_relative(root).generic_string(), source);
    ec.clear();
  }
  if (ec) {
    error = srcDir.string() + ": " + ec.message();
    return false;
  }
  std::sort(files.begin(), files.end());
  out.clear();
  for (const auto& [rel, source] : files) {
    std::string name = "assets/" + bundleName + "/" + rel;
    if (auto why = RelativeNameRefusal(name)) {
      error = (srcDir / rel).string() + ": cannot be named in a bundle (" + *why + ")";
      return false;
    }
    std::ifstream in(source, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || (!in.good() && !in.eof())) {
      error = (srcDir / rel).string() + ": cannot read";
      return false;
    }
    out.emplace_back(std::move(name), std::move(bytes));
  }
  return true;
}

std::string BundleWriter::BundleNameOf(const std::filesystem::path& outFile) {
  std::string name = outFile.filename().string();
  const std::string ext = ".u3d";
  if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
    name.resize(name.size() - ext.size());
  return name;
}

bool BundleWriter::PackFolder(const std::filesystem::path& srcDir, const std::filesystem::path& outFile,
                              uint64_t offset, std::string& error, std::string_view header) {
  std::vector<Entry> entries;
  std::vector<uint8_t> archive;
  if (!CollectFolder(srcDir, BundleNameOf(outFile), entries, error) || !Build(entries, archive, error))
    return false;
  std::error_code ec;
  if (outFile.has_parent_path()) std::filesystem::create_directories(outFile.parent_path(), ec);
  // A build product others read: the umask gives its mode.
  std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
  std::vector<char> front(offset, 0);
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  out.write(front.data(), static_cast<std::streamsize>(front.size()));
  out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  out.close();
  if (!out) {
    error = outFile.string() + ": cannot write";
    std::filesystem::remove(outFile, ec);  // no torn bundle left behind
    return false;
  }
  return true;
}

}  // namespace engine
