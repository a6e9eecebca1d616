/*
 * Collects slices in arrival order until a frame with flag 1 completes the message; higher flags
 * only mean that more follows.
 */
#include "net/mom/Joiner.h"

namespace mom {

Joiner::Outcome Joiner::Add(std::vector<uint8_t>&& body, std::vector<uint8_t>& message) {
  if (body.empty()) return Outcome::EmptyFrame;
  uint8_t flag = body[0];
  if (flag == 0) {
    Clear();
    return Outcome::BadFlag;
  }
  if (flag > 1) {
    if (slices_.size() >= kMaxHeldSlices) {
      Clear();
      return Outcome::TooManySlices;
    }
    // The flag byte is left out of the count: bodies of 5 and 3 bytes make a message of 6.
    heldBytes_ += body.size() - 1;
    slices_.push_back(std::move(body));
    return Outcome::Held;
  }
  message.clear();
  message.reserve(heldBytes_ + body.size() - 1);
  for (const auto& slice : slices_) message.insert(message.end(), slice.begin() + 1, slice.end());
  message.insert(message.end(), body.begin() + 1, body.end());
  Clear();
  return Outcome::Message;
}

void Joiner::Clear() {
  slices_.clear();
  heldBytes_ = 0;
}

}  // namespace mom
