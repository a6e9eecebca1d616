#pragma once
// WebRequest: a request whose answer arrives in a later frame, as an AsyncOperation that
// routines await. Get(url) is the start-up's road: a "file://" GET at once (the package folder
// is a URL on this platform; any other scheme fails). Make(url) is made first and sent later,
// over http, https (verified) or file://, with request headers, a time-out, a download handler
// and a certificate handler; its reports arrive at the rebuild phase of later frames. A body
// above MaxBytes() fails before anything is read. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/DownloadHandler.h"
#include "engine/TransferCore.h"

namespace engine {

class WebRequest final : public AsyncOperation, private TransferReceiver {
 public:
  // Starts a file:// GET; it completes at the rebuild phase of a later frame.
  static std::shared_ptr<WebRequest> Get(std::string url);
  // A request not yet sent; method "GET" unless given (the body goes with SetUploadBody).
  static std::shared_ptr<WebRequest> Make(std::string url, std::string method = "GET");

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

  // ---- made first, sent later -------------------------------------------------------
  const std::string& method() const { return method_; }
  // Refused (std::invalid_argument) for a name or value that would break the head, and
  // (std::logic_error) once sent.
  void SetRequestHeader(const std::string& name, const std::string& value);
  std::string GetRequestHeader(const std::string& name) const;
  void SetUploadBody(std::string body, std::string contentType);
  // Seconds for the whole request; 0 waits for ever.
  int timeout() const { return timeout_; }
  void SetTimeout(int seconds) { timeout_ = seconds < 0 ? 0 : seconds; }
  // Kept for the callers that set it; a GET has no body to send in chunks.
  bool chunkedTransfer() const { return chunked_; }
  void SetChunkedTransfer(bool on) { chunked_ = on; }
  const std::shared_ptr<DownloadHandler>& downloadHandler() const { return handler_; }
  void SetDownloadHandler(std::shared_ptr<DownloadHandler> h);
  const std::shared_ptr<CertificateHandler>& certificateHandler() const { return certificate_; }
  void SetCertificateHandler(std::shared_ptr<CertificateHandler> h);
  bool disposeDownloadHandlerOnDispose() const { return disposeHandler_; }
  void SetDisposeDownloadHandlerOnDispose(bool on) { disposeHandler_ = on; }

  // Sends the request and answers it as the operation to await. Dropping the last holder
  // of a sent request aborts it. Refused (std::logic_error)
  // when sent already or disposed.
  std::shared_ptr<AsyncOperation> Send();
  // Ends a sent request at the next delivery, error "Request aborted". Nothing otherwise.
  void Abort();
  // Aborts, disposes the download handler when told to, and refuses further sending.
  void Dispose();
  bool isDisposed() const { return disposed_; }
  bool isSent() const { return sent_; }
  // 0 until a response head arrived.
  long responseCode() const { return status_; }
  std::string GetResponseHeader(const std::string& name) const;
  const HeaderList& responseHeaders() const { return responseHeaders_; }
  std::int64_t downloadedBytes() const { return downloaded_; }
  // Received / announced length; 0 while the length is unknown; 1 once done.
  float downloadProgress() const;

  explicit WebRequest(std::string url) : url_(std::move(url)) {}
  ~WebRequest() override;

 private:
  void Fetch();
  void SendFile();
  void Fail(std::string error);
  bool OnHead(const TransferHead& head) override;
  bool OnData(const std::uint8_t* data, std::size_t size) override;
  void OnEnd(const TransferResult& result) override;

  std::string url_;
  std::string method_ = "GET";
  std::string error_;
  std::vector<std::uint8_t> data_;
  HeaderList requestHeaders_;
  std::string body_;
  bool hasBody_ = false;
  int timeout_ = 0;
  bool chunked_ = false;
  bool disposeHandler_ = true;
  bool sent_ = false;
  bool disposed_ = false;
  bool aborted_ = false;
  std::string refused_;  // why a handler refused the response
  std::string reason_;
  std::shared_ptr<DownloadHandler> handler_;
  std::shared_ptr<CertificateHandler> certificate_;
  std::shared_ptr<MainThreadTransfer> transfer_;
  long status_ = 0;
  HeaderList responseHeaders_;
  std::int64_t length_ = -1;
  std::int64_t downloaded_ = 0;
};

}  // namespace engine
