#pragma once
// The calls `Main` makes into parts of the host that are wired in later (the message center,
// the script events, the script host's start flag, the game manager). Each slot is filled by
// its owner when that part exists; an empty slot does nothing. Main thread only.

#include <functional>

namespace hostcore {

struct MainHooks {
  std::function<void()> dealMessage;       // MessageCenter.DealMessage, first thing each frame
  std::function<bool()> scriptsStarted;    // LuaManager.isStartOk
  std::function<void()> onMenuBack;        // raises NotificationToLua.OnMenuBack when set
  std::function<void()> onPause;           // raises NotificationToLua.OnPause when set
  std::function<void()> onResume;          // raises NotificationToLua.OnResume when set
  std::function<void()> gameManagerStart;  // GameManager.Start, on Main's first frame

  // The one set of slots `Main` reads.
  static MainHooks& Get();
};

}  // namespace hostcore
