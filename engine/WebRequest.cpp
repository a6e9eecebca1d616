#include "engine/WebRequest.h"

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/Ascii.h"
#include "engine/FrameTasks.h"
#include <stdexcept>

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

std::shared_ptr<WebRequest> WebRequest::Make(std::string url, std::string method) {
  auto request = std::make_shared<WebRequest>(std::move(url));
  request->method_ = method.empty() ? "GET" : std::move(method);
  return request;
}

WebRequest::~WebRequest() {
  if (transfer_) transfer_->Detach();
}

namespace {

// A header name is an HTTP token; neither part may carry a line break into the head.
bool IsToken(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c <= 32 || c >= 127 || std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  return true;
}

bool IsHeaderValue(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (sent_) throw std::logic_error("the request has been sent: its headers are fixed");
  if (!IsToken(name)) throw std::invalid_argument("Invalid request header name: " + name);
  if (!IsHeaderValue(value)) throw std::invalid_argument("Invalid value of request header " + name);
  for (auto& [k, v] : requestHeaders_)
    if (AsciiLower(k) == AsciiLower(name)) {
      v = value;
      return;
    }
  requestHeaders_.emplace_back(name, value);
}

std::string WebRequest::GetRequestHeader(const std::string& name) const {
  const std::string* v = FindHeader(requestHeaders_, name);
  return v ? *v : "";
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
  const std::string* v = FindHeader(responseHeaders_, name);
  return v ? *v : "";
}

void WebRequest::SetUploadBody(std::string body, std::string contentType) {
  if (sent_) throw std::logic_error("the request has been sent: its body is fixed");
  body_ = std::move(body);
  hasBody_ = true;
  if (!contentType.empty()) SetRequestHeader("Content-Type", contentType);
}

void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> h) {
  if (sent_) throw std::logic_error("the request has been sent: its download handler is fixed");
  handler_ = std::move(h);
}

void WebRequest::SetCertificateHandler(std::shared_ptr<CertificateHandler> h) {
  if (sent_) throw std::logic_error("the request has been sent: its certificate handler is fixed");
  certificate_ = std::move(h);
}

float WebRequest::downloadProgress() const {
  if (isDone()) return 1;
  if (length_ <= 0) return 0;
  return std::min(1.0f, static_cast<float>(static_cast<double>(downloaded_) / static_cast<double>(length_)));
}

std::shared_ptr<AsyncOperation> WebRequest::Send() {
  if (disposed_) throw std::logic_error("the request has been disposed");
  if (sent_) throw std::logic_error("the request has been sent already");
  sent_ = true;
  std::shared_ptr<AsyncOperation> self = shared_from_this();
  auto keep = std::static_pointer_cast<WebRequest>(self);
  if (FilePathOf(url_)) {
    FrameTasks::PostLater([keep] { keep->SendFile(); });
    return self;
  }
  if (std::string bad = TransferCore::CheckUrl(url_); !bad.empty()) {
    FrameTasks::PostLater([keep, bad] { keep->Fail(bad); });
    return self;
  }
  TransferRequest r;
  r.method = method_;
  r.url = url_;
  r.headers = requestHeaders_;
  r.body = body_;
  r.hasBody = hasBody_;
  r.timeout = timeout_;
  r.recordCertificates = certificate_ != nullptr;
  transfer_ = MainThreadTransfer::Start(std::move(r), this);
  return self;
}

void WebRequest::SendFile() {
  if (aborted_) return Fail("Request aborted");
  Fetch();
  if (!error_.empty()) return Fail(error_);
  TransferHead head;
  head.status = 200;
  head.contentLength = static_cast<std::int64_t>(data_.size());
  head.url = url_;
  if (OnHead(head) && (data_.empty() || OnData(data_.data(), data_.size())))
    OnEnd(TransferResult{TransferEnd::Completed, "", downloaded_, 0});
  else
    OnEnd(TransferResult{TransferEnd::Aborted, "", downloaded_, 0});
}

void WebRequest::Fail(std::string error) {
  error_ = std::move(error);
  Complete();
}

void WebRequest::Abort() {
  if (!sent_ || isDone()) return;
  aborted_ = true;
  if (transfer_) transfer_->Abort();
}

void WebRequest::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  Abort();
  if (disposeHandler_ && handler_) handler_->Dispose();
  if (certificate_) certificate_->Dispose();
}

bool WebRequest::OnHead(const TransferHead& head) {
  status_ = head.status;
  reason_ = head.reason.empty() ? std::string(StandardReason(head.status)) : head.reason;
  responseHeaders_ = head.headers;
  length_ = head.contentLength;
  if (certificate_ && !head.certificates.empty() &&
      !certificate_->ValidateCertificate(CertificateDer(head.certificates.front().pem))) {
    refused_ = "Unable to complete SSL connection";
    return false;
  }
  if (!handler_) return true;
  if (!handler_->ReceiveResponse(head)) {
    refused_ = "The download handler refused the response";
    return false;
  }
  if (length_ >= 0) handler_->ReceiveLength(length_);
  return true;
}

bool WebRequest::OnData(const std::uint8_t* data, std::size_t size) {
  downloaded_ += static_cast<std::int64_t>(size);
  if (handler_ && !handler_->ReceiveBytes(data, size)) {
    refused_ = "The download handler stopped receiving";
    return false;
  }
  SetProgress(downloadProgress());
  return true;
}

void WebRequest::OnEnd(const TransferResult& result) {
  transfer_.reset();
  if (!refused_.empty()) {  // whatever the worker saw after the refusal
    error_ = refused_;
    Complete();
    return;
  }
  switch (result.end) {
    case TransferEnd::Completed:
      if (status_ >= 400) error_ = "HTTP " + std::to_string(status_) + " " + reason_;
      if (handler_ && !handler_->disposed()) handler_->Finish();
      break;
    case TransferEnd::Aborted:
      error_ = "Request aborted";
      break;
    case TransferEnd::ConnectTimedOut:
    case TransferEnd::TimedOut:
      error_ = "Request timeout";
      break;
    case TransferEnd::Failed:
      error_ = result.error;
      break;
  }
  Complete();
}

std::string WebRequest::text() const {
  std::string_view body(reinterpret_cast<const char*>(data_.data()), data_.size());
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  return std::string(body);
}

}  // namespace engine
