/*
 * Gets a bundle from disk or the network and opens it. Start looks for the cached file and either
 * posts a read of it or sends a web request; both hand their bytes to Finish, which checks, stores
 * and opens them, or report to Fail. The bundle or the error is set before Complete, so callbacks
 * can read it.
 */
#include "engine/BundleDownload.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <filesystem>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Ascii.h"
#include "engine/FrameTasks.h"
#include "engine/ReadFile.h"
#include "engine/ReplaceFile.h"
#include "engine/WebRequest.h"

namespace engine {
namespace {

// Lower-casing first makes both spellings of a hash name the same cached file.
std::string HashText(const std::string& hash128) {
  const std::string h = AsciiLower(hash128);
  if (h.size() != 32 || h.find_first_not_of("0123456789abcdef") != std::string::npos)
    throw std::invalid_argument("A bundle hash is 32 hexadecimal digits: " + hash128);
  return h;
}

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), digest, &n, EVP_sha256(), nullptr);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < n; ++i) {
    // The high half comes first: byte 175 gives 10 and 15, hence "af".
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}

}  // namespace

BundleCacheKey BundleCacheKey::Version(std::uint32_t version) { return {"version:" + std::to_string(version)}; }
BundleCacheKey BundleCacheKey::Hash(const std::string& hash128) { return {"hash:" + HashText(hash128)}; }
BundleCacheKey BundleCacheKey::Record(const std::string& name, const std::string& hash128) {
  // The hash has a fixed length and stands before the name, so the two can't run together whatever
  // the name contains.
  return {"record:" + HashText(hash128) + ":" + name};
}

std::string BundleDownload::CachePath(const std::string& url, const BundleCacheKey& key) {
  const std::filesystem::path folder = std::filesystem::path(Application::persistentDataPath()) / "BundleCache";
  return (folder / (Sha256Hex(url + "\n" + key.text) + ".bundle")).string();
}

std::shared_ptr<BundleDownload> BundleDownload::Start(const std::string& url, const BundleCacheKey& key,
                                                      std::uint32_t crc) {
  auto d = std::make_shared<BundleDownload>();
  d->url_ = url;
  d->crc_ = crc;
  d->path_ = CachePath(url, key);
  std::error_code ec;
  // With the error code given, a failed lookup doesn't throw; it counts as not cached and leads to
  // a download.
  if (std::filesystem::is_regular_file(d->path_, ec)) {
    // The lambda holds d, so the operation lives until the read is done even if the caller drops
    // it.
    FrameTasks::PostLater([d] {
      auto bytes = ReadWholeFile(d->path_);
      if (!bytes) return d->Fail("Cannot read the cached bundle of " + d->url_);
      d->Finish(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), true);
    });
    return d;
  }
  d->buffer_ = std::make_shared<DownloadHandlerBuffer>();
  d->request_ = WebRequest::Make(url);
  d->request_->SetDownloadHandler(d->buffer_);
  d->request_->Send()->OnCompleted([d](AsyncOperation&) {
    const std::string error = d->request_->error();
    if (!error.empty()) return d->Fail(error);
    d->Finish(d->buffer_->data(), false);
  });
  return d;
}

AssetBundle* BundleDownload::assetBundle() const { return bundle_.get(); }

void BundleDownload::Fail(std::string error) {
  error_ = std::move(error);
  request_.reset();
  buffer_.reset();
  Complete();
}

void BundleDownload::Finish(std::vector<std::uint8_t> bytes, bool cached) {
  fromCache_ = cached;
  // Checked before the write below, so a download with a wrong sum never reaches the cache; 0
  // skips the check.
  if (crc_ != 0) {
    const uLong sum = crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
    if (static_cast<std::uint32_t>(sum) != crc_)
      return Fail("CRC mismatch of the bundle at " + url_ + ": expected " + std::to_string(crc_) + ", got " +
                  std::to_string(static_cast<std::uint32_t>(sum)));
  }
  // The write must come before the bytes are moved into the loader; a cached copy isn't written
  // again.
  if (!cached) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    std::string error;
    // A failed write only costs the next start a download.
    ReplaceFile(path_, bytes, error);
  }
  std::string error;
  AssetBundle* bundle = AssetBundle::LoadFromMemory(std::move(bytes), error);
  if (!bundle) return Fail(error.empty() ? "Cannot open the bundle at " + url_ : error);
  bundle_ = bundle;
  request_.reset();
  buffer_.reset();
  Complete();
}

}  // namespace engine
