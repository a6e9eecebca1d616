/*
 * Runs HTTP transfers with libcurl on one worker thread and carries their reports to receivers on
 * the main thread. Start, abort and resume are posted as commands to the worker, which drives the
 * handles and calls the sinks. MainThreadTransfer supplies a sink that queues events, and the pump
 * hands these to receivers from an engine hook. A full queue pauses its transfer, and emptying it
 * posts a resume. Where both locks are needed, the transfer's is taken before the pump's, and
 * neither is held while a receiver runs.
 */
#include "engine/TransferCore.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <variant>

#include "engine/Ascii.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TlsTrust.h"

namespace engine {

TransferSink::~TransferSink() = default;
TransferReceiver::~TransferReceiver() = default;

namespace {

constexpr long kMaxRedirects = 10;
constexpr long kReceiveBuffer = 256 * 1024;

struct UrlCleanup {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlText {
  void operator()(char* p) const { curl_free(p); }
};

// One transfer as the worker holds it. Worker thread only.
struct Easy {
  TransferCore::Id id = 0;
  CURL* h = nullptr;
  curl_slist* headers = nullptr;
  std::shared_ptr<TransferSink> sink;
  TransferRequest request;
  TransferHead head;
  bool haveStatus = false;
  bool headSent = false;
  // Set when the worker applies an abort; the curl callbacks then refuse to go on.
  bool aborted = false;
  bool stopped = false;  // the sink said Stop
  // Body bytes the sink took; a paused chunk counts once it is finally taken.
  std::int64_t received = 0;
  char error[CURL_ERROR_SIZE] = "";

