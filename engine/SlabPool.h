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
};

}  // namespace engine
