#pragma once
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <thread>

namespace mom {

// The socket completion thread: one asio context run by one thread of its own. Every socket
// operation of the library is posted here, so no socket is ever touched by two threads.
class IoService {
 public:
  IoService();
  // Stops the context and joins the thread; pending handlers are dropped unrun when the
  // context goes. Call from outside the I/O thread.
  void Shutdown();
  ~IoService() { Shutdown(); }
  IoService(const IoService&) = delete;
  IoService& operator=(const IoService&) = delete;

  // Safe to call from any thread (posting to the context is thread-safe).
  asio::io_context& Context() { return context_; }
  // True on the I/O thread. Safe to call from any thread.
  bool InIoThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  asio::io_context context_{1};
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
};

}  // namespace mom
