#include "net/mom/Session.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <asio/post.hpp>
#include <asio/write.hpp>
#include <cerrno>
#include <cstring>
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

uint8_t Low(uint16_t v) { return static_cast<uint8_t>(v & 0xFF); }
uint8_t High(uint16_t v) { return static_cast<uint8_t>(v >> 8); }

// A reply's storage kept for the next one up to this size; a larger one is let go after use.
constexpr size_t kKeptReplyBytes = 64 * 1024;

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
    if (!DispatchInPlace()) {
      int count = 0;
      if (extractor_.Process(receiveBuffer_, count) == PackerError::Failed)
        return Close(SessionCloseReason::PackError);
      // The frames are out of the buffer: an emptied one starts again at its front, so the
      // next read has all of its room and a message never splits over two reads for want of it.
      if (receiveBuffer_.ReadableSize() == 0) receiveBuffer_.Arrange();
      DispatchFrames();
    }
    if (IsClosed()) return;
    // A read that filled the room has likely left more behind: take a few more at once rather
    // than one trip round the loop (and its poll of the sockets) per 4 KiB.
    if (!filled || reads == kReadsPerCompletion) break;
    bytes = socket_.read_some(asio::buffer(receiveBuffer_.WritePtr(), receiveBuffer_.WritableSize()), result);
    if (result == asio::error::would_block || result == asio::error::try_again) break;
  }
  PostReceive();
}

// The usual read of a request/reply exchange: whole frames, each a message of its own, with
// nothing held from before. They are dispatched from the receive buffer where they lie (no read
// touches it meanwhile) and the emptied buffer starts again at its front. Any other read takes
// the extractor's way, which also refuses a bad frame before any frame of the read is
// dispatched; false then, with nothing done.
bool Session::DispatchInPlace() {
  if (extractor_.InFrame() || joiner_.HeldSlices() != 0) return false;
  const uint8_t* p = receiveBuffer_.ReadPtr();
  const size_t n = receiveBuffer_.ReadableSize();
  auto length = [p](size_t at) { return static_cast<size_t>(p[at] | (p[at + 1] << 8)); };
  for (size_t at = 0; at < n; at += 2 + length(at)) {
    if (n - at < 3) return false;
    const size_t size = length(at);
    if (size == 0 || size > extractor_.PackageMaxSize || n - at - 2 < size || p[at + 2] != 1) return false;
  }
  for (size_t at = 0; at < n && !IsClosed(); at += 2 + length(at)) {
    DispatchLogged(std::span<const uint8_t>(p + at + 3, length(at) - 1));
    Monitor::Ins().Readed.fetch_add(1, std::memory_order_relaxed);
  }
  receiveBuffer_.MoveByRead(n);
  receiveBuffer_.Arrange();
  return true;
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
    extractor_.Recycle(std::move(frame));  // left whole unless the joiner kept it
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
  auto node = requests_.extract(it);
  RequestCallback callback = std::move(node.mapped());
  node.mapped() = nullptr;
  if (spareRequests_.size() < kSpareRequestNodes) spareRequests_.push_back(std::move(node));
  if (!callback) return;
  if (replyInUse_) return callback(Result(error, Bytes(data.begin(), data.end())));
  // Answers come one at a time from the read completion; the flag covers a callback that
  // somehow gets here again while it still reads the shared answer.
  struct InUse {
    Session& s;
    ~InUse() {
      s.replyInUse_ = false;
      if (s.reply_.Data.capacity() > kKeptReplyBytes) s.reply_.Data = {};
    }
  } inUse{*this};
  replyInUse_ = true;
  reply_.Err = error;
  reply_.Data.assign(data.begin(), data.end());
  callback(reply_);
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
  AddRequest(serial, std::move(callback));
  const uint8_t head[] = {static_cast<uint8_t>(Pattern::Request), Low(serial), High(serial)};
  SendMessage<false>(
      head, data, [&] { return MessageBuilder::Request(serial, data); },
      [this, serial] {
        return SendCallback([self = shared_from_this(), serial](bool ok) {
          if (ok) return;
          auto it = self->requests_.find(serial);
          if (it == self->requests_.end()) return;  // already answered by the close
          RequestCallback failed = std::move(it->second);
          self->requests_.erase(it);
          if (failed) failed(Result(ErrorCode::SendFailed));
        });
      });
}