  // The handle goes first, because it still points at the header list, the request body and the
  // error buffer. The body and buffer are members, which outlive this destructor's body.
  ~Easy() {
    if (h) curl_easy_cleanup(h);
    curl_slist_free_all(headers);
  }
};

// Reports the head at most once: at the first body data, or from Finish for a response without
// any. Waiting until then lets OnHeader replace the heads of followed redirects first.
void SendHead(Easy& e) {
  if (e.headSent) return;
  e.headSent = true;
  char* url = nullptr;
  // The address reached after redirects, which may differ from the one requested.
  if (curl_easy_getinfo(e.h, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) e.head.url = url;
  if (e.request.recordCertificates) {
    curl_certinfo* info = nullptr;
    if (curl_easy_getinfo(e.h, CURLINFO_CERTINFO, &info) == CURLE_OK && info) {
      for (int i = 0; i < info->num_of_certs; ++i) {
        CertificateInfo cert;
        for (curl_slist* s = info->certinfo[i]; s; s = s->next) {
          const std::string_view field(s->data);
          // Each entry reads "Name:value". Splitting at the first colon keeps later ones in the
          // value, such as those in a time of day.
          const std::size_t colon = field.find(':');
          if (colon == std::string_view::npos) continue;
          const std::string_view name = field.substr(0, colon), value = field.substr(colon + 1);
          if (name == "Subject") cert.subject = value;
          else if (name == "Issuer") cert.issuer = value;
          else if (name == "Start date") cert.notBefore = value;
          else if (name == "Expire date") cert.notAfter = value;
          else if (name == "Cert") cert.pem = value;
        }
        e.head.certificates.push_back(std::move(cert));
      }
    }
  }
  e.sink->OnHead(e.head);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  Easy& e = *static_cast<Easy*>(user);
  const std::string_view line(data, size * count);
  if (auto status = ParseStatusLine(line)) {
    // Every response of the exchange (100 Continue, followed redirects) starts a new head.
    e.head = TransferHead{};
    e.head.status = status->status;
    e.head.reason = std::move(status->reason);
    e.haveStatus = true;
  } else if (auto header = ParseHeaderLine(line)) {
    // Header names ignore case. A length that cannot be parsed becomes -1, which keeps it apart
    // from a real 0.
    if (AsciiLower(header->first) == "content-length")
      e.head.contentLength = ParseContentLength(header->second).value_or(-1);
    e.head.headers.push_back(std::move(*header));
  }
  // The full count is returned even for lines neither parser accepts, since any other count makes
  // curl fail the transfer.
  return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  Easy& e = *static_cast<Easy*>(user);
  const size_t n = size * count;
  if (e.aborted) return CURL_WRITEFUNC_ERROR;
  SendHead(e);
  switch (e.sink->OnData(data, n)) {
    case DataVerdict::Take:
      e.received += static_cast<std::int64_t>(n);
      return n;
    case DataVerdict::Pause:
      // curl keeps this chunk and offers it again after a resume, so it is not counted here.
      return CURL_WRITEFUNC_PAUSE;
    case DataVerdict::Stop:
      // curl will report the stop as a write error; the flag lets Finish call it Aborted rather
      // than Failed.
      e.stopped = true;
      return CURL_WRITEFUNC_ERROR;
  }
  return CURL_WRITEFUNC_ERROR;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
  Easy& e = *static_cast<Easy*>(user);
  // A nonzero answer makes curl give the transfer up.
  if (e.aborted) return 1;
  e.sink->OnProgress(TransferProgress{dlNow, dlTotal, ulNow, ulTotal});
  return 0;
}

// Owns the curl multi handle and the thread that drives it. Start, Abort and Resume just queue
// commands, so they can be called from any thread; easies_ needs no lock because the destructor
// touches it only after joining the thread.
class Worker {
 public:
  Worker() {
    TransferCore::GlobalSetUp();
    multi_ = curl_multi_init();
    // Started last, once the multi handle and the members used by the loop exist.
    thread_ = std::thread([this] { Run(); });
  }

  // Stops and joins the thread before touching its handles, then follows the order curl asks for:
  // detach the easy handles, free them, free the multi handle. Commands still queued are dropped
  // without being run.
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    // Sinks are not told: the process is ending and what they point at may be gone.
    for (auto& [id, e] : easies_) curl_multi_remove_handle(multi_, e->h);
    easies_.clear();
    curl_multi_cleanup(multi_);
  }

  // Returns without waiting for the transfer to begin. Even a bad URL is reported through OnEnd on
  // the worker, possibly before the caller has received the id.
  TransferCore::Id Start(TransferRequest request, std::shared_ptr<TransferSink> sink) {
    auto e = std::make_unique<Easy>();
    e->id = nextId_.fetch_add(1);
    e->request = std::move(request);
    e->sink = std::move(sink);
    const TransferCore::Id id = e->id;
    Post(Command{Command::kStart, id, std::move(e)});
    return id;
  }
  void Abort(TransferCore::Id id) { Post(Command{Command::kAbort, id, nullptr}); }
  void Resume(TransferCore::Id id) { Post(Command{Command::kResume, id, nullptr}); }
  // Counts transfers the worker has begun; one whose start command is still queued is not
  // included.
  std::size_t Active() const { return active_.load(); }

 private:
  struct Command {
    enum Kind { kStart, kAbort, kResume } kind;
    TransferCore::Id id;
    std::unique_ptr<Easy> easy;
  };

  void Post(Command c) {
    {
      std::lock_guard lock(mutex_);
      commands_.push_back(std::move(c));
    }
    // If the loop is not polling yet, the wakeup makes its next poll return at once, so a command
    // queued just after the swap does not wait out the poll's 1000 ms.
    curl_multi_wakeup(multi_);
  }

  void Run() {
    while (true) {
      std::vector<Command> commands;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // Taking the whole list lets the commands run in order and outside the lock, so a sink
        // called from Apply can post a command without deadlock.
        commands.swap(commands_);
      }
      for (Command& c : commands) Apply(c);
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Easy* e = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &e);
        // Read before Finish removes the handle, which makes msg invalid.
        const CURLcode rc = msg->data.result;
        if (e) Finish(e->id, rc);
      }
      // Sleeps until there is socket activity, a curl timer, a wakeup, or one second has passed.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void Apply(Command& c) {
    if (c.kind == Command::kStart) {
      Begin(std::move(c.easy));
      return;
    }
    const auto it = easies_.find(c.id);
    // An abort or resume can arrive after its transfer has ended; it is then ignored.
    if (it == easies_.end()) return;
    Easy& e = *it->second;
    if (c.kind == Command::kAbort) {
      // Set before Finish, which puts this flag ahead of the result code.
      e.aborted = true;
      Finish(c.id, CURLE_ABORTED_BY_CALLBACK);
    } else {
      curl_easy_pause(e.h, CURLPAUSE_CONT);  // may deliver the held bytes at once
    }
  }

