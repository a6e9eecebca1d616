#pragma once
// The native Lua modules every state opens: lpeg, socket.core (also preloaded), cjson and
// cjson.safe, pb, and the named-but-absent sproto.core and protobuf.c.

struct lua_State;

namespace script {

void OpenNativeModules(lua_State* L);

}  // namespace script