void Session::AddRequest(uint16_t serial, RequestCallback callback) {
  if (spareRequests_.empty()) {
    requests_.emplace(serial, std::move(callback));
    return;
  }
  auto node = std::move(spareRequests_.back());
  spareRequests_.pop_back();
  node.key() = serial;
  node.mapped() = std::move(callback);
  requests_.insert(std::move(node));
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
  const uint8_t head[] = {static_cast<uint8_t>(Pattern::Ping), serial};
  SendMessage<false>(
      head, {}, [serial] { return MessageBuilder::Ping(serial); },
      [this, serial] {
        return SendCallback([self = shared_from_this(), serial](bool ok) {
          if (ok) return;
          auto it = self->pings_.find(serial);
          if (it == self->pings_.end()) return;
          PingCallback failed = std::move(it->second.Callback);
          self->pings_.erase(it);
          if (failed) failed(kNoLag);
        });
      });
}

void Session::Push(std::span<const uint8_t> data, SendCallback callback) {
  const uint8_t head[] = {static_cast<uint8_t>(Pattern::Push)};
  SendMessage<true>(
      head, data, [&] { return MessageBuilder::Push(data); }, [&] { return std::move(callback); });
}

void Session::Response(uint16_t error, uint16_t serial, std::span<const uint8_t> data, SendCallback callback) {
  const uint8_t head[] = {static_cast<uint8_t>(Pattern::Response), Low(serial), High(serial), Low(error), High(error)};
  SendMessage<true>(
      head, data, [&] { return MessageBuilder::Response(serial, error, data); },
      [&] { return std::move(callback); });
}

void Session::Pong(uint8_t serial) {
  const uint8_t head[] = {static_cast<uint8_t>(Pattern::Pong), serial};
  SendMessage<true>(head, {}, [serial] { return MessageBuilder::Pong(serial); }, [] { return SendCallback(); });
}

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

// A message of one frame, `head` (its pattern and fields) and `data`, is written gathered from
// where they lie when nothing waits before it: no message, frame list or callback is made
// unless the socket takes less than the whole frame, and then it is queued as Send queues it.
// `makeCallback` is called at most once, when a callback is due: a failure, a queued write, or
// a success when kReportSuccess (a request's or ping's callback only acts on a failure).
template <bool kReportSuccess, typename Build, typename MakeCallback>
void Session::SendMessage(std::span<const uint8_t> head, std::span<const uint8_t> data, Build&& build,
                          MakeCallback&& makeCallback) {
  loop_.AssertInLoopThread();
  const size_t size = head.size() + data.size();
  if (size > Slicer::kSliceSize || IsClosed() || !socketOpen_ || writing_ || !sendQueue_.empty())
    return Send(build(), makeCallback());
  size_t sent = 0;
  try {
    if (TrySendGathered(head, data, sent)) {
      Monitor::Ins().Wroted.fetch_add(1, std::memory_order_relaxed);
      if constexpr (kReportSuccess) {
        if (SendCallback callback = makeCallback()) callback(true);
      }
      return;
    }
  } catch (const std::system_error& e) {
    Logger::Ins()->Exception("Send", e);
    Close(SessionCloseReason::WriteError);
    if (SendCallback callback = makeCallback()) callback(false);
    return;
  }
  sendQueue_.push_back(Outgoing{build(), std::move(*Slicer::Slice(size)), makeCallback(), sent});
  writing_ = true;
  WriteFront();
}

bool Session::TrySendGathered(std::span<const uint8_t> head, std::span<const uint8_t> data, size_t& sent) {
  const size_t size = head.size() + data.size();
  uint8_t start[3 + 8];
  auto header = Slicer::Header(size, 1, 0);
  std::memcpy(start, header.data(), header.size());
  std::memcpy(start + header.size(), head.data(), head.size());
  iovec iov[2] = {iovec{start, header.size() + head.size()},
                  iovec{const_cast<uint8_t*>(data.data()), data.size()}};
  return WriteNow(iov, data.empty() ? 1 : 2, header.size() + size, sent);
}

// One non-blocking gathered write; true when all `total` bytes went, `sent` gives how many did.
bool Session::WriteNow(const iovec* iov, size_t count, size_t total, size_t& sent) {
  msghdr msg{};
  msg.msg_iov = const_cast<iovec*>(iov);
  msg.msg_iovlen = count;
  ssize_t n = ::sendmsg(socket_.native_handle(), &msg, MSG_DONTWAIT | MSG_NOSIGNAL);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return false;
    throw std::system_error(errno, std::system_category());
  }
  sent = static_cast<size_t>(n);
  return sent == total;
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
  return WriteNow(iov, count, FramedSize(out.frames), out.sent);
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
