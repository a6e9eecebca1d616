#include "net/SocketClient.h"

#include <asio/connect.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <array>
#include <cassert>
#include <deque>
#include <stdexcept>
#include <thread>

#include "script_host/MessageCenter.h"
#include "script_host/MessageNames.h"
#include "startup/Util.h"

namespace hostcore {
namespace {

using asio::ip::tcp;

// The command socket's I/O thread. The context is never destroyed: sockets of clients that
// outlive the thread (held by a queued message, a static) are then still closed safely.
class CommandIo {
 public:
  static CommandIo& Get() {
    static CommandIo* io = new CommandIo;  // reachable for the whole run, never freed
    return *io;
  }
  asio::io_context& context() { return context_; }

  // Runs the thread once; a static stops and joins it at exit. Safe to call from any thread.
  void Start() {
    std::call_once(started_, [this] {
      MessageCenter::Count();  // made before the stopper below, so it is gone only after the thread
      static Stopper stopper{this};
      thread_ = std::thread([this] { context_.run(); });
    });
  }

 private:
  struct Stopper {
    CommandIo* io;
    ~Stopper() {
      io->work_.reset();
      io->context_.stop();
      if (io->thread_.joinable()) io->thread_.join();
    }
  };

  asio::io_context context_{1};
  asio::executor_work_guard<asio::io_context::executor_type> work_{asio::make_work_guard(context_)};
  std::once_flag started_;
  std::thread thread_;
};

std::atomic<long long>& TimeoutMs() {
  static std::atomic<long long> ms{10000};
  return ms;
}

// A socket error's text and code, as the error path logs it.
std::string Describe(const std::error_code& error) {
  return error.message() + " SocketErrorCode: " + std::to_string(error.value());
}

std::shared_ptr<SocketClient>& Current() {
  static std::shared_ptr<SocketClient> current;  // main thread
  return current;
}

}  // namespace

// One connection attempt and, once connected, its connection. I/O thread only after Begin.
// The owner of an event's message: the client it comes from.
struct SocketClient::EventOwner {
  std::shared_ptr<SocketClient> client;
};

// One read and the commands cut from it, handed to the main thread as one queue entry that
// makes each command's message as it is taken: the I/O thread writes an 8-byte record per
// command, no message and no reference count (the records are the lines the two threads pass
// between them, so they are kept small). The commands cut whole from the read point into
// `buffer`; the one a read can complete from bytes the accumulator kept is copied, into
// `spill`, and comes first. A block that carries commands goes with them; the next read gets a
// new one.
struct SocketClient::ReadBlock final : CodedSource {
  struct Cut {
    std::int32_t code;
    std::uint16_t at, size;  // within `buffer`, which holds at most MAX_READ bytes
  };
  static_assert(MAX_READ <= 0xFFFF, "cut offsets are 16-bit");
  // Every command takes at least a length and a whole header.
  static constexpr std::size_t kMaxCuts = MAX_READ / (4 + HEAD_BASE_LEN);

  CodedMessage Next() override {
    const std::size_t i = next++;
    if (spilled && i == 0) return CodedMessage{nullptr, spillCode, true, spill.data(), spill.size(), &ExpandCommand};
    const Cut& c = cuts[spilled ? i - 1 : i];
    return CodedMessage{nullptr, c.code, true, buffer.data() + c.at, c.size, &ExpandCommand};
  }

  std::shared_ptr<SocketClient> client;
  std::array<std::uint8_t, MAX_READ> buffer;  // the read lands here
  std::array<Cut, kMaxCuts> cuts;
  std::size_t count = 0;  // cuts written, I/O thread
  std::size_t next = 0;   // messages made, main thread
  bool spilled = false;   // a command completed from kept bytes comes first
  int spillCode = 0;
  std::vector<std::uint8_t> spill;
};

struct SocketClient::Attempt {
  enum class State { Connecting, Connected, Done };

  explicit Attempt(asio::io_context& io) : socket(io), watch(io) {}

