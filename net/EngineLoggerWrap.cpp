// IO.Tebrix_EngineLogger: New, Startup, Shutdown and the logging methods, each form chosen by
// argument count and type: (string), (any other value: its tostring text), (format, args...)
// or (format, {args}); Exception(msg, e) writes e only.

#include <string>

#include "net/EngineLogger.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "startup/BindingHelpers.h"

namespace hostcore {
namespace {

using io::EngineLogger;

// Lua's tostring of the value at idx; nil gives "" (as a missing format argument does).
std::string Text(lua_State* L, int idx) {
  if (lua_isnoneornil(L, idx)) return "";
  if (idx < 0) idx = lua_gettop(L) + 1 + idx;  // absolute: the pushes below move relative ones
  lua_getglobal(L, "tostring");
  lua_pushvalue(L, idx);
  lua_call(L, 1, 1);
  size_t n = 0;
  const char* s = lua_tolstring(L, -1, &n);
  std::string text = s ? std::string(s, n) : std::string();
  lua_pop(L, 1);
  return text;
}

// The format arguments: one table holding them all, or every value from `first` on.
EngineLogger::Args FormatArgs(lua_State* L, int first) {
  EngineLogger::Args args;
  const int top = lua_gettop(L);
  if (top == first && lua_istable(L, first)) {
    const int n = static_cast<int>(lua_objlen(L, first));
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(L, first, i);
      args.push_back(Text(L, -1));
      lua_pop(L, 1);
    }
    return args;
  }
  for (int i = first; i <= top; ++i) args.push_back(Text(L, i));
  return args;
}

struct Forms {
  const char* name;
  void (*text)(EngineLogger&, const std::string&);
  void (*object)(EngineLogger&, const EngineLogger::Object&);
  void (*format)(EngineLogger&, const std::string&, const EngineLogger::Args&);
};

template <const Forms& F>
int Write(lua_State* L) {
  script::StackCheck check(L, 0);
  EngineLogger* self = script::CheckObject<EngineLogger>(L, 1, false);
  const int n = lua_gettop(L);
  if (n < 2) return InvalidArguments<EngineLogger>(L, "method", F.name);
  const bool plain = n == 2 && lua_type(L, 2) == LUA_TSTRING;
  std::string first = Text(L, 2);
  EngineLogger::Args args;
  if (n > 2) args = FormatArgs(L, 3);
  return script::Guarded(L, [&] {
    if (n > 2) F.format(*self, first, args);
    else if (plain) F.text(*self, first);
    else F.object(*self, EngineLogger::Object{first});
    return check.Return();
  });
}

#define HALL_FORMS(Op)                                                                                  \
  constexpr Forms k##Op{                                                                                \
      #Op, [](EngineLogger& l, const std::string& m) { l.Op(m); },                                      \
      [](EngineLogger& l, const EngineLogger::Object& o) { l.Op(o); },                                  \
      [](EngineLogger& l, const std::string& f, const EngineLogger::Args& a) { l.Op(f, a); }};
HALL_FORMS(Debug)
HALL_FORMS(Info)
HALL_FORMS(Warn)
HALL_FORMS(Error)
HALL_FORMS(Fatal)
#undef HALL_FORMS

int Exception(lua_State* L) {
  script::StackCheck check(L, 0);
  EngineLogger* self = script::CheckObject<EngineLogger>(L, 1, false);
  if (lua_gettop(L) != 3) return InvalidArguments<EngineLogger>(L, "method", "Exception");
  const std::string message = Text(L, 2);
  const std::runtime_error error(Text(L, 3));
  return script::Guarded(L, [&] {
    self->Exception(message, error);
    return check.Return();
  });
}

}  // namespace

void Tebrix_IO_Tebrix_EngineLoggerWrap::Register(script::Binder& b) {
  b.BeginClass<EngineLogger>("Tebrix_EngineLogger")
      .RawStatic("New", &NewInstance<EngineLogger>)
      .Raw("Debug", &Write<kDebug>)
      .Raw("Error", &Write<kError>)
      .Raw("Fatal", &Write<kFatal>)
      .Raw("Info", &Write<kInfo>)
      .Raw("Warn", &Write<kWarn>)
      .Raw("Exception", &Exception)
      .Method("Shutdown", &EngineLogger::Shutdown)
      .Method("Startup", &EngineLogger::Startup);
}

}  // namespace hostcore
