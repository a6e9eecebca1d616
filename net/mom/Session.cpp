#include "net/mom/Session.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <asio/post.hpp>
#include <asio/write.hpp>
#include <cerrno>
#include <system_error>

#include "net/mom/ByteReader.h"
#include "net/mom/Logger.h"
#include "net/mom/Loop.h"
#include "net/mom/MessageBuilder.h"
#include "net/mom/Monitor.h"
#include "net/mom/Pattern.h"
#include "net/mom/SocketErrorName.h"

namespace mom {

namespace {
// The pieces of an outgoing message's frames, less the first `skip` bytes.
template <typename Piece>
void Pieces(const std::vector<Slicer::Frame>& frames, const std::vector<uint8_t>& message, size_t skip,
            std::vector<Piece>& out) {
  auto add = [&](const uint8_t* p, size_t n) {
    if (skip >= n) {
      skip -= n;
      return;
    }
    out.push_back(Piece{p + skip, n - skip});
    skip = 0;
  };
  for (const Slicer::Frame& f : frames) {
    add(f.header.data(), f.header.size());
    add(message.data() + f.offset, f.size);
  }
}

struct IoPiece {
  const uint8_t* data;
  size_t size;
};

size_t FramedSize(const std::vector<Slicer::Frame>& frames) {
  size_t n = 0;
  for (const auto& f : frames) n += f.header.size() + f.size;
  return n;
}
}  // namespace

std::shared_ptr<Session> Session::Create(Loop& loop, asio::ip::tcp::socket socket, uint16_t id,
                                         std::shared_ptr<IDispatcher> dispatcher) {
  return std::shared_ptr<Session>(new Session(loop, std::move(socket), id, std::move(dispatcher)));
}

Session::Session(Loop& loop, asio::ip::tcp::socket socket, uint16_t id, std::shared_ptr<IDispatcher> dispatcher)
    : loop_(loop), id_(id), dispatcher_(std::move(dispatcher)), socket_(std::move(socket)) {
  std::error_code ignored;
  socket_.non_blocking(true, ignored);  // the reads taken at once must never wait
}

Session::~Session() = default;

int64_t Session::ClockMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - watch_).count();
}

void Session::Start() {
  loop_.AssertInLoopThread();
  closeFlag_.exchange(0);
  PostReceive();  // completes later, as a job of the loop: OnOpen comes first
  dispatcher_->OnOpen(*this);
}

void Session::Close(SessionCloseReason reason) {
  int32_t open = 0;
  if (!closeFlag_.compare_exchange_strong(open, 1)) return;
  // On the loop thread at once: OnClose is then queued ahead of anything a successor session's
  // connect completes with.
  if (loop_.InLoopThread()) return CloseSocket(reason);
  asio::post(loop_.Io(), [self = shared_from_this(), reason] { self->CloseSocket(reason); });
}

// Loop thread: close the descriptor and fail what is still queued.
void Session::CloseSocket(SessionCloseReason reason) {
  std::deque<Outgoing> failed;
  socketOpen_ = false;
  std::error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  std::error_code error;
  socket_.close(error);
  if (error) Logger::Ins()->Exception("Close", std::system_error(error));
  size_t keep = writing_ ? 1 : 0;  // the write in flight reports through its completion
  while (sendQueue_.size() > keep) {
    failed.push_back(std::move(sendQueue_.back()));
    sendQueue_.pop_back();
  }
  for (auto it = failed.rbegin(); it != failed.rend(); ++it) Report(std::move(it->callback), false);
  loop_.Perform([self = shared_from_this(), reason] {
    self->AnswerPending();
    self->dispatcher_->OnClose(*self, reason);
  });
}

// --- receiving --------------------------------------------------------------------------

void Session::PostReceive() {
  if (IsClosed()) return;
  socket_.async_read_some(asio::buffer(receiveBuffer_.WritePtr(), receiveBuffer_.WritableSize()),
                          [self = shared_from_this()](const std::error_code& error, size_t bytes) {
                            self->OnReceived(error, bytes);
                          });
}

