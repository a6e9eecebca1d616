#include "startup/DownloadFile.h"

#include <algorithm>

#include "engine/Log.h"
#include "startup/DownloadHandlerEx.h"

namespace hostcore {

DownloadFile::RequestList& DownloadFile::listRequest() {
  static RequestList list;
  return list;
}

int& DownloadFile::Timeout() {
  static int seconds = 180;
  return seconds;
}

void DownloadFile::SetTimeoutValue(int seconds) { Timeout() = seconds; }

DownloadFile::RequestList::iterator DownloadFile::Find(const std::string& url) {
  RequestList& list = listRequest();
  return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == url; });
}

std::shared_ptr<engine::WebRequest> DownloadFile::StartDownload(const std::string& url, const std::string& savePath) {
  if (Find(url) != listRequest().end()) {
    engine::Log::Info("下载列表已经存在路径=>" + url);
    return nullptr;
  }
  auto handler = std::make_shared<DownloadHandlerEx>(savePath);
  auto request = engine::WebRequest::Make(url, "GET");
  request->SetChunkedTransfer(true);
  request->SetDisposeDownloadHandlerOnDispose(true);
  request->SetTimeout(Timeout());
  request->SetRequestHeader("Range", "bytes=" + std::to_string(handler->DownedLength()) + "-");
  request->SetDownloadHandler(handler);
  request->Send();
  listRequest().emplace_back(url, request);
  return request;
}

std::shared_ptr<engine::WebRequest> DownloadFile::Take(const std::string& url) {
  const auto it = Find(url);
  if (it == listRequest().end()) {
    engine::Log::Info("不存在下载的请求=>" + url);
    return nullptr;
  }
  std::shared_ptr<engine::WebRequest> request = std::move(it->second);
  listRequest().erase(it);
  return request;
}

void DownloadFile::StopDownload(const std::string& url) {
  const std::shared_ptr<engine::WebRequest> request = Take(url);
  if (!request) return;
  if (auto handler = std::dynamic_pointer_cast<DownloadHandlerEx>(request->downloadHandler())) handler->OnDispose();
  request->Abort();
  request->Dispose();
}

void DownloadFile::Dispose(const std::string& url) {
  engine::Log::Info(url);
  if (const std::shared_ptr<engine::WebRequest> request = Take(url)) request->Dispose();
}

void DownloadFile::Reset() {
  RequestList list = std::move(listRequest());
  listRequest().clear();
  for (auto& [url, request] : list)
    if (request) request->Dispose();
  Timeout() = 180;
}

void DownloadFile::OnApplicationQuit() {
  RequestList list = std::move(listRequest());
  listRequest().clear();
  for (auto& [url, request] : list) {
    if (!request) continue;
    if (auto handler = std::dynamic_pointer_cast<DownloadHandlerEx>(request->downloadHandler())) handler->OnDispose();
    request->Dispose();
  }
}

}  // namespace hostcore
