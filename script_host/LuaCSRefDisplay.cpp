/*
 * Turns the class registry's per-type count of held host objects into a sorted list and prints it
 * on screen. OnEnable registers the draw handler and keeps its id in gui_, which OnDisable uses to
 * remove it. The counts are taken again on every GUI pass, so nothing is cached between passes.
 */
#include "script_host/LuaCSRefDisplay.h"

#include <algorithm>

#include "script_host/LuaManager.h"
#include "script_runtime/ClassRegistry.h"
#include "script_runtime/LuaState.h"
#include "startup/Util.h"

namespace hostcore {

std::vector<LuaCSRefDisplay::ObjTypeCount> LuaCSRefDisplay::GetTypeCountList() const {
  std::vector<ObjTypeCount> list;
  LuaManager* manager = LuaManager::inst();
  if (!manager || !manager->lua()) return list;
  script::LuaState& state = *manager->lua();
  for (const auto& [type, count] : state.classes().CountHeld(state.L(), CheckDestoryOnly))
    list.push_back({type, count});
  // std::sort is not stable, so types with equal counts have no fixed order among themselves.
  std::sort(list.begin(), list.end(), [](const ObjTypeCount& a, const ObjTypeCount& b) { return a.objCount > b.objCount; });
  return list;
}

void LuaCSRefDisplay::OnEnable() {
  gui_ = engine::ImGuiStandIn::AddHandler([this] { OnGUI(); });
}

void LuaCSRefDisplay::OnDisable() {
  engine::ImGuiStandIn::RemoveHandler(gui_);
  gui_ = 0;
}

void LuaCSRefDisplay::OnGUI() {
  std::string text;
  for (const ObjTypeCount& entry : GetTypeCountList())
    text += entry.objType + " : " + std::to_string(entry.objCount) + "\n";
  // With nothing to list, the backdrop and the GC button are left out too.
  if (text.empty()) return;
  using Gui = engine::ImGuiStandIn;
  Gui::DrawTexture(engine::Rect(0, 0, 1000, 1000), 250, 350);
  Gui::color() = engine::Color(0, 0, 0, 1);
  Gui::Label(engine::Rect(0, 0, 10000, 10000), text);
  // The colour is shared GUI state, so it goes back to white before the button is drawn.
  Gui::color() = engine::Color(1, 1, 1, 1);
  if (Gui::Button(engine::Rect(0, 300, 100, 40), "GC")) Util::ClearMemory();
}

}  // namespace hostcore
