// The HTTP client library's module `Http`: manager, request, response, URI and certificates.

#include "engine/HttpClient.h"
#include "engine/TextEncoding.h"
#include "script_delegates/DelegateFactory.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "startup/TextCodec.h"

namespace hostcore {
namespace {

using engine::HttpCertificate;
using engine::HttpCertificateChain;
using engine::HttpManager;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpUri;
using Bytes = std::vector<std::uint8_t>;
using HeaderFn = std::function<void(const std::string&, const std::vector<std::string>&)>;

// Turns UTF-8 text into bytes of the named encoding. The std::string result is only a byte
// container: it may hold zeros or sequences that are not UTF-8, so use its size, never a
// terminator. Tebrix_Http_ManagerWrap::Register hands this and Decode to the engine as its
// conversion pair.
std::string Encode(std::string_view utf8, std::string_view encoding) {
  const Bytes b = TextCodec::Encode(utf8, encoding);
  return std::string(b.begin(), b.end());
}
std::string Decode(std::string_view bytes, std::string_view encoding) {
  // The span looks at the caller's characters as unsigned bytes without copying them, so it is
  // valid for this call only.
  return TextCodec::Decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), encoding);
}

// Scripts pass the method as a plain number. A value outside 0 to Patch becomes Get, so -1 gives
// Get instead of an enum value that does not exist. An enumerator added after Patch would also
// turn into Get until this bound is moved.
HttpMethod MethodOf(int m) {
  return m >= 0 && m <= static_cast<int>(HttpMethod::Patch) ? static_cast<HttpMethod>(m) : HttpMethod::Get;
}

// The three constructors share the script name "New". This one leaves the method to
// HttpRequest::Make's own default.
std::shared_ptr<HttpRequest> New1(const std::string& uri) { return HttpRequest::Make(uri); }
std::shared_ptr<HttpRequest> New2(const std::string& uri, int method) { return HttpRequest::Make(uri, MethodOf(method)); }
// The finish callback is attached before the request is returned, so a script can send it straight
// away.
std::shared_ptr<HttpRequest> New3(const std::string& uri, int method, const script::Http_RequestFinished& cb) {
  auto r = HttpRequest::Make(uri, MethodOf(method));
  // The lambda keeps its own copy of the delegate. With an empty delegate, onFinished stays as
  // Make left it, so there is no wrapper that would call nothing.
  if (cb) r->onFinished = [cb](auto req, auto resp) { cb(req, resp); };
  return r;
}

// An empty delegate becomes a null HeaderFn, not a lambda around an empty callback. Both header
// enumerations, of requests and of responses, go through here.
HeaderFn Enumerator(const script::Http_HeaderEnumeration& cb) {
  if (!cb) return nullptr;
  return [cb](const std::string& k, const std::vector<std::string>& v) { cb(k, v); };
}

// Assigning replaces the earlier handler, and an empty delegate clears it. The lambda is wrapped
// in HttpRequest::Finished by name because a conditional expression needs one common type, which a
// bare lambda and nullptr do not have. The four setters below follow the same pattern.
void SetFinished(HttpRequest* r, const script::Http_RequestFinished& cb) {
  r->onFinished = cb ? HttpRequest::Finished([cb](auto req, auto resp) { cb(req, resp); }) : nullptr;
}
void SetUpload(HttpRequest* r, const script::Http_UploadProgress& cb) {
  r->onUploadProgress = cb ? HttpRequest::UploadProgress([cb](auto req, auto a, auto b) { cb(req, a, b); }) : nullptr;
}
// The two progress values reach the delegate as int, while SetUpload passes them in whatever type
// the request reports.
void SetDownload(HttpRequest* r, const script::Http_DownloadProgress& cb) {
  r->onDownloadProgress = cb ? HttpRequest::DownloadProgress([cb](auto req, int a, int b) { cb(req, a, b); }) : nullptr;
}
// Unlike the progress handlers, this one answers: the script's return value goes back to the
// request, so the return in the lambda must stay.
void SetRedirect(HttpRequest* r, const script::Http_BeforeRedirection& cb) {
  r->onBeforeRedirection =
      cb ? HttpRequest::BeforeRedirection([cb](auto req, auto resp, auto uri) { return cb(req, resp, uri); }) : nullptr;
}
// The script's verdict on the certificate and its chain is returned to the request. An empty
// delegate removes the handler and leaves no script verdict at all.
void SetCertificateCheck(HttpRequest* r, const script::Lang_Func_Http_Request_Http_Certificate_Http_CertificateChain_bool& cb) {
  r->onCertificateCheck =
      cb ? HttpRequest::CertificateCheck([cb](auto req, auto cert, auto chain) { return cb(req, cert, chain); }) : nullptr;
}

// A script may leave out the encoding; HttpRequest::AddField then receives an empty string and
// gives it its meaning.
void AddField(HttpRequest* r, const std::string& name, const std::string& value, std::optional<std::string> encoding) {
  r->AddField(name, value, encoding.value_or(""));
}
// The contents are taken by value and moved on, so this step adds no second copy of a large
// upload. File name and MIME type are optional independently of each other.
void AddBinary(HttpRequest* r, const std::string& name, Bytes contents, std::optional<std::string> fileName,
               std::optional<std::string> mimeType) {
  r->AddBinaryData(name, std::move(contents), fileName.value_or(""), mimeType.value_or(""));
}
// State and method go to scripts as the enum's numbers, so reordering either enum changes what
// existing scripts compare against.
int State(const HttpRequest* r) { return static_cast<int>(r->state()); }
int Method(const HttpRequest* r) { return static_cast<int>(r->method()); }
void EnumerateRequest(const HttpRequest* r, const script::Http_HeaderEnumeration& cb) { r->EnumerateHeaders(Enumerator(cb)); }
void EnumerateResponse(const HttpResponse* r, const script::Http_HeaderEnumeration& cb) {
  r->EnumerateHeaders(Enumerator(cb));
}
// The body goes out as a byte buffer, so binary data is not treated as text; dataAsText is the
// separate text form.
script::LuaByteBuffer DataOf(const HttpResponse* r) { return script::LuaByteBuffer(r->data()); }

}  // namespace

