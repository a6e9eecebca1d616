#include "engine/WebRequest.h"

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/Ascii.h"
#include "engine/FrameTasks.h"

namespace engine {
namespace {

std::atomic<std::size_t> g_maxBytes{std::size_t{256} << 20};

bool StartsWithNoCase(std::string_view s, std::string_view lowerPrefix) {
  return AsciiLower(s.substr(0, lowerPrefix.size())) == lowerPrefix;
}

}  // namespace

std::size_t WebRequest::MaxBytes() { return g_maxBytes.load(); }
void WebRequest::SetMaxBytes(std::size_t bytes) { g_maxBytes.store(bytes); }

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  auto request = std::make_shared<WebRequest>(std::move(url));
  FrameTasks::PostLater([request] {
    request->Fetch();
    request->SetProgress(1);
    request->Complete();
  });
  return request;
}

std::optional<std::string> WebRequest::FilePathOf(std::string_view url) {
  if (!StartsWithNoCase(url, "file://")) return std::nullopt;
  std::string_view rest = url.substr(7);
  if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') return std::nullopt;  // a remote host
  // Joining "file:///" with an absolute path doubles the slash; one root is meant.
  while (rest.size() > 1 && rest[1] == '/') rest.remove_prefix(1);
  return std::string(rest);
}

void WebRequest::Fetch() {
  const std::optional<std::string> path = FilePathOf(url_);
  if (!path) {
    error_ = "Unsupported URL: " + url_;
    return;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) {
    error_ = "Cannot open file: " + *path;
    return;
  }
  const std::uintmax_t size = std::filesystem::file_size(*path, ec);
  if (ec || size > MaxBytes()) {
    error_ = ec ? "Cannot read file: " + *path : "File larger than the download limit: " + *path;
    return;
  }
  std::ifstream in(*path, std::ios::binary);
  data_.resize(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(data_.data()), static_cast<std::streamsize>(data_.size()));
  // A file that shrank meanwhile reads short: that is a failed read, not a shorter body.
  if (!in || in.gcount() != static_cast<std::streamsize>(data_.size())) {
    data_.clear();
    error_ = "Cannot read file: " + *path;
  }
}

std::string WebRequest::text() const {
  std::string_view body(reinterpret_cast<const char*>(data_.data()), data_.size());
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  return std::string(body);
}

}  // namespace engine
