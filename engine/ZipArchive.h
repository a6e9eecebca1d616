#pragma once
// Read-only zip archive (libzip) behind the asset bundles: opened from a file, from a file
// behind a byte offset (those bytes are never read), or from bytes in memory.
// Main thread only (one archive is never shared between threads).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct zip;

namespace engine {

class ZipArchive {
 public:
  // No entry larger than this is inflated: a hostile header cannot make us reserve more.
  static constexpr uint64_t kMaxEntryBytes = 256ull << 20;

  struct Entry {
    std::string name;  // as stored in the archive
    uint64_t index = 0;
    uint64_t size = 0;  // uncompressed, from the central directory
    uint64_t compressedSize = 0;
    bool stored = false;  // not compressed
  };

  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Null with `error` set when the file is missing or is no readable archive.
  static std::unique_ptr<ZipArchive> OpenFile(const std::string& path, uint64_t offset,
                                              std::string& error);
  static std::unique_ptr<ZipArchive> OpenMemory(std::vector<uint8_t> bytes, std::string& error);

  // File entries in archive order; folder entries are left out.
  const std::vector<Entry>& entries() const { return entries_; }

  // Inflates one entry whole, checking its size and checksum. The size must fit what the
  // compressed data can give (deflate expands at most about 1032:1) before memory is reserved.
  bool Read(const Entry& entry, std::vector<uint8_t>& out, std::string& error) const;

 private:
  ZipArchive() = default;
  static std::unique_ptr<ZipArchive> Open(void* source, std::string& error);

  zip* archive_ = nullptr;
  std::vector<uint8_t> bytes_;  // the memory source reads from here
  std::vector<Entry> entries_;
};

}  // namespace engine