  tcp::socket socket;
  tcp::endpoint peer;
  std::chrono::milliseconds timeout{0};
  asio::steady_timer watch;  // the connect watch of this attempt alone
  State state = State::Connecting;
  CommandFrameReader reader;
  std::shared_ptr<ReadBlock> block;  // where the next read lands
  std::deque<std::vector<std::uint8_t>> sends;  // the front one is being written
  bool writing = false;

  // Ends the attempt for good: nothing it does afterwards reaches scripts.
  void End() {
    state = State::Done;
    std::error_code ignored;
    watch.cancel();
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);  // a write in flight completes aborted; its bytes stay in `sends`
    reader.Clear();
  }
};

std::shared_ptr<SocketClient> SocketClient::New() {
  auto client = std::make_shared<SocketClient>();
  Current() = client;
  return client;
}

std::shared_ptr<SocketClient> SocketClient::GetSocketClient() { return Current(); }
void SocketClient::SetSocketClient(std::shared_ptr<SocketClient> client) { Current() = std::move(client); }

void SocketClient::SetConnectTimeout(std::chrono::milliseconds timeout) { TimeoutMs() = timeout.count(); }
std::chrono::milliseconds SocketClient::ConnectTimeout() { return std::chrono::milliseconds(TimeoutMs().load()); }

// Completions hold the client, so it goes only when no operation is pending; its attempt's
// socket (if any is left) closes with it.
SocketClient::~SocketClient() = default;

void SocketClient::Connect(const std::string& address, int port) {
  iSocketAddress = address;
  iSocketPort = port;
  ReConnect();
}

void SocketClient::ReConnect() {
  // A connection still open would otherwise keep reading beside the new one.
  Close();
  std::string ip;
  if (!Util::ParseIpFromHost(iSocketAddress, ip)) {
    PostEvent(Protocal::Exception);
    Util::Log("SocketErrorCode: Parse ip from " + iSocketAddress + " failed");
    return;
  }
  try {
    if (iSocketPort < 0 || iSocketPort > 65535)
      throw std::out_of_range("Port " + std::to_string(iSocketPort) + " out of range");
    CommandIo& io = CommandIo::Get();
    auto a = std::make_shared<Attempt>(io.context());
    a->peer = tcp::endpoint(asio::ip::make_address(ip), static_cast<std::uint16_t>(iSocketPort));
    a->timeout = ConnectTimeout();
    {
      std::lock_guard lock(lock_);
      attempt_ = a;
      ConnectionStatus = -1;
    }
    io.Start();
    asio::post(io.context(), [self = shared_from_this(), a] { self->Begin(a); });
  } catch (const std::exception& e) {
    Util::Log("Socket ReConnect");
    Close();
    PostEvent(Protocal::Exception);
    Util::Log(std::string("SocketErrorCode: ") + e.what());
  }
}

void SocketClient::Close() {
  std::shared_ptr<Attempt> a;
  {
    std::lock_guard lock(lock_);
    a = std::move(attempt_);
  }
  if (a) asio::post(CommandIo::Get().context(), [a] { a->End(); });
}

void SocketClient::Send(std::uint16_t command, const script::LuaByteBuffer& body, std::uint8_t targetType,
                        std::int32_t serverId) {
  SendFrame(CommandFrames::Build(command, body.data, targetType, serverId));
}

void SocketClient::SendVoice(std::uint16_t command, const std::vector<std::uint8_t>& body, std::uint8_t targetType,
                             std::int32_t serverId) {
  SendFrame(CommandFrames::Build(command, body, targetType, serverId));
}

void SocketClient::SendFrame(std::vector<std::uint8_t> frame) {
  std::shared_ptr<Attempt> a;
  {
    std::lock_guard lock(lock_);
    a = attempt_;
  }
  if (!a) return;
  asio::post(CommandIo::Get().context(), [self = shared_from_this(), a, frame = std::move(frame)]() mutable {
    if (a->state != Attempt::State::Connected) return;  // not connected: dropped silently
    a->sends.push_back(std::move(frame));
    if (!a->writing) self->WriteNext(a);
  });
}

