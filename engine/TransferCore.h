#pragma once
// The transfer core: every HTTP(S) transfer of the process runs on one worker thread that
// drives a libcurl multi handle. http and https only (redirects too), TLS always verified
// (the system store plus the extra trust of TlsTrust). A transfer reports to its sink on the
// worker thread: the final response head before the first body byte, body data, progress,
// and its end, exactly once. MainThreadTransfer (below) carries those reports to the main
// thread for the engine's and the scripts' requests.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/HttpHead.h"

namespace engine {

struct TransferRequest {
  std::string method = "GET";
  std::string url;
  HeaderList headers;
  std::string body;       // sent when hasBody
  bool hasBody = false;
  double connectTimeout = 0;  // seconds; 0 or less: the library's default
  double timeout = 0;         // the whole transfer, seconds; 0 or less: none
  bool followRedirects = true;  // at most 10, http and https only
  bool recordCertificates = false;  // a fresh connection whose server chain lands in the head
};

struct CertificateInfo {
  std::string subject, issuer, notBefore, notAfter, pem;
};

struct TransferHead {
  int status = 0;
  std::string reason;
  HeaderList headers;
  std::int64_t contentLength = -1;  // -1: not announced
  std::string url;                  // where the response came from
  std::vector<CertificateInfo> certificates;  // leaf first; https with recordCertificates only
};

enum class TransferEnd { Completed, Failed, Aborted, ConnectTimedOut, TimedOut };

struct TransferResult {
  TransferEnd end = TransferEnd::Completed;
  std::string error;  // "" when completed
  std::int64_t downloaded = 0;
  std::int64_t uploaded = 0;
};

struct TransferProgress {
  std::int64_t downloaded = 0, downloadTotal = 0;  // total 0: not known
  std::int64_t uploaded = 0, uploadTotal = 0;
};

enum class DataVerdict {
  Take,   // the bytes are consumed
  Pause,  // not consumed: the core keeps them and pauses until Resume
  Stop,   // not consumed: the transfer ends as Aborted
};

// Called on the worker thread only, one call at a time.
class TransferSink {
 public:
  virtual ~TransferSink();
  virtual void OnHead(const TransferHead& head) = 0;
  virtual DataVerdict OnData(const char* data, std::size_t size) = 0;
  virtual void OnProgress(const TransferProgress&) {}
  virtual void OnEnd(const TransferResult& result) = 0;
};

class TransferCore {
 public:
  using Id = std::uint64_t;
  TransferCore() = delete;

  // The library's process-wide set-up; the first transfer does it too. Any thread.
  static void GlobalSetUp();
  // "" for an http or https URL the library can parse, else the reason. Any thread.
  static std::string CheckUrl(const std::string& url);
  // True for a URL of any scheme that the library's parser takes as absolute. Any thread.
  static bool IsAbsoluteUrl(const std::string& url);
  // Queues the transfer on the worker. A URL that CheckUrl refuses ends it at once (Failed,
  // on the worker). Safe to call from any thread.
  static Id Start(TransferRequest request, std::shared_ptr<TransferSink> sink);
  // Ends the transfer as Aborted (nothing for one that has ended). Any thread.
  static void Abort(Id id);
  // Continues a transfer its sink paused. Any thread.
  static void Resume(Id id);
  // Gives a libcurl easy handle of another caller the same TLS trust. Any thread.
  static void UseSharedTrust(void* curlEasy);
  // Transfers on the worker now. Any thread.
  static std::size_t Active();
};

// A transfer whose reports reach a receiver on the main thread, at the rebuild phase of the
// live engine's frames (the same phase as FrameTasks), in order, the end last and once. At
// most kMaxUndelivered received bytes wait for the main thread; beyond that the worker pauses
// the transfer until the receiver has taken them. Main thread only (needs a live engine).
class TransferReceiver {
 public:
  virtual ~TransferReceiver();
  // False refuses the response: the transfer is aborted and only OnEnd follows.
  virtual bool OnHead(const TransferHead&) { return true; }
  // False stops the transfer: only OnEnd (Aborted) follows.
  virtual bool OnData(const std::uint8_t* data, std::size_t size) = 0;
  virtual void OnProgress(const TransferProgress&) {}
  virtual void OnEnd(const TransferResult& result) = 0;
};

class MainThreadTransfer {
 public:
  static constexpr std::size_t kMaxUndelivered = std::size_t{8} << 20;

  // `receiver` must stay valid until OnEnd or Detach.
  static std::shared_ptr<MainThreadTransfer> Start(TransferRequest request, TransferReceiver* receiver);
  ~MainThreadTransfer();

  // Aborts: no more head, data or progress; OnEnd (Aborted, unless it had already ended) at
  // the next delivery.
  void Abort();
  // Aborts and forgets the receiver: nothing more reaches it.
  void Detach();
  bool ended() const { return ended_; }

  struct Shared;
  explicit MainThreadTransfer(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

 private:
  std::shared_ptr<Shared> shared_;
  bool ended_ = false;
  friend struct Pump;
};

}  // namespace engine
