/*
 * Wraps one HTTP request behind a small polling interface: the constructors choose GET or POST and
 * fill the body, Send starts it, and the getters read progress, body and error text from the
 * shared request object. That request is the only state, so each getter answers for the moment it
 * is called. Once Dispose has dropped it, the setters do nothing and the getters give false, zero,
 * null or no value. The form class merely collects fields until SetForm copies them into a
 * request.
 */
#include "net/BestHttpWWW.h"

#include <algorithm>
#include <limits>

#include "startup/TextCodec.h"

namespace hostcore {
namespace {

using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpRequestState;

// Clamps to the int range instead of wrapping: -1 gives 0, and 3000000000 gives 2147483647.
int Saturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<int>::max()));
}

// A total of zero or less, such as a length not yet known, gives 0 and avoids the division. 50 of
// 200 gives 0.25; nothing caps the result at 1 if done exceeds total.
float Fraction(std::int64_t done, std::int64_t total) {
  return total > 0 ? static_cast<float>(static_cast<double>(done) / static_cast<double>(total)) : 0.0f;
}

}  // namespace

bool CustomVerifier::IsValid(const engine::HttpUri&, const engine::HttpCertificateChain&) { return true; }
bool WebRequestCertificate::ValidateCertificate(const std::vector<std::uint8_t>&) { return true; }

BestHttpWWW::BestHttpWWW(const std::string& url) : m_httpRequest(HttpRequest::Make(url)) { Secure(); }

BestHttpWWW::BestHttpWWW(const std::string& url, const BestHttpWWWForm& form)
    : m_httpRequest(HttpRequest::Make(url, HttpMethod::Post)) {
  // The fields are copied here, so what is added to the form afterwards does not reach this
  // request.
  form.SetForm(m_httpRequest);
  Secure();
}

BestHttpWWW::BestHttpWWW(const std::string& url, std::vector<std::uint8_t> postData)
    : m_httpRequest(HttpRequest::Make(url, HttpMethod::Post)) {
  m_httpRequest->SetRawData(std::move(postData));
  Secure();
}

BestHttpWWW::BestHttpWWW(const std::string& url, const engine::WebForm& form)
    : m_httpRequest(HttpRequest::Make(url, HttpMethod::Post)) {
  for (const auto& f : form.fields()) {
    if (f.binary)
      m_httpRequest->AddBinaryData(f.name, std::vector<std::uint8_t>(f.contents.begin(), f.contents.end()), f.fileName,
                                   f.mimeType);
    else
      m_httpRequest->AddField(f.name, f.contents);
  }
  Secure();
}

void BestHttpWWW::Secure() { m_httpRequest->verifier = std::make_shared<CustomVerifier>(); }

void BestHttpWWW::SetConnectTimeout(double seconds) {
  if (m_httpRequest) m_httpRequest->SetConnectTimeout(seconds);
}
void BestHttpWWW::SetTimeout(double seconds) {
  if (m_httpRequest) m_httpRequest->SetTimeout(seconds);
}
void BestHttpWWW::SetCallback(const script::Http_RequestFinished& callback) {
  if (!m_httpRequest) return;
  // An empty callback must clear the handler; wrapped in the lambda below, it would still look set
  // and be called on completion.
  if (!callback) {
    m_httpRequest->onFinished = nullptr;
    return;
  }
  // The lambda holds its own copy of the callback, so the caller's object may go away before the
  // request finishes.
  m_httpRequest->onFinished = [callback](std::shared_ptr<HttpRequest> r, std::shared_ptr<engine::HttpResponse> resp) {
    callback(r, resp);
  };
}

std::shared_ptr<HttpRequest> BestHttpWWW::Send() { return m_httpRequest ? m_httpRequest->Send() : nullptr; }
void BestHttpWWW::Abort() {
  if (m_httpRequest) m_httpRequest->Abort();
}
void BestHttpWWW::Dispose() {
  if (!m_httpRequest) return;
  // Abort comes before the reset because Send hands out the shared request: another holder could
  // keep it alive and running.
  m_httpRequest->Abort();
  m_httpRequest.reset();
}

