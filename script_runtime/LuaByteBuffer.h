#pragma once
// Bytes that reach Lua as a string (embedded zeros kept) and come back from one.

#include <cstdint>
#include <string>
#include <vector>

namespace script {

struct LuaByteBuffer {
  std::vector<std::uint8_t> data;

  LuaByteBuffer() = default;
  explicit LuaByteBuffer(std::vector<std::uint8_t> bytes) : data(std::move(bytes)) {}
  explicit LuaByteBuffer(const std::string& s) : data(s.begin(), s.end()) {}
  std::string str() const { return std::string(data.begin(), data.end()); }
  friend bool operator==(const LuaByteBuffer&, const LuaByteBuffer&) = default;
};

}  // namespace script