void SocketClient::Begin(const std::shared_ptr<Attempt>& a) {
  if (a->state != Attempt::State::Connecting) return;  // closed before it began
  std::error_code error;
  a->socket.open(a->peer.protocol(), error);
  if (!error) a->socket.set_option(tcp::no_delay(true), error);
  if (!error) a->socket.non_blocking(true, error);  // the direct reads after a full one must not block
  if (error) {
    Util::Log("Socket ReConnect");
    return Fail(a, Protocal::Exception, Describe(error));
  }
  a->watch.expires_after(a->timeout);
  a->watch.async_wait([self = shared_from_this(), a](const std::error_code& e) {
    // A watch of an attempt that connected, failed or was closed reports nothing.
    if (e || a->state != Attempt::State::Connecting) return;
    self->Fail(a, Protocal::Exception, "Socket Connect Timeout.");
  });
  a->socket.async_connect(a->peer,
                          [self = shared_from_this(), a](const std::error_code& e) { self->OnConnect(a, e); });
}

void SocketClient::OnConnect(const std::shared_ptr<Attempt>& a, const std::error_code& error) {
  // One outcome per attempt: a late completion after the time-out or Close only closes.
  if (a->state != Attempt::State::Connecting) return a->End();
  a->watch.cancel();
  a->reader.Clear();
  if (error) return Fail(a, Protocal::Exception, Describe(error), 0);
  {
    std::lock_guard lock(lock_);
    if (attempt_ != a) return a->End();  // closed meanwhile
    ConnectionStatus = 1;
    a->state = Attempt::State::Connected;
    PostEvent(Protocal::Connect);
  }
  Read(a);
}

void SocketClient::Read(const std::shared_ptr<Attempt>& a) {
  if (!a->block) a->block = std::make_shared_for_overwrite<ReadBlock>();  // the read fills it
  a->socket.async_read_some(asio::buffer(a->block->buffer), [self = shared_from_this(), a](const std::error_code& e,
                                                                                         std::size_t n) {
    self->OnRead(a, e, n);
  });
}

void SocketClient::OnRead(const std::shared_ptr<Attempt>& a, std::error_code error, std::size_t n) {
  // A full read says more is waiting: the next ones are taken straight away, without a round
  // through the reactor each, up to a bound so the other work of this thread still gets its turn.
  for (int direct = 0;; ++direct) {
    if (!Consume(a, error, n)) return;
    if (n < MAX_READ || direct == kDirectReads) break;
    if (!a->block) a->block = std::make_shared_for_overwrite<ReadBlock>();
    n = a->socket.read_some(asio::buffer(a->block->buffer), error);
    if (error == asio::error::would_block || error == asio::error::try_again) break;
  }
  Read(a);
}

