#pragma once
// "pb": protocol buffers for scripts over libprotobuf. pb.load(descriptorSetBytes) adds a
// serialized FileDescriptorSet (as protoc --descriptor_set_out writes it); pb.encode(type, table)
// and pb.decode(type, bytes) convert by full message type name. Enums read as numbers and are
// written as numbers or names; 64-bit fields read as int64/uint64 values.

struct lua_State;

extern "C" int luaopen_pb(lua_State* L);
