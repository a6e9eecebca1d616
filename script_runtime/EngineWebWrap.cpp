// Engine.Web: the engine's web requests, their download and certificate handlers.

#include "engine/BundleDownload.h"
#include "engine/DownloadHandler.h"
#include "engine/WebForm.h"
#include "engine/WebRequest.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::AsyncOperation;
using engine::CertificateHandler;
using engine::DownloadHandler;
using engine::DownloadHandlerBuffer;
using engine::ScriptedDownloadHandler;
using engine::WebRequest;

std::shared_ptr<WebRequest> NewRequest(std::string url) { return WebRequest::Make(std::move(url)); }
std::shared_ptr<WebRequest> NewRequestWith(std::string url, std::string method) {
  return WebRequest::Make(std::move(url), std::move(method));
}
std::shared_ptr<DownloadHandlerBuffer> NewBuffer() { return std::make_shared<DownloadHandlerBuffer>(); }
std::shared_ptr<CertificateHandler> NewCertificateHandler() { return std::make_shared<CertificateHandler>(); }
// The body as a string of its bytes.
LuaByteBuffer Bytes(const DownloadHandler* h) { return LuaByteBuffer(h->data()); }
// Lengths scripts read are 32-bit and saturate.
int DownloadedBytes(const WebRequest* r) { return ScriptedDownloadHandler::Saturate(r->downloadedBytes()); }
int ResponseCode(const WebRequest* r) { return static_cast<int>(r->responseCode()); }

}  // namespace

void RegisterEngineDownloadHandler(Binder& b) {
  b.BeginClass<DownloadHandler>("DownloadHandler")
      .Getter("isDone", &DownloadHandler::isDone)
      .Getter("data", &Bytes)
      .Getter("text", &DownloadHandler::text)
      .Method("Dispose", &DownloadHandler::Dispose);
}

void RegisterEngineDownloadHandlerBuffer(Binder& b) {
  b.BeginClass<DownloadHandlerBuffer, DownloadHandler>("DownloadHandlerBuffer").Static("New", &NewBuffer);
}

void RegisterEngineScriptedDownloadHandler(Binder& b) {
  b.BeginClass<ScriptedDownloadHandler, DownloadHandler>("ScriptedDownloadHandler");
}

void RegisterEngineCertificateHandler(Binder& b) {
  b.BeginClass<CertificateHandler>("CertificateHandler")
      .Static("New", &NewCertificateHandler)
      .Method("Dispose", &CertificateHandler::Dispose);
}

void RegisterEngineWebRequest(Binder& b) {
  b.BeginClass<WebRequest, AsyncOperation>("WebRequest")
      .Static("New", &NewRequest)
      .Static("New", &NewRequestWith)
      .Getter("url", &WebRequest::url)
      .Getter("method", &WebRequest::method)
      .Method("SetRequestHeader", &WebRequest::SetRequestHeader)
      .Method("GetRequestHeader", &WebRequest::GetRequestHeader)
      .Method("GetResponseHeader", &WebRequest::GetResponseHeader)
      .Property("timeout", &WebRequest::timeout, &WebRequest::SetTimeout)
      .Property("chunkedTransfer", &WebRequest::chunkedTransfer, &WebRequest::SetChunkedTransfer)
      .Property("downloadHandler", &WebRequest::downloadHandler, &WebRequest::SetDownloadHandler)
      .Property("certificateHandler", &WebRequest::certificateHandler, &WebRequest::SetCertificateHandler)
      .Property("disposeDownloadHandlerOnDispose", &WebRequest::disposeDownloadHandlerOnDispose,
                &WebRequest::SetDisposeDownloadHandlerOnDispose)
      .Method("Send", &WebRequest::Send)
      .Method("Abort", &WebRequest::Abort)
      .Method("Dispose", &WebRequest::Dispose)
      .Getter("isDisposed", &WebRequest::isDisposed)
      .Getter("error", &WebRequest::error)
      .Getter("responseCode", &ResponseCode)
      .Getter("downloadedBytes", &DownloadedBytes)
      .Getter("downloadProgress", &WebRequest::downloadProgress);
}

void RegisterEngineWebForm(Binder& b) {
  using engine::WebForm;
  b.BeginClass<WebForm>("WebForm")
      .Static("New", +[] { return std::make_shared<WebForm>(); })
      .Method("AddField", &WebForm::AddField)
      .Method("AddBinaryData", +[](WebForm* f, const std::string& n, const std::vector<std::uint8_t>& c) {
        f->AddBinaryData(n, c);
      })
      .Method("AddBinaryData", +[](WebForm* f, const std::string& n, const std::vector<std::uint8_t>& c,
                                   const std::string& file) { f->AddBinaryData(n, c, file); })
      .Method("AddBinaryData", &WebForm::AddBinaryData);
}

// The bundle reaches scripts through its bound base, as every asset does.
void RegisterEngineBundleDownload(Binder& b) {
  using engine::BundleDownload;
  b.BeginClass<BundleDownload, AsyncOperation>("BundleDownload")
      .Getter("error", &BundleDownload::error)
      .Getter("assetBundle", +[](const BundleDownload* d) -> engine::Object* { return d->assetBundle(); })
      .Getter("fromCache", &BundleDownload::fromCache);
}

}  // namespace script