// Stays false after Dispose, so a loop waiting on this alone would not end then.
bool BestHttpWWW::isDone() const { return m_httpRequest && m_httpRequest->isDone(); }
float BestHttpWWW::progress() const {
  return m_httpRequest ? Fraction(m_httpRequest->downloaded(), m_httpRequest->downloadLength()) : 0.0f;
}
float BestHttpWWW::uploadProgress() const {
  return m_httpRequest ? Fraction(m_httpRequest->uploaded(), m_httpRequest->uploadLength()) : 0.0f;
}
int BestHttpWWW::bytesDownloaded() const { return m_httpRequest ? Saturate(m_httpRequest->downloaded()) : 0; }

std::shared_ptr<engine::HttpResponse> BestHttpWWW::Response() const {
  return m_httpRequest ? m_httpRequest->response() : nullptr;
}

// No value means there is no response; a response with an empty body gives an empty vector.
std::optional<std::vector<std::uint8_t>> BestHttpWWW::bytes() const {
  if (auto r = Response()) return r->data();
  return std::nullopt;
}

std::optional<std::string> BestHttpWWW::text() const {
  const auto r = Response();
  if (!r) return std::nullopt;
  const auto& d = r->data();
  return TextCodec::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
}

// Decodes anew on each call, so keep the result rather than asking repeatedly. The decoder's error
// text is dropped.
std::shared_ptr<engine::Texture2D> BestHttpWWW::texture() const {
  const auto r = Response();
  if (!r || r->data().empty()) return nullptr;
  std::string error;
  return engine::Texture2D::Decode("www", m_httpRequest->currentUri(), r->data().data(), r->data().size(), error);
}

// No value covers success, a request still under way and a disposed one, so check isDone as well
// before taking it as success.
std::optional<std::string> BestHttpWWW::error() const {
  if (!m_httpRequest) return std::nullopt;
  switch (m_httpRequest->state()) {
    case HttpRequestState::Initial:
    case HttpRequestState::Queued:
    case HttpRequestState::Processing:
      return std::nullopt;
    case HttpRequestState::Finished: {
      const auto r = m_httpRequest->response();
      if (r && r->isSuccess()) return std::nullopt;
      // A finished request can still fail: an unsuccessful response reports its own message, a
      // missing one the fixed text.
      return r ? r->message() : std::string("Request Unknown Error");
    }
    case HttpRequestState::Error:
      return std::string("Request Finished with Error! ");
    case HttpRequestState::Aborted:
      return std::string("Request Aborted!");
    case HttpRequestState::ConnectionTimedOut:
      return std::string("Connection Timed Out!");
    case HttpRequestState::TimedOut:
      return std::string("Processing the request Timed Out!");
  }
  return std::string("Request Unknown Error");
}

std::string BestHttpWWW::EscapeURL(const std::string& s, const std::string& encoding) {
  return engine::LegacyWeb::EscapeURL(s, encoding);
}
std::string BestHttpWWW::UnEscapeURL(const std::string& s, const std::string& encoding) {
  return engine::LegacyWeb::UnEscapeURL(s, encoding);
}

void BestHttpWWWForm::AddField(const std::string& fieldName, const std::string& value,
                               std::optional<std::string> encoding) {
  tempFieldList.push_back({fieldName, value, std::move(encoding)});
}

void BestHttpWWWForm::AddBinaryData(const std::string& fieldName, std::vector<std::uint8_t> contents,
                                    std::optional<std::string> fileName, std::optional<std::string> mimeType) {
  tempBinaryDataList.push_back({fieldName, std::move(contents), std::move(fileName), std::move(mimeType)});
}

// Text fields go first, then binary ones, whatever order they were added in. The form is left
// unchanged and can fill another request.
void BestHttpWWWForm::SetForm(const std::shared_ptr<engine::HttpRequest>& request) const {
  if (!request) return;
  for (const auto& f : tempFieldList) request->AddField(f.fieldName, f.value, f.e.value_or(""));
  for (const auto& b : tempBinaryDataList) {
    const std::string fileName = b.fileName.value_or("");
    // A type counts only along with a file name: "image/png" without a name is passed on as an
    // empty type.
    const std::string type = fileName.empty() ? "" : b.mimeType.value_or("");
    request->AddBinaryData(b.fieldName, b.contents, fileName, type);
  }
}

}  // namespace hostcore