void Session::OnReceived(const std::error_code& error, size_t bytes) {
  if (IsClosed()) return;
  std::error_code result = error;
  for (int reads = 1;; ++reads) {
    if (result == asio::error::eof || (!result && bytes == 0)) return Close(SessionCloseReason::ClosedByRemotePeer);
    if (result) return Close(SessionCloseReason::ReadError);
    const bool filled = bytes == receiveBuffer_.WritableSize();
    receiveBuffer_.MoveByWrite(bytes);
    int count = 0;
    if (extractor_.Process(receiveBuffer_, count) == PackerError::Failed)
      return Close(SessionCloseReason::PackError);
    DispatchFrames();
    if (IsClosed()) return;
    // A read that filled the room has likely left more behind: take a few more at once rather
    // than one trip round the loop (and its poll of the sockets) per 4 KiB.
    if (!filled || reads == kReadsPerCompletion) break;
    bytes = socket_.read_some(asio::buffer(receiveBuffer_.WritePtr(), receiveBuffer_.WritableSize()), result);
    if (result == asio::error::would_block || result == asio::error::try_again) break;
  }
  PostReceive();
}

// Dispatches the frames of one read in order. Dispatch never reads from the socket, so the
// extractor's frames stay put while a dispatcher runs.
void Session::DispatchFrames() {
  auto& frames = extractor_.Packages;
  for (Bytes& frame : frames) {
    if (IsClosed()) break;
    try {
      DispatchFrame(std::move(frame));
    } catch (const std::exception& e) {
      Logger::Ins()->Exception("Dispatch", e);
      Close(SessionCloseReason::ReadError);
      break;
    }
  }
  frames.clear();
}

// A frame-level fault (length 0, flag 0, endless slices) ends the session; a fault inside a
// message is logged and the next frame goes on.
void Session::DispatchFrame(Bytes&& body) {
  // A message in one frame, the usual case, is dispatched from the frame itself, uncopied.
  if (!body.empty() && body[0] == 1 && joiner_.HeldSlices() == 0) {
    DispatchLogged(std::span<const uint8_t>(body).subspan(1));
  } else {
    Bytes message;
    switch (joiner_.Add(std::move(body), message)) {
      case Joiner::Outcome::EmptyFrame:
        throw std::out_of_range("Frame without a flag byte.");
      case Joiner::Outcome::BadFlag:
      case Joiner::Outcome::TooManySlices:
        Close(SessionCloseReason::PackError);
        return;
      case Joiner::Outcome::Held:
        break;
      case Joiner::Outcome::Message:
        DispatchLogged(message);
        break;
    }
  }
  Monitor::Ins().Readed.fetch_add(1, std::memory_order_relaxed);
}

void Session::DispatchLogged(std::span<const uint8_t> message) {
  try {
    Dispatch(message);
  } catch (const std::exception& e) {
    Logger::Ins()->Exception("Dispatch", e);
  }
}

void Session::Dispatch(std::span<const uint8_t> message) {
  lastResponseTime_ = ClockMs();
  ByteReader reader(message);
  switch (static_cast<Pattern>(reader.U8())) {
    case Pattern::Push:
      dispatcher_->OnPush(*this, reader.Rest());
      break;
    case Pattern::Request: {
      uint16_t serial = reader.U16();
      OnRequest(serial, reader.Rest());
      break;
    }
    case Pattern::Response: {
      uint16_t serial = reader.U16();
      uint16_t error = reader.U16();
      OnResponse(serial, error, reader.Rest());
      break;
    }
    case Pattern::Ping:
      Pong(reader.U8());
      break;
    case Pattern::Pong:
      OnPong(reader.U8());
      break;
    default:  // Sub and Unsub are accepted and ignored; Pub and unknown patterns too
      break;
  }
}

