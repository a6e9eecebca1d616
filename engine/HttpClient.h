#pragma once
// The HTTP client library scripts reach as the module `Http`: a request (GET/POST/..., raw or
// multipart body, connect time-out and time-out, eight states, abort, upload and download
// counts), its response, and the manager's defaults. It follows redirects itself (at most 10,
// each one offered to the before-redirection callback) and calls every callback on the main
// thread: the finished callback exactly once for a sent request, also after an abort or a
// time-out (the response is then null). Dropping the last holder of a sent request aborts it
// without callbacks. Secure requests are verified by the transfer core; a
// verifier or the certificate check can only refuse what that standard check took.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TransferCore.h"

namespace engine {

class HttpRequest;

enum class HttpMethod { Get, Head, Post, Put, Delete, Patch };

// The eight states of a request.
enum class HttpRequestState { Initial, Queued, Processing, Finished, Error, Aborted, ConnectionTimedOut, TimedOut };

// A URI as the redirection callback sees it. Read-only.
class HttpUri {
 public:
  explicit HttpUri(std::string text);
  const std::string& ToString() const { return text_; }
  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  int port() const { return port_; }
  const std::string& path() const { return path_; }
  const std::string& query() const { return query_; }
  bool isSecure() const { return scheme_ == "https"; }
  // `reference` resolved against this URI (a Location header); "" when it does not parse.
  std::string Resolve(const std::string& reference) const;

 private:
  std::string text_, scheme_, host_, path_, query_;
  int port_ = 0;
};

// A server certificate as the certificate check sees it. Read-only.
class HttpCertificate {
 public:
  explicit HttpCertificate(CertificateInfo info) : info_(std::move(info)) {}
  const std::string& subject() const { return info_.subject; }
  const std::string& issuer() const { return info_.issuer; }
  const std::string& notBefore() const { return info_.notBefore; }
  const std::string& notAfter() const { return info_.notAfter; }
  const std::string& pem() const { return info_.pem; }

 private:
  CertificateInfo info_;
};

// The server's chain, leaf first. Read-only.
class HttpCertificateChain {
 public:
  explicit HttpCertificateChain(std::vector<CertificateInfo> chain);
  int Count() const { return static_cast<int>(chain_.size()); }
  // Null outside 0 .. Count()-1.
  std::shared_ptr<HttpCertificate> Get(int index) const;

 private:
  std::vector<std::shared_ptr<HttpCertificate>> chain_;
};

// Checks a server after the standard check passed; it can only refuse.
class HttpCertificateVerifier {
 public:
  virtual ~HttpCertificateVerifier();
  virtual bool IsValid(const HttpUri& uri, const HttpCertificateChain& chain) = 0;
};

class HttpResponse {
 public:
  HttpResponse(int status, std::string reason, HeaderList headers);
  int statusCode() const { return status_; }
  // The reason phrase, or the standard one when the server sent none.
  const std::string& message() const { return message_; }
  bool isSuccess() const { return status_ >= 200 && status_ < 300; }
  const std::vector<std::uint8_t>& data() const { return data_; }
  std::string dataAsText() const;
  const HeaderList& headers() const { return headers_; }
  // "" / empty when the header is absent; names compare without case.
  std::string GetFirstHeaderValue(const std::string& name) const;
  std::vector<std::string> GetHeaderValues(const std::string& name) const;
  // Each header name once, in first-seen order, with all of its values.
  void EnumerateHeaders(const std::function<void(const std::string&, const std::vector<std::string>&)>& fn) const;

  std::vector<std::uint8_t>& mutableData() { return data_; }

