// AndroidNative (global table): the plug-in reads, CallStatic with any further arguments, and
// the panel's three references.

#include "engine/Behaviour.h"
#include "platform/android/AndroidNative.h"
#include "script_host/WrapRegistry.h"
#include "startup/BindingHelpers.h"

namespace hostcore {
namespace {

using device::JavaValue;

// CallStatic(className, methodName, ...): strings, booleans, whole numbers as int and other
// numbers as double.
int CallStatic(lua_State* L) {
  script::StackCheck check(L, 1);
  if (lua_gettop(L) < 2 || lua_type(L, 1) != LUA_TSTRING || lua_type(L, 2) != LUA_TSTRING)
    return InvalidArguments<AndroidNative>(L, "method", "CallStatic");
  std::vector<JavaValue> args;
  for (int i = 3; i <= lua_gettop(L); ++i) {
    switch (lua_type(L, i)) {
      case LUA_TSTRING: args.emplace_back(script::Stack<std::string>::Get(L, i)); break;
      case LUA_TBOOLEAN: args.emplace_back(lua_toboolean(L, i) != 0); break;
      case LUA_TNUMBER: {
        const lua_Number n = lua_tonumber(L, i);
        if (n == lua_Number(std::int32_t(n)) && n >= -2147483648.0 && n <= 2147483647.0)
          args.emplace_back(std::int32_t(n));
        else
          args.emplace_back(double(n));
        break;
      }
      default: return InvalidArguments<AndroidNative>(L, "method", "CallStatic");
    }
  }
  const std::string cls = script::Stack<std::string>::Get(L, 1);
  const std::string method = script::Stack<std::string>::Get(L, 2);
  return script::Guarded(L, [&] {
    lua_pushinteger(L, AndroidNative::CallStatic(cls, method, args));
    return check.Return();
  });
}

engine::Slider* GetSlider(AndroidNative* a) { return a->_slider.Get(*a); }
void SetSlider(AndroidNative* a, engine::Slider* s) { a->_slider.Set(s); }
engine::Component* GetLevel(AndroidNative* a) { return a->_butterryLevel.Get(*a); }
void SetLevel(AndroidNative* a, engine::Component* c) { a->_butterryLevel.Set(c); }
engine::Component* GetSignal(AndroidNative* a) { return a->_signalStrength.Get(*a); }
void SetSignal(AndroidNative* a, engine::Component* c) { a->_signalStrength.Set(c); }

}  // namespace

void Tebrix_AndroidNativeWrap::Register(script::Binder& b) {
  b.BeginClass<AndroidNative, engine::Behaviour>("AndroidNative")
      .RawStatic("CallStatic", &CallStatic)
      .Static("BatteryState", &AndroidNative::BatteryState)
      .Static("BatteryLevel", &AndroidNative::BatteryLevel)
      .Static("GetWIFISignalStrength", &AndroidNative::GetWIFISignalStrength)
      .Static("GetTeleSignalStrength", &AndroidNative::GetTeleSignalStrength)
      .Property("_slider", &GetSlider, &SetSlider)
      .Property("_butterryLevel", &GetLevel, &SetLevel)
      .Property("_signalStrength", &GetSignal, &SetSignal);
}

}  // namespace hostcore