  // Configures a curl handle and adds it to the multi handle. curl is given pointers into the
  // Easy; they stay valid when ownership moves into easies_, because the object itself stays at
  // its heap address.
  void Begin(std::unique_ptr<Easy> owned) {
    Easy& e = *owned;
    const std::string bad = TransferCore::CheckUrl(e.request.url);
    e.h = bad.empty() ? curl_easy_init() : nullptr;
    if (!e.h) {
      // This transfer has not entered easies_, so Finish cannot end it a second time.
      e.sink->OnEnd(TransferResult{TransferEnd::Failed, bad.empty() ? "cannot create a transfer" : bad, 0, 0});
      return;
    }
    const TransferRequest& r = e.request;
    CURL* h = e.h;
    curl_easy_setopt(h, CURLOPT_PRIVATE, &e);
    curl_easy_setopt(h, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, e.error);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps curl from using signals for time-outs, which is unsuitable in a process with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    TlsTrustSetUp(h);
    if (r.recordCertificates) {
      curl_easy_setopt(h, CURLOPT_CERTINFO, 1L);
      curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);  // a reused connection shows no chain
    }
    // Zero or less leaves curl's own setting. A positive 0.0004 s would truncate to 0 ms, which
    // curl reads as no setting, so it is raised to 1 ms; the total time-out below does the same.
    if (r.connectTimeout > 0)
      curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, static_cast<long>(r.connectTimeout * 1000)));
    if (r.timeout > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(r.timeout * 1000)));
    if (r.method == "GET" && !r.hasBody) {
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
      curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else {
      if (r.hasBody) {
        // curl does not copy the body, which must stay in e.request until the transfer ends. The
        // explicit size lets it contain zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, r.body.data());
      }
      if (r.method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    // No "Expect: 100-continue" round trip before a body.
    e.headers = curl_slist_append(e.headers, "Expect:");
    // curl sends "Name;" as a header with an empty value, while "Name:" would remove the header
    // instead.
    for (const auto& [name, value] : r.headers)
      e.headers = curl_slist_append(e.headers, (name + (value.empty() ? ";" : ": " + value)).c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, e.headers);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &e);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &e);
    // curl leaves progress calls off by default, and OnProgress depends on them.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &e);
    curl_multi_add_handle(multi_, h);
    easies_.emplace(e.id, std::move(owned));
    active_.store(easies_.size());
  }

  // Ends a transfer after a curl result or an abort. Removing it from easies_ first makes later
  // commands for the id miss, so OnEnd comes once. The handle is freed when owned goes out of
  // scope, after the sink has been told.
  void Finish(TransferCore::Id id, CURLcode rc) {
    const auto it = easies_.find(id);
    if (it == easies_.end()) return;
    std::unique_ptr<Easy> owned = std::move(it->second);
    easies_.erase(it);
    active_.store(easies_.size());
    Easy& e = *owned;
    curl_multi_remove_handle(multi_, e.h);
    // A response without a body has not passed through OnBody, so its head goes out here, ahead of
    // OnEnd. Without a status line there is no head to report.
    if (e.haveStatus) SendHead(e);
    TransferResult r;
    r.downloaded = e.received;
    curl_off_t up = 0;
    if (curl_easy_getinfo(e.h, CURLINFO_SIZE_UPLOAD_T, &up) == CURLE_OK) r.uploaded = up;
    // Checked before rc, because curl reports both cases as errors and they would otherwise look
    // like failures.
    if (e.aborted || e.stopped) {
      r.end = TransferEnd::Aborted;
      r.error = e.aborted ? "Aborted" : "Stopped by its receiver";
    } else if (rc == CURLE_OK) {
      r.end = TransferEnd::Completed;
    } else {
      // The buffer holds curl's detailed message if it wrote one; otherwise the general text for
      // the code is used.
      r.error = e.error[0] != '\0' ? e.error : curl_easy_strerror(rc);
      r.end = TransferEnd::Failed;
      if (rc == CURLE_OPERATION_TIMEDOUT) {
        // Still connecting (TCP, or the TLS handshake of https) is a connect time-out.
        curl_off_t connected = 0, secured = 0;
        curl_easy_getinfo(e.h, CURLINFO_CONNECT_TIME_T, &connected);
        curl_easy_getinfo(e.h, CURLINFO_APPCONNECT_TIME_T, &secured);
        const bool https = AsciiLower(e.request.url.substr(0, 8)) == "https://";
        // For example, an https transfer with connected = 30000 and secured = 0 was still in its
        // handshake, so it is ConnectTimedOut. With both set, the server was reached but slow:
        // TimedOut.
        const bool connecting = !e.haveStatus && (connected == 0 || (https && secured == 0));
        r.end = connecting ? TransferEnd::ConnectTimedOut : TransferEnd::TimedOut;
      }
    }
    e.sink->OnEnd(r);
  }

  // The library's own verification stays on (peer and host); the shared trust adds the
  // package's CA to the store, and a CA file that cannot be read fails the handshake.
  static CURLcode ApplyTrust(CURL*, void* sslCtx, void*) {
    std::string error;
    if (TlsTrust::Apply(static_cast<SSL_CTX*>(sslCtx), error)) return CURLE_OK;
    Log::Error("TLS: " + error);
    return CURLE_SSL_CACERT_BADFILE;
  }

 public:
  // curl calls ApplyTrust when it makes the SSL context of a connection, so the CA path is read
  // then and not when the transfer is configured.
  static void TlsTrustSetUp(CURL* h) {
    curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &ApplyTrust);
  }

 private:
  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Command> commands_;  // guarded by mutex_
  bool stopping_ = false;          // guarded by mutex_
  std::atomic<TransferCore::Id> nextId_{1};
  std::atomic<std::size_t> active_{0};
  std::unordered_map<TransferCore::Id, std::unique_ptr<Easy>> easies_;  // worker thread only
};