void Session::OnRequest(uint16_t serial, std::span<const uint8_t> data) {
  auto answered = std::make_shared<bool>(false);
  auto answer = [self = shared_from_this(), serial, answered](Result result) {
    if (*answered) return;
    *answered = true;
    self->Response(result.Err, serial, result.Data);
    if (result.Callback) result.Callback(result.CallbackData);
  };
  try {
    dispatcher_->OnRequest(*this, data, answer);
  } catch (const std::exception& e) {
    if (!*answered) {
      *answered = true;
      Response(ErrorCode::HandlerError, serial, {});
    }
    Logger::Ins()->Exception("Pattern.Request", e);
  }
}

void Session::OnResponse(uint16_t serial, uint16_t error, std::span<const uint8_t> data) {
  auto it = requests_.find(serial);
  if (it == requests_.end()) {
    Logger::Ins()->Warn("{0} not exist in request pool", {std::to_string(serial)});
    return;
  }
  RequestCallback callback = std::move(it->second);
  requests_.erase(it);
  if (callback) callback(Result(error, Bytes(data.begin(), data.end())));
}

void Session::OnPong(uint8_t serial) {
  auto it = pings_.find(serial);
  if (it != pings_.end()) {
    PingInfo info = std::move(it->second);
    pings_.erase(it);
    if (info.Callback) info.Callback(static_cast<int32_t>(ClockMs() - info.PingTime));
  }
  if (keepAliveCounter_ > 0) --keepAliveCounter_;
}

// Loop thread, when the session has closed: nothing pending is left without an answer.
void Session::AnswerPending() {
  joiner_.Clear();
  auto requests = std::move(requests_);
  auto pings = std::move(pings_);
  requests_.clear();
  pings_.clear();
  for (auto& [serial, callback] : requests)
    if (callback) callback(Result(ErrorCode::ClosedBeforeReply));
  for (auto& [serial, info] : pings)
    if (info.Callback) info.Callback(kNoLag);
}

// --- sending -----------------------------------------------------------------------------

void Session::Request(std::span<const uint8_t> data, RequestCallback callback) {
  loop_.AssertInLoopThread();
  if (data.empty()) {
    if (callback) callback(Result(ErrorCode::EmptyRequest));
    return;
  }
  uint16_t serial = ++serialSeed_;
  if (requests_.count(serial)) {
    if (callback) callback(Result(ErrorCode::SerialPending));
    return;
  }
  requests_[serial] = std::move(callback);
  Send(MessageBuilder::Request(serial, data), [self = shared_from_this(), serial](bool ok) {
    if (ok) return;
    auto it = self->requests_.find(serial);
    if (it == self->requests_.end()) return;  // already answered by the close
    RequestCallback failed = std::move(it->second);
    self->requests_.erase(it);
    if (failed) failed(Result(ErrorCode::SendFailed));
  });
}

void Session::Ping(PingCallback callback) {
  loop_.AssertInLoopThread();
  uint8_t serial = ++pingSerialSeed_;
  if (pings_.count(serial)) {
    if (callback) callback(kNoLag);
    return;
  }
  pings_[serial] = PingInfo{ClockMs(), std::move(callback)};
  ++keepAliveCounter_;
  Send(MessageBuilder::Ping(serial), [self = shared_from_this(), serial](bool ok) {
    if (ok) return;
    auto it = self->pings_.find(serial);
    if (it == self->pings_.end()) return;
    PingCallback failed = std::move(it->second.Callback);
    self->pings_.erase(it);
    if (failed) failed(kNoLag);
  });
}

void Session::Push(std::span<const uint8_t> data, SendCallback callback) {
  Send(MessageBuilder::Push(data), std::move(callback));
}

void Session::Response(uint16_t error, uint16_t serial, std::span<const uint8_t> data, SendCallback callback) {
  Send(MessageBuilder::Response(serial, error, data), std::move(callback));
}

