#pragma once
// The userdata that stands for a host object in Lua. One proxy per live object (the registry's
// weak cache); Lua-owned objects hold their share in `owner`; engine objects are held through
// their link and read as null once destroyed.

#include <cstdint>
#include <memory>

#include "engine/Object.h"
#include "script_runtime/ClassInfo.h"

namespace script {

struct Proxy {
  static constexpr std::uint32_t kMagic = 0x48414c4c;  // tells our userdata from others
  std::uint32_t magic = kMagic;
  void* ptr = nullptr;  // the object as cls's C++ type
  const ClassInfo* cls = nullptr;
  std::shared_ptr<void> owner;
  std::shared_ptr<engine::ObjectLink> link;

  bool alive() const { return ptr && (!link || link->alive); }
  void* get() const { return alive() ? ptr : nullptr; }
};

}  // namespace script
