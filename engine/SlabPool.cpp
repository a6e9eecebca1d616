#include "engine/SlabPool.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HALL_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALL_POOL_ASAN 1
#endif
#endif
#ifdef HALL_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// Under AddressSanitizer a free block is poisoned until it is handed out again, so a use after
// free is still reported.
#ifdef HALL_POOL_ASAN
#define HALL_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HALL_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HALL_POOL_POISON(p, n) ((void)(p), (void)(n))
#define HALL_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;  // up to 1 KiB; larger objects use the global heap
constexpr std::size_t kSlab = 64 * 1024;

// Slabs start on a cache line, so an object of 64 bytes or a multiple of it never straddles
// two lines (a routine's frame, a behaviour's hot fields).
constexpr std::size_t kLine = 64;
static_assert(kClasses * kGrain == 1024);
struct SlabDelete {
  void operator()(char* p) const noexcept { ::operator delete[](p, std::align_val_t{kLine}); }
};
using Slab = std::unique_ptr<char[], SlabDelete>;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex mutex;
  FreeBlock* free[kClasses] = {};
  char* cursor[kClasses] = {};
  char* end[kClasses] = {};
  std::vector<Slab> slabs;  // kept for the process: blocks are reused
};

Pool& Instance() {
  static Pool* pool = new Pool;  // never destroyed: behaviours may be freed during exit
  return *pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* SlabPool::Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  const std::size_t block = (c + 1) * kGrain;
  Pool& pool = Instance();
  std::lock_guard lock(pool.mutex);
  if (FreeBlock* b = pool.free[c]) {
    HALL_POOL_UNPOISON(b, block);
    pool.free[c] = b->next;
    return b;
  }
  if (pool.end[c] - pool.cursor[c] < static_cast<std::ptrdiff_t>(block)) {
    pool.slabs.push_back(Slab(new (std::align_val_t{kLine}) char[kSlab]));
    pool.cursor[c] = pool.slabs.back().get();
    pool.end[c] = pool.cursor[c] + kSlab;
    HALL_POOL_POISON(pool.cursor[c], kSlab);
  }
  void* p = pool.cursor[c];
  pool.cursor[c] += block;
  HALL_POOL_UNPOISON(p, block);
  return p;
}

void SlabPool::Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator delete(p);
  Pool& pool = Instance();
  std::lock_guard lock(pool.mutex);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = pool.free[c];
  pool.free[c] = b;
  HALL_POOL_POISON(b, (c + 1) * kGrain);
}

}  // namespace engine
