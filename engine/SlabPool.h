#pragma once
// SlabPool: memory for behaviours, routine states and routine frames. Objects of one size class are carved one after another
// from 64 KiB slabs and reused through a free list, so behaviours made together lie together
// and a frame pass walks them in address order instead of across the whole heap. Any thread
// may allocate and free (one lock). Memory is kept for reuse, never returned.

#include <cstddef>

namespace engine {

class SlabPool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size) noexcept;
  // Blocks of a whole number of lines start on a line (slabs do, and a size class holds one
  // size), so the pool also serves objects aligned to a line.
  static constexpr bool ServesAligned(std::size_t size, std::size_t alignment) {
    return alignment <= kLine && size % kLine == 0 && size <= kLargest;
  }

 private:
  static constexpr std::size_t kLine = 64, kLargest = 1024;
};

}  // namespace engine