// The first use starts the thread; the static's destructor joins it at exit.
Worker& TheWorker() {
  static Worker w;
  return w;
}

}  // namespace

void TransferCore::GlobalSetUp() {
  static std::once_flag once;
  // Each entry point that may use curl first comes through here, from whichever thread; call_once
  // makes the others wait until the setup is done.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string TransferCore::CheckUrl(const std::string& text) {
  GlobalSetUp();
  const std::unique_ptr<CURLU, UrlCleanup> url(curl_url());
  if (!url) return "cannot parse URLs";
  if (text.empty()) return "Empty URL";
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return "Malformed URL: " + text;
  char* raw = nullptr;
  if (curl_url_get(url.get(), CURLUPART_SCHEME, &raw, 0) != CURLUE_OK) return "Malformed URL: " + text;
  const std::unique_ptr<char, CurlText> scheme(raw);
  const std::string s = scheme.get();
  if (s != "http" && s != "https") return "Unsupported URL scheme: " + s;
  return "";
}

// Accepts any scheme, so true does not mean that Start would take the URL. Text with an embedded
// zero byte is refused, because the parser would see just the part before it.
bool TransferCore::IsAbsoluteUrl(const std::string& text) {
  GlobalSetUp();
  const std::unique_ptr<CURLU, UrlCleanup> url(curl_url());
  // Without a default scheme the parser refuses a relative reference.
  return url && !text.empty() && text.find('\0') == std::string::npos &&
         curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
}

TransferCore::Id TransferCore::Start(TransferRequest request, std::shared_ptr<TransferSink> sink) {
  return TheWorker().Start(std::move(request), std::move(sink));
}
void TransferCore::Abort(Id id) { TheWorker().Abort(id); }
void TransferCore::Resume(Id id) { TheWorker().Resume(id); }
std::size_t TransferCore::Active() { return TheWorker().Active(); }
// For a curl handle run outside this worker; it sets the SSL context callback and nothing else.
void TransferCore::UseSharedTrust(void* curlEasy) { Worker::TlsTrustSetUp(static_cast<CURL*>(curlEasy)); }

// ---- delivery on the main thread --------------------------------------------------------

struct MainThreadTransfer::Shared final : TransferSink, std::enable_shared_from_this<MainThreadTransfer::Shared> {
  using Event = std::variant<TransferHead, std::string, TransferProgress, TransferResult>;

