// The pb module's decoder on arbitrary message bytes (what a server sends): decoding must
// answer a table or a script error, never crash or read outside the input, and whatever
// decoded must encode again and decode to a message of the same encoded size.
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/text_format.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "script_runtime/LuaState.h"

namespace {

// Every field kind the decoder handles, a recursive message for the nesting cap and a map.
constexpr const char* kSchema = R"(
name: "fuzz.proto" package: "hall.fuzz" syntax: "proto3"
enum_type { name: "Suit" value { name: "NONE" number: 0 } value { name: "HEARTS" number: 1 } }
message_type {
  name: "Node"
  field { name: "child" number: 1 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".hall.fuzz.Node" }
  field { name: "items" number: 2 label: LABEL_REPEATED type: TYPE_MESSAGE type_name: ".hall.fuzz.Node" }
  field { name: "tags" number: 3 label: LABEL_REPEATED type: TYPE_STRING }
  field { name: "chips" number: 4 label: LABEL_OPTIONAL type: TYPE_SINT64 }
  field { name: "raw" number: 5 label: LABEL_OPTIONAL type: TYPE_BYTES }
  field { name: "ratio" number: 6 label: LABEL_OPTIONAL type: TYPE_DOUBLE }
  field { name: "suit" number: 7 label: LABEL_OPTIONAL type: TYPE_ENUM type_name: ".hall.fuzz.Suit" }
  field { name: "counts" number: 8 label: LABEL_REPEATED type: TYPE_UINT32 }
  field { name: "scores" number: 9 label: LABEL_REPEATED type: TYPE_MESSAGE type_name: ".hall.fuzz.Node.ScoresEntry" }
  field { name: "big" number: 10 label: LABEL_OPTIONAL type: TYPE_FIXED64 }
  field { name: "flag" number: 11 label: LABEL_OPTIONAL type: TYPE_BOOL }
  field { name: "small" number: 12 label: LABEL_OPTIONAL type: TYPE_FLOAT }
  field { name: "rank" number: 13 label: LABEL_OPTIONAL type: TYPE_INT32 }
  nested_type {
    name: "ScoresEntry"
    field { name: "key" number: 1 label: LABEL_OPTIONAL type: TYPE_STRING }
    field { name: "value" number: 2 label: LABEL_OPTIONAL type: TYPE_INT32 }
    options { map_entry: true }
  }
}
)";

constexpr const char* kCheck = R"(
local pb = require('pb')
local descriptor = ...
assert(pb.load(descriptor))
function fuzz_one(bytes)
  local ok, message = pcall(pb.decode, 'hall.fuzz.Node', bytes)
  if not ok then return end
  local again = pb.encode('hall.fuzz.Node', message)
  local twice = pb.encode('hall.fuzz.Node', pb.decode('hall.fuzz.Node', again))
  assert(#again == #twice, 'the decoded message does not encode back the same')
end
)";

// Closed at exit: the state's heap holds tagged pointers the leak checker cannot follow.
struct Checker {
  Checker() {
    google::protobuf::FileDescriptorSet set;
    if (!google::protobuf::TextFormat::ParseFromString(kSchema, set.add_file())) std::abort();
    lua_State* L = state.L();
    if (luaL_loadbuffer(L, kCheck, std::char_traits<char>::length(kCheck), "=pb_fuzz") != 0) std::abort();
    const std::string bytes = set.SerializeAsString();
    lua_pushlstring(L, bytes.data(), bytes.size());
    if (lua_pcall(L, 1, 0, 0) != 0) std::abort();
  }
  script::LuaState state;
};

script::LuaState& State() {
  static Checker checker;
  return checker.state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lua_State* L = State().L();
  const int top = lua_gettop(L);
  lua_getglobal(L, "fuzz_one");
  lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
  if (lua_pcall(L, 1, 0, 0) != 0) {
    std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
    std::abort();
  }
  if (lua_gettop(L) != top) std::abort();
  lua_gc(L, LUA_GCSTEP, 0);
  return 0;
}
