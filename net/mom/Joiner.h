#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mom {

// Joins frame bodies ([flag][slice]) into messages. Bounded: a peer that never sends the
// last frame cannot make it hold more than kMaxHeldSlices slices. Loop thread only.
class Joiner {
 public:
  static constexpr size_t kMaxHeldSlices = 255;

  enum class Outcome {
    Held,           // a slice of a message still in progress
    Message,        // `message` holds a whole message
    BadFlag,        // flag 0: held slices dropped
    EmptyFrame,     // a frame without even a flag byte
    TooManySlices,  // more than kMaxHeldSlices held: held slices dropped
  };

  Outcome Add(std::vector<uint8_t>&& body, std::vector<uint8_t>& message);
  void Clear();
  size_t HeldSlices() const { return slices_.size(); }

 private:
  std::vector<std::vector<uint8_t>> slices_;
  size_t heldBytes_ = 0;
};

}  // namespace mom