  // Worker side.
  void OnHead(const TransferHead& head) override { Push(head); }
  DataVerdict OnData(const char* data, std::size_t size) override {
    std::lock_guard lock(mutex);
    // An empty queue takes a chunk of any size, since one larger than the limit would otherwise
    // pause for ever. With 10 bytes of room left, 10 more are taken and 11 cause a pause.
    if (queuedBytes > 0 && queuedBytes + size > kMaxUndelivered) {
      paused = true;
      return DataVerdict::Pause;
    }
    // Neighbouring chunks merge into one event, so many small reads reach the receiver as a single
    // call. A head or progress event in between starts a new one, which keeps the order.
    if (!events.empty() && std::holds_alternative<std::string>(events.back()))
      std::get<std::string>(events.back()).append(data, size);
    else
      events.emplace_back(std::string(data, size));
    queuedBytes += size;
    MarkReady();
    return DataVerdict::Take;
  }
  void OnProgress(const TransferProgress& p) override {
    std::lock_guard lock(mutex);
    // An undelivered progress report is overwritten by the newer one. Its transfer is already
    // waiting for delivery, so it need not be marked again.
    if (!events.empty() && std::holds_alternative<TransferProgress>(events.back())) {
      events.back() = p;
      return;
    }
    if (p.downloaded == lastProgress.downloaded && p.uploaded == lastProgress.uploaded &&
        p.downloadTotal == lastProgress.downloadTotal && p.uploadTotal == lastProgress.uploadTotal)
      return;  // the library reports idle ticks too
    lastProgress = p;
    events.emplace_back(p);
    MarkReady();
  }
  void OnEnd(const TransferResult& r) override { Push(r); }

  template <class E>
  void Push(const E& e) {
    std::lock_guard lock(mutex);
    events.emplace_back(e);
    MarkReady();
  }
  void MarkReady();  // mutex held

  std::mutex mutex;
  std::deque<Event> events;        // guarded by mutex
  std::size_t queuedBytes = 0;     // guarded by mutex
  bool paused = false;             // guarded by mutex
  bool queuedForPump = false;      // guarded by the pump's lock
  TransferProgress lastProgress;   // guarded by mutex

  // Main thread.
  TransferCore::Id id = 0;
  TransferReceiver* receiver = nullptr;
  bool quiet = false;     // aborted or refused: only the end is delivered
  bool aborted = false;   // aborted from the main thread
  bool ended = false;
  MainThreadTransfer* handle = nullptr;
};

// The main-thread end of the queues. The worker adds transfers with news to ready, and Deliver
// empties it; live keeps each transfer's shared state alive until its end is delivered.
struct Pump {
  std::mutex mutex;
  std::vector<std::shared_ptr<MainThreadTransfer::Shared>> ready;  // guarded by mutex
  // Main thread: every transfer not yet ended, so its receiver can be reached.
  std::vector<std::shared_ptr<MainThreadTransfer::Shared>> live;
  std::weak_ptr<int> installed;

  static Pump& Get() {
    static Pump p;
    return p;
  }

  // Runs at every start. The copy of token inside the hook is the one that lasts, so installed
  // expires once the engine drops its hooks, and the next start installs a hook in the current
  // engine.
  void EnsureHook() {
    if (!installed.expired()) return;
    // The engine these transfers reported to is gone: nothing of theirs may reach the new one.
    for (auto& s : live) {
      s->receiver = nullptr;
      s->quiet = true;
      if (s->handle) s->handle->ended_ = true;
      TransferCore::Abort(s->id);
    }
    live.clear();
    auto token = std::make_shared<int>(0);
    installed = token;
    Engine::Current().AddRebuildHook([token] { Get().Deliver(); });
  }

  // Works on a swapped-out list, so news that comes in while receivers run waits for the next
  // call. Clearing queuedForPump under the same lock lets the worker queue those transfers again.
  void Deliver() {
    std::vector<std::shared_ptr<MainThreadTransfer::Shared>> batch;
    {
      std::lock_guard lock(mutex);
      batch.swap(ready);
      for (auto& s : batch) s->queuedForPump = false;
    }
    for (auto& s : batch) DeliverOne(s);
  }

