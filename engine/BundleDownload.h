#pragma once
// The legacy helper's cached bundle download: a bundle fetched once per URL and version (or
// hash) and kept under the persistent data folder in a file named by a digest of both, never
// by the URL's text. A key already cached opens without a download. A CRC other than 0 must
// be the CRC-32 of the bytes. The operation completes in a later frame. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/AssetBundle.h"
#include "engine/DownloadHandler.h"
#include "engine/Object.h"

namespace engine {

class WebRequest;

// What identifies a cached copy besides its URL.
struct BundleCacheKey {
  static BundleCacheKey Version(std::uint32_t version);
  // 32 hexadecimal digits (case ignored); std::invalid_argument otherwise.
  static BundleCacheKey Hash(const std::string& hash128);
  // A cached-bundle record: its name and hash.
  static BundleCacheKey Record(const std::string& name, const std::string& hash128);
  std::string text;  // what the digest covers besides the URL
};

class BundleDownload final : public AsyncOperation {
 public:
  static std::shared_ptr<BundleDownload> Start(const std::string& url, const BundleCacheKey& key, std::uint32_t crc);

  // Null until done and on error.
  AssetBundle* assetBundle() const;
  const std::string& error() const { return error_; }
  // Where the key's copy is (or will be) kept.
  static std::string CachePath(const std::string& url, const BundleCacheKey& key);
  bool fromCache() const { return fromCache_; }

 private:
  void Finish(std::vector<std::uint8_t> bytes, bool cached);
  void Fail(std::string error);

  std::string url_, path_;
  std::uint32_t crc_ = 0;
  std::string error_;
  bool fromCache_ = false;
  std::shared_ptr<WebRequest> request_;
  std::shared_ptr<DownloadHandlerBuffer> buffer_;
  Handle<AssetBundle> bundle_;
};

}  // namespace engine