void Session::Pong(uint8_t serial) { Send(MessageBuilder::Pong(serial), nullptr); }

void Session::Sub(std::string_view subject) { Send(MessageBuilder::Sub(subject), nullptr); }

void Session::Send(Bytes message, SendCallback callback) {
  loop_.AssertInLoopThread();
  auto frames = Slicer::Slice(message.size());  // none: empty, or beyond 255 frames
  if (IsClosed() || !frames) {
    if (callback) callback(false);
    return;
  }
  Outgoing out{std::move(message), std::move(*frames), std::move(callback)};
  if (!socketOpen_) {
    if (out.callback) out.callback(false);
    return;
  }
  if (!writing_ && sendQueue_.empty()) {
    try {
      if (TrySendNow(out)) {
        Monitor::Ins().Wroted.fetch_add(1, std::memory_order_relaxed);
        if (out.callback) out.callback(true);
        return;
      }
    } catch (const std::system_error& e) {
      Logger::Ins()->Exception("Send", e);
      Close(SessionCloseReason::WriteError);
      if (out.callback) out.callback(false);
      return;
    }
  }
  sendQueue_.push_back(std::move(out));
  if (!writing_) {
    writing_ = true;
    WriteFront();
  }
}

// Writes what the socket takes without waiting; true when the whole message went.
bool Session::TrySendNow(Outgoing& out) {
  // A message of a few frames, the usual case, is gathered on the stack: no allocation on the
  // way out of a request or a reply.
  constexpr size_t kStackFrames = 4;
  iovec stackIov[2 * kStackFrames];
  std::vector<iovec> heapIov;
  iovec* iov = stackIov;
  if (out.frames.size() > kStackFrames) {
    heapIov.resize(2 * out.frames.size());
    iov = heapIov.data();
  }
  size_t count = 0;
  auto add = [&](const uint8_t* p, size_t n) {
    if (n > 0) iov[count++] = iovec{const_cast<uint8_t*>(p), n};
  };
  for (const Slicer::Frame& f : out.frames) {
    add(f.header.data(), f.header.size());
    add(out.message.data() + f.offset, f.size);
  }
  msghdr msg{};
  msg.msg_iov = iov;
  msg.msg_iovlen = count;
  ssize_t n = ::sendmsg(socket_.native_handle(), &msg, MSG_DONTWAIT | MSG_NOSIGNAL);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return false;
    throw std::system_error(errno, std::system_category());
  }
  out.sent = static_cast<size_t>(n);
  return out.sent == FramedSize(out.frames);
}

void Session::WriteFront() {
  if (!socketOpen_ || sendQueue_.empty()) return;
  std::vector<asio::const_buffer> buffers;
  const Outgoing& out = sendQueue_.front();
  std::vector<IoPiece> pieces;
  Pieces(out.frames, out.message, out.sent, pieces);
  for (const IoPiece& p : pieces) buffers.emplace_back(p.data, p.size);
  asio::async_write(socket_, buffers, [self = shared_from_this()](const std::error_code& error, size_t) {
    self->OnWritten(error);
  });
}

void Session::OnWritten(const std::error_code& error) {
  Monitor::Ins().Wroted.fetch_add(1, std::memory_order_relaxed);
  if (error && !IsClosed()) {
    Logger::Ins()->Warn(SocketErrorName(error));
    Close(SessionCloseReason::WriteError);
  }
  SendCallback callback;
  if (!sendQueue_.empty()) {
    callback = std::move(sendQueue_.front().callback);
    sendQueue_.pop_front();
  }
  const bool more = !error && socketOpen_ && !sendQueue_.empty();
  writing_ = more;
  Report(std::move(callback), !error);
  if (more) WriteFront();
}

void Session::Report(SendCallback callback, bool ok) {
  if (!callback) return;
  loop_.Perform([callback = std::move(callback), ok] { callback(ok); });
}

}  // namespace mom