  // Takes all waiting events and releases the lock before any receiver runs. The worker can keep
  // queueing meanwhile, and a receiver can start or abort transfers from inside its call.
  void DeliverOne(const std::shared_ptr<MainThreadTransfer::Shared>& s) {
    std::deque<MainThreadTransfer::Shared::Event> events;
    bool wasPaused;
    {
      std::lock_guard lock(s->mutex);
      events.swap(s->events);
      s->queuedBytes = 0;
      wasPaused = std::exchange(s->paused, false);
    }
    // The queue is empty again, so curl may offer the held chunk. It arrives through the worker
    // and is delivered in a later round.
    if (wasPaused && !s->ended) TransferCore::Resume(s->id);
    for (auto& ev : events) {
      if (s->ended) return;
      // A receiver's failure is its own: it is logged, and the transfer's later reports still
      // arrive, so its operation still ends.
      try {
        DeliverEvent(s, ev);
      } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a web transfer's receiver: ") + e.what());
      }
    }
  }

  void DeliverEvent(const std::shared_ptr<MainThreadTransfer::Shared>& s, MainThreadTransfer::Shared::Event& ev) {
    if (auto* head = std::get_if<TransferHead>(&ev)) {
      if (!s->quiet && s->receiver && !s->receiver->OnHead(*head)) Quiet(*s);
    } else if (auto* data = std::get_if<std::string>(&ev)) {
      if (!s->quiet && s->receiver &&
          !s->receiver->OnData(reinterpret_cast<const std::uint8_t*>(data->data()), data->size()))
        Quiet(*s);
    } else if (auto* p = std::get_if<TransferProgress>(&ev)) {
      if (!s->quiet && s->receiver) s->receiver->OnProgress(*p);
    } else {
      TransferResult r = std::get<TransferResult>(ev);
      // The worker may have finished before the abort reached it. A queued Completed is then still
      // reported as Aborted, as the caller of Abort expects.
      if (s->aborted) {
        r.end = TransferEnd::Aborted;
        r.error = "Aborted";
      }
      End(s, r);
    }
  }

  // Used when a receiver answers false. Events already queued are skipped, but the result still
  // comes through, so the receiver gets its OnEnd.
  static void Quiet(MainThreadTransfer::Shared& s) {
    s.quiet = true;
    TransferCore::Abort(s.id);
  }

  // Marks the transfer ended and clears its receiver before calling OnEnd, so the receiver may
  // drop the handle or start another transfer from inside that call. The batch in Deliver still
  // holds s after it leaves live.
  void End(const std::shared_ptr<MainThreadTransfer::Shared>& s, const TransferResult& r) {
    s->ended = true;
    if (s->handle) s->handle->ended_ = true;
    std::erase(live, s);
    TransferReceiver* receiver = std::exchange(s->receiver, nullptr);
    if (receiver) receiver->OnEnd(r);
  }
};

// Takes the pump's lock inside the transfer's. Deliver lets go of the pump's lock before
// DeliverOne takes the transfer's, so the two cannot deadlock.
void MainThreadTransfer::Shared::MarkReady() {
  Pump& p = Pump::Get();
  std::lock_guard lock(p.mutex);
  if (queuedForPump) return;
  queuedForPump = true;
  p.ready.push_back(shared_from_this());
}

// The receiver must stay alive until its OnEnd, or until the handle is detached or destroyed.
std::shared_ptr<MainThreadTransfer> MainThreadTransfer::Start(TransferRequest request, TransferReceiver* receiver) {
  Pump& pump = Pump::Get();
  pump.EnsureHook();
  auto shared = std::make_shared<Shared>();
  shared->receiver = receiver;
  auto handle = std::make_shared<MainThreadTransfer>(shared);
  shared->handle = handle.get();
  pump.live.push_back(shared);
  // The worker may queue events before id is assigned, but id is read on the main thread, where
  // delivery cannot run until this function has returned.
  shared->id = TransferCore::Start(std::move(request), shared);
  return handle;
}

// The worker or the pump may hold the shared state longer than the handle lives; without clearing
// the back pointer, End would write into a destroyed object.
MainThreadTransfer::~MainThreadTransfer() {
  Detach();
  shared_->handle = nullptr;
}

// The receiver still gets OnEnd, with Aborted, from a later delivery. Repeated calls and calls
// after the end do nothing.
void MainThreadTransfer::Abort() {
  if (ended_ || shared_->aborted) return;
  shared_->aborted = true;
  shared_->quiet = true;
  TransferCore::Abort(shared_->id);
}

// Aborts and also lets go of the receiver, which then gets no further call, not even OnEnd, and
// may be destroyed.
void MainThreadTransfer::Detach() {
  Abort();
  shared_->receiver = nullptr;
}

}  // namespace engine
