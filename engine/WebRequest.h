#pragma once
// WebRequest: a GET of a URL whose answer arrives in a later frame, as an AsyncOperation that
// routines await. This layer serves "file://" URLs (the package folder is a URL on this
// platform); any other scheme fails with an error. A body above MaxBytes() fails too, before
// anything is read. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AsyncOperation.h"

namespace engine {

class WebRequest final : public AsyncOperation {
 public:
  // Starts the request; it completes at the rebuild phase of a later frame.
  static std::shared_ptr<WebRequest> Get(std::string url);

  // The local path of a "file://" URL ("file:///a/b", "file:////a/b" and
  // "file://localhost/a/b" all give "/a/b"); nothing for another scheme or host. The path is
  // taken as written: the host builds these URLs by joining plain paths.
  static std::optional<std::string> FilePathOf(std::string_view url);

  // Body cap in bytes (256 MiB by default).
  static std::size_t MaxBytes();
  static void SetMaxBytes(std::size_t bytes);

  const std::string& url() const { return url_; }
  // "" until done and when the request succeeded.
  const std::string& error() const { return error_; }
  bool isError() const { return isDone() && !error_.empty(); }
  // The body; empty on error.
  const std::vector<std::uint8_t>& data() const { return data_; }
  // The body as text, a UTF-8 byte-order mark taken off.
  std::string text() const;

  explicit WebRequest(std::string url) : url_(std::move(url)) {}

 private:
  void Fetch();

  std::string url_;
  std::string error_;
  std::vector<std::uint8_t> data_;
};

}  // namespace engine
