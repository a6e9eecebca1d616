#include "ScriptHostFixture.h"
#include "script_runtime/ScriptError.h"

using hostcore::NotificationToLua;
using N = hostcore::NotificationToLua;

namespace {

class NotificationToLuaTest : public ScriptHostFixture {
 protected:
  void SetUp() override {
    ScriptHostFixture::SetUp();
    CreateManager();
    NotificationToLua::Clear();
    // rec(...) records its arguments as text; with a self table the table's name comes first.
    Lua().DoString(R"(
      got = {}
      local function text(v)
        if type(v) == 'table' then return v.name end
        if type(v) == 'userdata' then return v.Length .. '@' .. v[0] end
        return tostring(v)
      end
      function rec(...)
        local parts = {}
        for i = 1, select('#', ...) do parts[i] = text((select(i, ...))) end
        got[#got + 1] = table.concat(parts, '|')
      end
      N = Tebrix_NotificationToLua
    )");
  }
  std::string Got() { return Eval<std::string>("table.concat(got, ',')"); }
};

TEST_F(NotificationToLuaTest, SlotsPassTheirArgumentsInOrderWithSelfFirst) {
  struct Case {
    const char* assign;
    std::function<void()> raise;
    const char* got;
  };
  const std::vector<Case> cases = {
      {"N.OnPhoneLocationResponseResult = rec",
       [] { N::Raise(N::OnPhoneLocationResponseResult, std::string(), std::string(), std::string("LocationServiceDisable")); },
       "||LocationServiceDisable"},
      {"N.OnSupportScreenRotate = N.DelegateOnSupportScreenRotate(rec)", [] { N::Raise(N::OnSupportScreenRotate, 1); }, "1"},
      {"N.OnAdaptScreenListener = rec", [] { N::Raise(N::OnAdaptScreenListener, 12.5f); }, "12.5"},
      {"N.OnOperationUnreadChangedCallback = rec", [] { N::Raise(N::OnOperationUnreadChangedCallback, true); }, "true"},
      {"N.OnPickIOSPhotoBack = rec",
       [] { N::Raise(N::OnPickIOSPhotoBack, std::vector<uint8_t>{7, 8, 9}, 2); }, "3@7|2"},
      {"N.OnCloudMessageReceived = rec",
       [] { N::Raise(N::OnCloudMessageReceived, std::string("id"), std::string("t"), std::string("b"), std::string()); },
       "id|t|b|"},
      {"N.OnKeyboardBecameHidden = N.KeyboardBecameHidden(rec, {name = 'self'})",
       [] {
         N::Raise(N::OnKeyboardBecameVisible, std::string("wrong slot"));
         N::Raise(N::OnKeyboardBecameHidden, std::string("120"));
       },
       "self|120"},
      {"N.OnResume = N.DelegateOnResume(rec, nil)", [] { N::Raise(N::OnResume); }, "nil"},
      {"N.OnUrlOpenApplicationCallback = rec", [] { N::Raise(N::OnUrlOpenApplicationCallback); }, ""},
  };
  for (const Case& c : cases) {
    Lua().DoString(std::string("got = {}; ") + c.assign);
    c.raise();
    EXPECT_EQ(Got(), c.got) << c.assign;
  }
}

TEST_F(NotificationToLuaTest, ReadGivesTheCallbackAndNilClears) {
  Lua().DoString("N.OnMenuBack = rec; held = N.OnMenuBack; N.OnPause = nil");
  EXPECT_EQ(Eval<std::string>("type(held)"), "userdata");
  EXPECT_TRUE(static_cast<bool>(N::OnMenuBack));
  Lua().DoString("N.OnMenuBack = nil");
  EXPECT_FALSE(static_cast<bool>(N::OnMenuBack));
  EXPECT_EQ(Eval<std::string>("type(N.OnMenuBack)"), "nil");
  N::Raise(N::OnMenuBack);  // unset: nothing happens
  EXPECT_EQ(Got(), "");
}

TEST_F(NotificationToLuaTest, HandlerErrorReachesTheRaiserAndTheSlotStaysUsable) {
  Lua().DoString("calls = 0; N.OnPause = function() calls = calls + 1; error('pause failed') end");
  try {
    N::Raise(N::OnPause);
    FAIL() << "no error";
  } catch (const script::ScriptError& e) {
    EXPECT_NE(e.message().find("pause failed"), std::string::npos);
  }
  EXPECT_THROW(N::Raise(N::OnPause), script::ScriptError);
  EXPECT_EQ(Eval<int>("calls"), 2);
  EXPECT_EQ(lua_gettop(Lua().L()), 0);
}

TEST_F(NotificationToLuaTest, MainHooksRaiseTheSlotsOnlyWhenSet) {
  hostcore::MainHooks& hooks = hostcore::MainHooks::Get();
  hooks.onPause();
  hooks.onResume();
  hooks.onMenuBack();
  EXPECT_EQ(Eval<int>("#got"), 0);
  Lua().DoString("N.OnPause = rec; N.OnResume = rec; N.OnMenuBack = rec");
  hooks.onPause();
  hooks.onResume();
  hooks.onMenuBack();
  EXPECT_EQ(Eval<int>("#got"), 3);
  EXPECT_FALSE(hooks.scriptsStarted());
}

}  // namespace
