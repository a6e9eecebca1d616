// Tebrix_SocketClient (global): New, GetSocketClient, SetSocketClient, Connect, ReConnect, Close,
// Send, SendVoice and the variables iSocketPort, iSocketAddress and ConnectionStatus.

#include "net/SocketClient.h"
#include "script_host/AnyValue.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "startup/BindingHelpers.h"

namespace hostcore {
namespace {

// A call with any argument is refused before a client is made, so a stray argument never replaces
// the current client.
int New(lua_State* L) {
  script::StackCheck check(L, 1);
  if (lua_gettop(L) != 0) return InvalidArguments<SocketClient>(L, "ctor method", "New");
  return script::Guarded(L, [&] {
    script::Push(L, SocketClient::New());
    return check.Return();
  });
}

// Scripts pass a raw pointer, so the shared owner is recovered from the object itself; this needs
// a client that a shared_ptr already owns. Null clears the current client.
void SetSocketClient(SocketClient* client) {
  SocketClient::SetSocketClient(client ? client->shared_from_this() : nullptr);
}

// The status is atomic and cannot be copied like the plain fields, so scripts reach it through
// this pair. Writing it changes the stored number only; no connection opens or closes.
int GetStatus(SocketClient* self) { return self->ConnectionStatus.load(); }
void SetStatus(SocketClient* self, int status) { self->ConnectionStatus = status; }

// (client, command, body, target type[, server id]); the server id is 0 without the fifth.
template <class Body, void (SocketClient::*Send)(std::uint16_t, const Body&, std::uint8_t, std::int32_t)>
int SendForm(lua_State* L, const char* name) {
  script::StackCheck check(L, 0);
  const int top = lua_gettop(L);
  // The count includes the client: 4 values mean no server id, 5 mean one was given. An explicit
  // nil in fifth place still counts, so it is checked as a number and not taken as 0.
  if (top != 4 && top != 5) return InvalidArguments<SocketClient>(L, "method", name);
  SocketClient* self = script::CheckObject<SocketClient>(L, 1, false);
  const auto command = script::Stack<std::uint16_t>::Check(L, 2);
  // The body is a local that outlives the call below, because the method takes it by reference.
  Body body = script::Stack<Body>::Check(L, 3);
  const auto targetType = script::Stack<std::uint8_t>::Check(L, 4);
  const std::int32_t serverId = top == 5 ? script::Stack<std::int32_t>::Check(L, 5) : 0;
  return script::Guarded(L, [&] {
    (self->*Send)(command, body, targetType, serverId);
    return check.Return();
  });
}

int Send(lua_State* L) { return SendForm<script::LuaByteBuffer, &SocketClient::Send>(L, "Send"); }
int SendVoice(lua_State* L) { return SendForm<std::vector<std::uint8_t>, &SocketClient::SendVoice>(L, "SendVoice"); }

}  // namespace

// Raw entries count and read their Lua arguments themselves, which Send and SendVoice need for the
// optional fifth one.
void Tebrix_Tebrix_SocketClientWrap::Register(script::Binder& b) {
  b.BeginClass<SocketClient>("Tebrix_SocketClient")
      .RawStatic("New", &New)
      .Static("GetSocketClient", &SocketClient::GetSocketClient)
      .Static("SetSocketClient", &SetSocketClient)
      .Method("Connect", &SocketClient::Connect)
      .Method("ReConnect", &SocketClient::ReConnect)
      .Method("Close", &SocketClient::Close)
      .Raw("Send", &Send)
      .Raw("SendVoice", &SendVoice)
      .Field("iSocketPort", &SocketClient::iSocketPort)
      .Field("iSocketAddress", &SocketClient::iSocketAddress)
      .Property("ConnectionStatus", &GetStatus, &SetStatus);
  // "Socket" messages carry their client as this host object.
  AnyValue::RegisterShared<SocketClient>();
}

}  // namespace hostcore