 private:
  int status_;
  std::string message_;
  HeaderList headers_;
  std::vector<std::uint8_t> data_;
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest>, private TransferReceiver {
 public:
  using Finished = std::function<void(std::shared_ptr<HttpRequest>, std::shared_ptr<HttpResponse>)>;
  using UploadProgress = std::function<void(std::shared_ptr<HttpRequest>, std::int64_t, std::int64_t)>;
  using DownloadProgress = std::function<void(std::shared_ptr<HttpRequest>, int, int)>;
  using CertificateCheck = std::function<bool(std::shared_ptr<HttpRequest>, std::shared_ptr<HttpCertificate>,
                                              std::shared_ptr<HttpCertificateChain>)>;
  using BeforeRedirection =
      std::function<bool(std::shared_ptr<HttpRequest>, std::shared_ptr<HttpResponse>, std::shared_ptr<HttpUri>)>;

  static constexpr int kMaxRedirects = 10;

  static std::shared_ptr<HttpRequest> Make(std::string uri, HttpMethod method = HttpMethod::Get,
                                           Finished onFinished = nullptr);
  ~HttpRequest() override;

  const std::string& uri() const { return uri_; }
  // The URI the response came from (after redirections).
  const std::string& currentUri() const { return currentUri_; }
  HttpMethod method() const { return method_; }
  void SetMethod(HttpMethod m) { method_ = m; }
  HttpRequestState state() const { return state_; }
  bool isDone() const { return state_ >= HttpRequestState::Finished; }
  // The failure's text in the Error state, "" otherwise.
  const std::string& exception() const { return exception_; }
  const std::shared_ptr<HttpResponse>& response() const { return response_; }

  // Headers: names without separators, values without line breaks (std::invalid_argument).
  void SetHeader(const std::string& name, const std::string& value);
  void AddHeader(const std::string& name, const std::string& value);
  std::string GetFirstHeaderValue(const std::string& name) const;
  void EnumerateHeaders(const std::function<void(const std::string&, const std::vector<std::string>&)>& fn) const;

  // The body exactly as given; replaces any form.
  void SetRawData(std::vector<std::uint8_t> data);
  const std::vector<std::uint8_t>& rawData() const { return raw_; }
  // Multipart form parts, in order; `encoding` names the field text's encoding ("" UTF-8 as
  // is, others through TextEncoding; an unknown one throws std::invalid_argument).
  void AddField(const std::string& name, const std::string& value, const std::string& encoding = "");
  void AddBinaryData(const std::string& name, std::vector<std::uint8_t> contents, const std::string& fileName = "",
                     const std::string& mimeType = "");
  bool hasForm() const { return !parts_.empty(); }
  // The form as sent: the body and its Content-Type (boundary included).
  std::pair<std::string, std::string> EncodeForm() const;

  double connectTimeout() const { return connectTimeout_; }
  void SetConnectTimeout(double s) { connectTimeout_ = s; }
  double timeout() const { return timeout_; }
  void SetTimeout(double s) { timeout_ = s; }

  Finished onFinished;
  UploadProgress onUploadProgress;
  DownloadProgress onDownloadProgress;
  CertificateCheck onCertificateCheck;
  BeforeRedirection onBeforeRedirection;
  std::shared_ptr<HttpCertificateVerifier> verifier;

  // Starts a request in the Initial state (nothing otherwise); answers this request.
  std::shared_ptr<HttpRequest> Send();
  // A running request ends Aborted at the next delivery, its finished callback once.
  void Abort();

  std::int64_t uploaded() const { return uploaded_; }
  std::int64_t uploadLength() const { return uploadLength_; }
  std::int64_t downloaded() const { return downloaded_; }
  // The announced body length; 0 while unknown.
  std::int64_t downloadLength() const { return downloadLength_; }

  // Body cap in bytes (256 MiB by default): a larger response fails the request.
  static constexpr std::size_t kMaxBody = std::size_t{256} << 20;

  explicit HttpRequest(std::string uri) : uri_(std::move(uri)), currentUri_(uri_) {}

 private:
  struct Part {
    std::string name;
    std::string contents;
    std::string fileName, mimeType, charset;
    bool binary = false;
  };

  void StartTransfer();
  void End(HttpRequestState state, std::string exception);
  bool OnHead(const TransferHead& head) override;
  bool OnData(const std::uint8_t* data, std::size_t size) override;
  void OnProgress(const TransferProgress& p) override;
  void OnEnd(const TransferResult& result) override;

  std::string uri_, currentUri_;
  HttpMethod method_ = HttpMethod::Get;
  HttpRequestState state_ = HttpRequestState::Initial;
  HeaderList headers_;
  std::vector<std::uint8_t> raw_;
  bool hasRaw_ = false;
  std::vector<Part> parts_;
  double connectTimeout_ = 20;
  double timeout_ = 60;
  std::string exception_;
  std::shared_ptr<HttpResponse> response_;
  std::shared_ptr<MainThreadTransfer> transfer_;
  int redirects_ = 0;
  std::string redirectTo_;  // set when the current response is left for its Location
  std::string refused_;     // why the current transfer was refused
  std::int64_t uploaded_ = 0, uploadLength_ = 0, downloaded_ = 0, downloadLength_ = 0;
};

// The library's set-up and defaults for new requests.
class HttpManager {
 public:
  HttpManager() = delete;
  // The global set-up (the transfer core's); the first request does it too.
  static void Setup();
  static double defaultConnectTimeout();
  static void SetDefaultConnectTimeout(double s);
  static double defaultTimeout();
  static void SetDefaultTimeout(double s);
  // Requests sent and not finished.
  static int runningRequests();
};

}  // namespace engine
