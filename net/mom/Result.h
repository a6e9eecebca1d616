#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <vector>

namespace mom {

// Error codes of Result::Err given by this library; every other value comes from the peer.
namespace ErrorCode {
constexpr uint16_t Ok = 0;
constexpr uint16_t HandlerError = 1;       // the request handler raised an error
constexpr uint16_t SendFailed = 2;         // sending the request failed
constexpr uint16_t ClosedBeforeReply = 3;  // the session closed before the response came
constexpr uint16_t EmptyRequest = 4;       // the request carried no data
constexpr uint16_t SerialPending = 5;      // a request with this serial still waits
constexpr uint16_t NoRequestHandler = 6;   // no request handler is installed
constexpr uint16_t NoSession = 8;          // the connection has no session (launcher)
}  // namespace ErrorCode

// The outcome of a request, or the answer a request handler gives.
struct Result {
  Result() = default;
  explicit Result(uint16_t err) : Err(err) {}
  Result(uint16_t err, std::vector<uint8_t> data) : Err(err), Data(std::move(data)) {}

  uint16_t Err = 0;
  std::vector<uint8_t> Data;
  std::function<void(const std::any&)> Callback;  // run after the answer is sent
  std::any CallbackData;
};

}  // namespace mom
