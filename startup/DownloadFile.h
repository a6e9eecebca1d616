#pragma once
// Resumable downloads for scripts: one engine web request per URL, each asking with a
// "Range" header for what an earlier attempt did not leave in "<save path>.temp". The list
// of requests is process-wide; a DownloadFile component on some node releases them all when
// the application quits. Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/WebRequest.h"

namespace hostcore {

class DownloadFile final : public engine::Behaviour {
 public:
  using RequestList = std::vector<std::pair<std::string, std::shared_ptr<engine::WebRequest>>>;

  // URL (compared exactly) -> request, in the order started.
  static RequestList& listRequest();
  static int& Timeout();  // seconds given to new requests; 180 at start

  static void SetTimeoutValue(int seconds);
  // The started request, or null when the URL is in the list already. A save path the
  // handler refuses raises (std::runtime_error) and starts nothing.
  static std::shared_ptr<engine::WebRequest> StartDownload(const std::string& url, const std::string& savePath);
  // Closes the file, aborts and disposes the request, and forgets the URL.
  static void StopDownload(const std::string& url);
  // Disposes the request (and its handler) and forgets the URL.
  static void Dispose(const std::string& url);
  // Back to the start state, releasing everything (tests, a new Lua state).
  static void Reset();

  void OnApplicationQuit() override;

 private:
  static RequestList::iterator Find(const std::string& url);
  // Removes the URL's request from the list and answers it; null (logged) when absent.
  static std::shared_ptr<engine::WebRequest> Take(const std::string& url);
};

}  // namespace hostcore
