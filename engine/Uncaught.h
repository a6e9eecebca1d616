#pragma once
// Uncaught: where an exception that ended a host thread's work, or escaped Engine::Step into
// the player, is announced before the owner of that thread logs or rethrows it. Subscribers
// run on the raising thread, one call at a time per subscriber (a handler that raises again
// reaches the handlers on the same thread); an exception a subscriber
// throws is swallowed. Every method is safe to call from any thread.

#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class Uncaught {
 public:
  using Handler = std::function<void(const std::exception_ptr&)>;
  using Token = std::uint64_t;

  Uncaught() = delete;

  static Token Subscribe(Handler handler);  // answers a token, never 0
  // When it returns, the handler is not running and will not be called again.
  static void Unsubscribe(Token token);
  // Announces `error` (a null pointer is ignored).
  static void Raise(const std::exception_ptr& error);
};

}  // namespace engine
