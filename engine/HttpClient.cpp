/*
 * Runs an HTTP request from Send to its final callback, on top of a transfer that reports back to
 * it. Send calls StartTransfer; the transfer then calls OnHead, OnData and OnProgress, and OnEnd
 * closes it. OnHead and OnData cannot finish the request themselves: they return false and leave
 * the reason in refused_ or redirectTo_, which OnEnd reads to fail the request or start the next
 * hop. End sets the final state and calls onFinished. The default timeouts and the running count
 * are shared by the whole process.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <random>
#include <stdexcept>

#include "engine/Ascii.h"
#include "engine/FrameTasks.h"
#include "engine/TextEncoding.h"

namespace engine {
namespace {

// Lets unique_ptr free the handle on the early returns below.
struct UrlCleanup {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// Copies the part and frees curl's own string. A part the URL lacks reads as "", so callers cannot
// tell absent from failed.
std::string Part(CURLU* u, CURLUPart part) {
  char* raw = nullptr;
  if (curl_url_get(u, part, &raw, 0) != CURLUE_OK || !raw) return "";
  std::string s = raw;
  curl_free(raw);
  return s;
}

// Make copies both defaults into the new request, so changing them leaves existing requests as
// they were.
double g_defaultConnectTimeout = 20;
double g_defaultTimeout = 60;
// Raised once in Send and lowered once when the request ends or is destroyed in mid-transfer; a
// redirection does not touch it.
int g_running = 0;

const char* MethodName(HttpMethod m) {
  switch (m) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Head: return "HEAD";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
    case HttpMethod::Patch: return "PATCH";
  }
  return "GET";
}

// Names that would end a head or a parameter early are refused, as is any line break.
void CheckHeader(const std::string& name, const std::string& value) {
  // The explicit length keeps the NUL in the set; a view made from the bare literal would stop
  // before it.
  if (name.empty() || name.find_first_of(std::string_view(" \t\r\n:\0", 6)) != std::string::npos)
    throw std::invalid_argument("Invalid header name: " + name);
  // Spaces and colons are fine in a value, and so is an empty one.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
    throw std::invalid_argument("Invalid value of header " + name);
}

// A quoted form-data parameter: quotes and line breaks cannot leave it.
std::string Quoted(const std::string& s) {
  // For example, a"b becomes "a%22b", outer quotes included.
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += "%22";
    else if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else out += c;
  }
  return out + "\"";
}

// Groups values by name regardless of case, keeping the first spelling and the order of first
// appearance: Set-Cookie: a, X: 1, set-cookie: b gives Set-Cookie [a, b], then X [1]. The groups
// are copies made before the first call, so fn may change the headers it came from.
void ForEachHeader(const HeaderList& headers,
                   const std::function<void(const std::string&, const std::vector<std::string>&)>& fn) {
  std::vector<std::pair<std::string, std::vector<std::string>>> grouped;
  for (const auto& header : headers) {
    const std::string key = AsciiLower(header.first);
    auto it = std::find_if(grouped.begin(), grouped.end(), [&](const auto& g) { return AsciiLower(g.first) == key; });
    if (it == grouped.end()) grouped.emplace_back(header.first, std::vector<std::string>{header.second});
    else it->second.push_back(header.second);
  }
  for (const auto& [k, vs] : grouped) fn(k, vs);
}

// Progress callbacks take int: 3000000000 is reported as 2147483647, and a negative count as 0.
int Saturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<int>::max()));
}

}  // namespace

HttpUri::HttpUri(std::string text) : text_(std::move(text)) {
  const std::unique_ptr<CURLU, UrlCleanup> u(curl_url());
  // Text that does not parse keeps only text_, with the other fields at their defaults. The flag
  // admits schemes that curl itself cannot transfer.
  if (!u || curl_url_set(u.get(), CURLUPART_URL, text_.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return;
  scheme_ = Part(u.get(), CURLUPART_SCHEME);
  host_ = Part(u.get(), CURLUPART_HOST);
  path_ = Part(u.get(), CURLUPART_PATH);
  query_ = Part(u.get(), CURLUPART_QUERY);
  char* port = nullptr;
  // The flag fills in the scheme's usual port when the URL names none, such as 443 for https.
  if (curl_url_get(u.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK && port) {
    port_ = std::atoi(port);
    curl_free(port);
  }
}

// Setting a second URL on the same handle makes curl resolve it against the first: base path /a/b
// with reference c gives /a/c. An empty result means failure, which OnHead treats as having no
// target.
std::string HttpUri::Resolve(const std::string& reference) const {
  const std::unique_ptr<CURLU, UrlCleanup> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, text_.c_str(), 0) != CURLUE_OK) return "";
  if (curl_url_set(u.get(), CURLUPART_URL, reference.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return "";
  return Part(u.get(), CURLUPART_URL);
}

// Each certificate is shared on its own, so a callback may keep one after the chain is gone.
HttpCertificateChain::HttpCertificateChain(std::vector<CertificateInfo> chain) {
  for (auto& c : chain) chain_.push_back(std::make_shared<HttpCertificate>(std::move(c)));
}

std::shared_ptr<HttpCertificate> HttpCertificateChain::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return chain_[static_cast<std::size_t>(index)];
}

HttpCertificateVerifier::~HttpCertificateVerifier() = default;

HttpResponse::HttpResponse(int status, std::string reason, HeaderList headers)
    : status_(status), message_(std::move(reason)), headers_(std::move(headers)) {
  // HTTP/2 sends no reason phrase, so the standard one for the status fills the gap.
  if (message_.empty()) message_ = std::string(StandardReason(status_));
}

// Copies the bytes as they are; no charset is applied.
std::string HttpResponse::dataAsText() const { return std::string(data_.begin(), data_.end()); }

std::string HttpResponse::GetFirstHeaderValue(const std::string& name) const {
  const std::string* v = FindHeader(headers_, name);
  return v ? *v : "";
}

std::vector<std::string> HttpResponse::GetHeaderValues(const std::string& name) const {
  std::vector<std::string> out;
  for (const auto& [k, v] : headers_)
    if (AsciiLower(k) == AsciiLower(name)) out.push_back(v);
  return out;
}

void HttpResponse::EnumerateHeaders(
    const std::function<void(const std::string&, const std::vector<std::string>&)>& fn) const {
  if (fn) ForEachHeader(headers_, fn);
}

// ---- request ----------------------------------------------------------------------------

std::shared_ptr<HttpRequest> HttpRequest::Make(std::string uri, HttpMethod method, Finished onFinished) {
  // Must be owned by a shared_ptr, because Send and the callbacks use shared_from_this.
  auto r = std::make_shared<HttpRequest>(std::move(uri));
  r->method_ = method;
  r->onFinished = std::move(onFinished);
  r->connectTimeout_ = g_defaultConnectTimeout;
  r->timeout_ = g_defaultTimeout;
  return r;
}

HttpRequest::~HttpRequest() {
  // transfer_ is still set only if OnEnd has not run. The transfer holds a plain pointer to this
  // request, so it is detached before the object goes, and the count is lowered here instead.
  // onFinished is not called.
  if (transfer_) {
    transfer_->Detach();
    --g_running;
  }
}

void HttpRequest::SetHeader(const std::string& name, const std::string& value) {
  // Checked before anything is erased, so a refused value leaves the old header in place.
  CheckHeader(name, value);
  std::erase_if(headers_, [&](const auto& h) { return AsciiLower(h.first) == AsciiLower(name); });
  headers_.emplace_back(name, value);
}

// Keeps earlier headers of the same name, unlike SetHeader.
void HttpRequest::AddHeader(const std::string& name, const std::string& value) {
  CheckHeader(name, value);
  headers_.emplace_back(name, value);
}

std::string HttpRequest::GetFirstHeaderValue(const std::string& name) const {
  const std::string* v = FindHeader(headers_, name);
  return v ? *v : "";
}

void HttpRequest::EnumerateHeaders(
    const std::function<void(const std::string&, const std::vector<std::string>&)>& fn) const {
  if (fn) ForEachHeader(headers_, fn);
}

void HttpRequest::SetRawData(std::vector<std::uint8_t> data) {
  raw_ = std::move(data);
  // A flag of its own, so that an empty body still counts as a body. Raw data and form parts
  // exclude each other: the last kind set wins.
  hasRaw_ = true;
  parts_.clear();
}

void HttpRequest::AddField(const std::string& name, const std::string& value, const std::string& encoding) {
  // Inside the class, Part is the form part type, not the URL helper above.
  Part p;
  p.name = name;
  p.contents = TextEncoding::FromUtf8(value, encoding);
  p.charset = encoding;
  parts_.push_back(std::move(p));
  hasRaw_ = false;
}

void HttpRequest::AddBinaryData(const std::string& name, std::vector<std::uint8_t> contents,
                                const std::string& fileName, const std::string& mimeType) {
  Part p;
  p.name = name;
  p.contents.assign(contents.begin(), contents.end());
  p.fileName = fileName;
  p.mimeType = mimeType;
  p.binary = true;
  parts_.push_back(std::move(p));
  hasRaw_ = false;
}

std::pair<std::string, std::string> HttpRequest::EncodeForm() const {
  std::random_device rd;
  // Random digits make it unlikely that the boundary occurs inside a part. It is drawn anew on
  // each call, so a body belongs only with the content type returned beside it.
  const std::string boundary = "hall-" + std::to_string(rd()) + std::to_string(rd());
  std::string body;
  for (const Part& p : parts_) {
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=" + Quoted(p.name);
    if (!p.fileName.empty()) body += "; filename=" + Quoted(p.fileName);
    body += "\r\n";
    if (!p.binary && !p.charset.empty()) body += "Content-Type: text/plain; charset=" + p.charset + "\r\n";
    if (p.binary && !p.mimeType.empty()) body += "Content-Type: " + p.mimeType + "\r\n";
    body += "\r\n" + p.contents + "\r\n";
  }
  body += "--" + boundary + "--\r\n";
  return {body, "multipart/form-data; boundary=" + boundary};
}

std::shared_ptr<HttpRequest> HttpRequest::Send() {
  auto self = shared_from_this();
  // A request is sent once; later calls change nothing, even after it has ended.
  if (state_ != HttpRequestState::Initial) return self;
  state_ = HttpRequestState::Queued;
  ++g_running;
  if (std::string bad = TransferCore::CheckUrl(uri_); !bad.empty()) {
    // Reported like any failure: in a later frame, never inside Send.
    FrameTasks::PostLater([self, bad] {
      // Lowered before End, so an onFinished that reads runningRequests() no longer finds this
      // request in it.
      --g_running;
      self->End(HttpRequestState::Error, bad);
    });
    return self;
  }
  StartTransfer();
  return self;
}

// Builds the whole transfer afresh for the first send and for each redirection, so every hop gets
// the full timeouts and a newly encoded form.
void HttpRequest::StartTransfer() {
  TransferRequest r;
  r.method = MethodName(method_);
  r.url = currentUri_;
  r.headers = headers_;
  if (!parts_.empty()) {
    auto [body, type] = EncodeForm();
    r.body = std::move(body);
    r.hasBody = true;
    if (!FindHeader(r.headers, "Content-Type")) r.headers.emplace_back("Content-Type", type);
  } else if (hasRaw_) {
    r.body.assign(raw_.begin(), raw_.end());
    r.hasBody = true;
  }
  // The known body size stands in as the upload total until the transfer reports one.
  uploadLength_ = r.hasBody ? static_cast<std::int64_t>(r.body.size()) : 0;
  r.connectTimeout = connectTimeout_;
  r.timeout = timeout_;
  r.followRedirects = false;  // each one goes past the redirection callback
  r.recordCertificates = (onCertificateCheck || verifier) && HttpUri(currentUri_).isSecure();
  transfer_ = MainThreadTransfer::Start(std::move(r), this);
}

void HttpRequest::Abort() {
  if (isDone() || state_ == HttpRequestState::Initial) return;
  // Only asks the transfer to stop; the state changes and onFinished runs later, through OnEnd. A
  // request waiting to report a bad URL has no transfer and still ends as Error.
  if (transfer_) transfer_->Abort();
}

bool HttpRequest::OnHead(const TransferHead& head) {
  state_ = HttpRequestState::Processing;
  // Keeps the request alive if a callback drops the last outside reference to it.
  auto self = shared_from_this();
  if (!head.certificates.empty()) {
    auto chain = std::make_shared<HttpCertificateChain>(head.certificates);
    // The verifier is asked first, and the callback only if it agrees; either one can refuse.
    if (verifier && !verifier->IsValid(HttpUri(currentUri_), *chain)) {
      refused_ = "The certificate verifier refused the server";
      return false;
    }
    if (onCertificateCheck && !onCertificateCheck(self, chain->Get(0), chain)) {
      refused_ = "The certificate check refused the server";
      return false;
    }
  }
  response_ = std::make_shared<HttpResponse>(head.status, head.reason, head.headers);
  // 0 stands for an unknown length, and is passed on as such to the progress callback.
  downloadLength_ = head.contentLength > 0 ? head.contentLength : 0;
  const std::string* location = FindHeader(head.headers, "Location");
  // A 3xx without a Location, such as a usual 304, is an ordinary answer.
  if (head.status >= 300 && head.status < 400 && location && !location->empty()) {
    const std::string target = HttpUri(currentUri_).Resolve(*location);
    if (target.empty()) return true;  // nowhere to go: the 3xx is the answer
    // When the callback declines, the 3xx becomes the final response, body included.
    if (onBeforeRedirection && !onBeforeRedirection(self, response_, std::make_shared<HttpUri>(target))) return true;
    // redirects_ counts hops already followed, so exactly kMaxRedirects are allowed and the next
    // one fails the request.
    if (redirects_ >= kMaxRedirects) {
      refused_ = "Too many redirections";
      return false;
    }
    // Only noted here, since this transfer is still open; OnEnd starts the next one.
    redirectTo_ = target;
    return false;  // the 3xx body is not wanted
  }
  return true;
}

bool HttpRequest::OnData(const std::uint8_t* data, std::size_t size) {
  if (!response_) return true;
  auto& body = response_->mutableData();
  // Tested before the insert, so the stored body never exceeds kMaxBody.
  if (body.size() + size > kMaxBody) {
    refused_ = "The response is larger than the download limit";
    return false;
  }
  body.insert(body.end(), data, data + size);
  downloaded_ += static_cast<std::int64_t>(size);
  if (onDownloadProgress) onDownloadProgress(shared_from_this(), Saturate(downloaded_), Saturate(downloadLength_));
  return true;
}

void HttpRequest::OnProgress(const TransferProgress& p) {
  // An upload can report progress before any response head arrives.
  if (state_ == HttpRequestState::Queued) state_ = HttpRequestState::Processing;
  // Reports that do not change the uploaded amount, such as pure download progress, cause no
  // callback.
  if (p.uploaded == uploaded_) return;
  uploaded_ = p.uploaded;
  if (p.uploadTotal > 0) uploadLength_ = p.uploadTotal;
  if (onUploadProgress) onUploadProgress(shared_from_this(), uploaded_, uploadLength_);
}

void HttpRequest::OnEnd(const TransferResult& result) {
  // Cleared first, so the destructor cannot lower the count a second time.
  transfer_.reset();
  // Comes before the result, because a refusal cuts the transfer short and its own end code would
  // hide the reason.
  if (!refused_.empty()) {  // whatever the worker saw meanwhile
    --g_running;
    return End(HttpRequestState::Error, refused_);
  }
  if (!redirectTo_.empty() && result.end != TransferEnd::Failed) {
    // Left for its Location: the same request goes on there.
    currentUri_ = std::exchange(redirectTo_, "");
    ++redirects_;
    // A POST answered with 303 goes on as GET, while one answered with 307 stays a POST. The
    // status must be read before response_ is reset below.
    if (method_ != HttpMethod::Get && method_ != HttpMethod::Head && response_ && response_->statusCode() == 303)
      method_ = HttpMethod::Get;
    response_.reset();
    downloaded_ = downloadLength_ = 0;
    StartTransfer();
    return;
  }
  --g_running;
  switch (result.end) {
    case TransferEnd::Completed:
      return End(HttpRequestState::Finished, "");
    case TransferEnd::Aborted:
      return End(HttpRequestState::Aborted, "");
    case TransferEnd::ConnectTimedOut:
      return End(HttpRequestState::ConnectionTimedOut, "");
    case TransferEnd::TimedOut:
      return End(HttpRequestState::TimedOut, "");
    case TransferEnd::Failed:
      return End(HttpRequestState::Error, result.error);
  }
}

void HttpRequest::End(HttpRequestState state, std::string exception) {
  state_ = state;
  exception_ = std::move(exception);
  // Any other end drops a partial response, so onFinished gets null unless the request finished.
  if (state != HttpRequestState::Finished) response_.reset();
  if (onFinished) {
    Finished fn = onFinished;  // the callback may replace itself
    fn(shared_from_this(), response_);
  }
}

void HttpManager::Setup() { TransferCore::GlobalSetUp(); }
double HttpManager::defaultConnectTimeout() { return g_defaultConnectTimeout; }
void HttpManager::SetDefaultConnectTimeout(double s) { g_defaultConnectTimeout = s; }
double HttpManager::defaultTimeout() { return g_defaultTimeout; }
void HttpManager::SetDefaultTimeout(double s) { g_defaultTimeout = s; }
int HttpManager::runningRequests() { return g_running; }

}  // namespace engine