bool SocketClient::Consume(const std::shared_ptr<Attempt>& a, const std::error_code& error, std::size_t n) {
  if (a->state != Attempt::State::Connected) return false;  // closed: nothing posted, no further read
  if (error == asio::error::eof || (!error && n == 0)) {
    Fail(a, Protocal::Disconnect, "bytesRead < 1");
    return false;
  }
  if (error) {
    Fail(a, Protocal::Exception, Describe(error));
    return false;
  }
  std::optional<std::string> failed;
  {
    // Held across the batch, so Close on the main thread either comes before a post or stops it.
    std::lock_guard lock(lock_);
    if (attempt_ != a) {
      a->End();
      return false;
    }
    ReadBlock& block = *a->block;
    // The read's bounds by value and the cuts through a local pointer: the loop keeps them in
    // registers instead of reloading them after every record it writes.
    const auto lo = reinterpret_cast<std::uintptr_t>(block.buffer.data());
    const std::uintptr_t hi = lo + n;
    ReadBlock::Cut* out = block.cuts.data();
    failed = a->reader.Feed(std::span<const std::uint8_t>(block.buffer.data(), n),
                            [&out, &block, lo, hi](int code, std::span<const std::uint8_t> payload) {
      const auto at = reinterpret_cast<std::uintptr_t>(payload.data());
      const auto size = static_cast<std::uint16_t>(payload.size());
      if (at >= lo && at + payload.size() <= hi) {
        assert(out < block.cuts.data() + ReadBlock::kMaxCuts && "a read holds at most kMaxCuts commands");
        *out++ = {code, static_cast<std::uint16_t>(at - lo), size};
      } else if (payload.empty()) {
        assert(out < block.cuts.data() + ReadBlock::kMaxCuts && "a read holds at most kMaxCuts commands");
        *out++ = {code, 0, 0};
      } else {  // completed from bytes the accumulator kept: only the first command of a read
        assert(!block.spilled && out == block.cuts.data() && "one command per read completes kept bytes");
        block.spilled = true;
        block.spillCode = code;
        block.spill.assign(payload.begin(), payload.end());
      }
    });
    block.count = static_cast<std::size_t>(out - block.cuts.data()) + (block.spilled ? 1 : 0);
    // Commands cut before a malformed frame still reach scripts, ahead of its error.
    if (block.count > 0) {
      block.client = shared_from_this();
      const std::size_t count = block.count;
      MessageCenter::PostCoded(MessageNames::Socket, std::move(a->block), count);
    }
  }
  if (failed) {
    Fail(a, Protocal::Exception, *failed);
    return false;
  }
  return true;
}

void SocketClient::WriteNext(const std::shared_ptr<Attempt>& a) {
  a->writing = true;
  asio::async_write(a->socket, asio::buffer(a->sends.front()),
                    [self = shared_from_this(), a](const std::error_code& e, std::size_t) {
                      if (a->state != Attempt::State::Connected) return;
                      if (e) return self->Fail(a, Protocal::Exception, Describe(e));
                      a->sends.pop_front();
                      a->writing = false;
                      if (!a->sends.empty()) self->WriteNext(a);
                    });
}

void SocketClient::Fail(const std::shared_ptr<Attempt>& a, int code, const std::string& text,
                        std::optional<int> status) {
  a->End();
  {
    std::lock_guard lock(lock_);
    if (attempt_ != a) return;  // closed or replaced: it reports nothing
    attempt_.reset();
    if (status) ConnectionStatus = *status;
    PostEvent(code);
  }
  Util::Log("SocketErrorCode: " + text);
}

// The array "Socket" handlers see: (client, code, payload as a byte buffer or nil).
ObjectArray SocketClient::Arguments(const std::shared_ptr<SocketClient>& client, const CodedMessage& m) {
  ObjectArray args;
  args.reserve(3);
  args.emplace_back(client);
  args.emplace_back(m.code);
  if (m.hasPayload) args.emplace_back(script::LuaByteBuffer(std::vector<std::uint8_t>(m.bytes, m.bytes + m.size)));
  else args.emplace_back();  // events carry no payload
  return args;
}

ObjectArray SocketClient::ExpandEvent(CodedMessage&& m) {
  return Arguments(static_cast<const EventOwner*>(m.owner.get())->client, m);
}

// A command's owner is its block, as the source the queue took it from.
ObjectArray SocketClient::ExpandCommand(CodedMessage&& m) {
  const auto* block = static_cast<const ReadBlock*>(static_cast<const CodedSource*>(m.owner.get()));
  return Arguments(block->client, m);
}

void SocketClient::PostEvent(int code) {
  auto event = std::make_shared<EventOwner>();
  event->client = shared_from_this();
  std::vector<CodedMessage> one{CodedMessage{std::move(event), code, false, nullptr, 0, &ExpandEvent}};
  MessageCenter::PostCoded(MessageNames::Socket, one);
}

}  // namespace hostcore