void Tebrix_Http_ManagerWrap::Register(script::Binder& b) {
  // Installing the text conversion is a side effect of registering Manager. If this registration
  // is dropped or delayed, the engine does not get these two functions from here.
  engine::TextEncoding::Install(&Encode, &Decode);
  b.BeginClass<HttpManager>("Manager")
      .Static("Setup", &HttpManager::Setup)
      .StaticProperty("defaultConnectTimeout", &HttpManager::defaultConnectTimeout, &HttpManager::SetDefaultConnectTimeout)
      .StaticProperty("defaultTimeout", &HttpManager::defaultTimeout, &HttpManager::SetDefaultTimeout)
      .StaticGetter("runningRequests", &HttpManager::runningRequests);
}

// Handlers are write-only for scripts, progress and result values are read-only, and only the two
// timeouts work both ways. "Callback" is the script name for onFinished.
void Tebrix_Http_RequestWrap::Register(script::Binder& b) {
  b.BeginClass<HttpRequest>("Request")
      .Static("New", &New1)
      .Static("New", &New2)
      .Static("New", &New3)
      .Method("Send", &HttpRequest::Send)
      .Method("Abort", &HttpRequest::Abort)
      .Method("SetHeader", &HttpRequest::SetHeader)
      .Method("AddHeader", &HttpRequest::AddHeader)
      .Method("GetFirstHeaderValue", &HttpRequest::GetFirstHeaderValue)
      .Method("EnumerateHeaders", &EnumerateRequest)
      .Method("SetRawData", &HttpRequest::SetRawData)
      .Method("AddField", &AddField)
      .Method("AddBinaryData", &AddBinary)
      .Property("connectTimeout", &HttpRequest::connectTimeout, &HttpRequest::SetConnectTimeout)
      .Property("timeout", &HttpRequest::timeout, &HttpRequest::SetTimeout)
      .Setter("Callback", &SetFinished)
      .Setter("OnUploadProgress", &SetUpload)
      .Setter("OnDownloadProgress", &SetDownload)
      .Setter("OnBeforeRedirection", &SetRedirect)
      .Setter("OnCertificateCheck", &SetCertificateCheck)
      .Getter("state", &State)
      .Getter("method", &Method)
      .Getter("isDone", &HttpRequest::isDone)
      .Getter("exception", &HttpRequest::exception)
      .Getter("response", &HttpRequest::response)
      .Getter("uri", &HttpRequest::uri)
      .Getter("currentUri", &HttpRequest::currentUri)
      .Getter("uploaded", &HttpRequest::uploaded)
      .Getter("uploadLength", &HttpRequest::uploadLength)
      .Getter("downloaded", &HttpRequest::downloaded)
      .Getter("downloadLength", &HttpRequest::downloadLength);
}

// Every member only reads the response, and no New is registered: a script gets one from a
// request's response getter or from its handlers.
void Tebrix_Http_ResponseWrap::Register(script::Binder& b) {
  b.BeginClass<HttpResponse>("Response")
      .Getter("statusCode", &HttpResponse::statusCode)
      .Getter("message", &HttpResponse::message)
      .Getter("isSuccess", &HttpResponse::isSuccess)
      .Getter("data", &DataOf)
      .Getter("dataAsText", &HttpResponse::dataAsText)
      .Method("GetFirstHeaderValue", &HttpResponse::GetFirstHeaderValue)
      .Method("GetHeaderValues", &HttpResponse::GetHeaderValues)
      .Method("EnumerateHeaders", &EnumerateResponse);
}

// There is no New here either. Scripts meet a Uri through a request's uri and currentUri, or as
// the target passed to OnBeforeRedirection.
void Tebrix_Http_UriWrap::Register(script::Binder& b) {
  b.BeginClass<HttpUri>("Uri")
      .Method("ToString", &HttpUri::ToString)
      .Getter("scheme", &HttpUri::scheme)
      .Getter("host", &HttpUri::host)
      .Getter("port", &HttpUri::port)
      .Getter("path", &HttpUri::path)
      .Getter("query", &HttpUri::query)
      .Getter("isSecure", &HttpUri::isSecure);
}

// Certificate and chain are what an OnCertificateCheck handler receives, so both classes must be
// registered for it to inspect its arguments.
void Tebrix_Http_CertificateWrap::Register(script::Binder& b) {
  b.BeginClass<HttpCertificate>("Certificate")
      .Getter("subject", &HttpCertificate::subject)
      .Getter("issuer", &HttpCertificate::issuer)
      .Getter("notBefore", &HttpCertificate::notBefore)
      .Getter("notAfter", &HttpCertificate::notAfter)
      .Getter("pem", &HttpCertificate::pem);
  b.BeginClass<HttpCertificateChain>("CertificateChain")
      .Getter("Count", &HttpCertificateChain::Count)
      .Method("Get", &HttpCertificateChain::Get);
}

}  // namespace hostcore
