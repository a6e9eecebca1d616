/*
 * One process-wide state links the pass and the drawing calls: RunPass loads the clicks and resets
 * the colour, then the handlers' calls append to the list that LastPass exposes. The reference
 * LastPass returns therefore shows new contents once another pass starts.
 */
#include "engine/ImGuiStandIn.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

struct GuiState {
  std::vector<std::pair<ImGuiStandIn::HandlerId, std::function<void()>>> handlers;
  ImGuiStandIn::HandlerId nextId = 1;
  std::vector<ImGuiStandIn::DrawCall> calls;
  std::vector<std::string> clicks;
  Color color{1, 1, 1, 1};
};

GuiState& S() {
  static GuiState s;
  return s;
}

}  // namespace

ImGuiStandIn::HandlerId ImGuiStandIn::AddHandler(std::function<void()> onGui) {
  const HandlerId id = S().nextId++;
  S().handlers.emplace_back(id, std::move(onGui));
  return id;
}

// An unknown id leaves the list as it is. A handler removed during a pass still runs in that pass,
// because RunPass walks its copy.
void ImGuiStandIn::RemoveHandler(HandlerId id) {
  auto& h = S().handlers;
  h.erase(std::remove_if(h.begin(), h.end(), [id](const auto& e) { return e.first == id; }), h.end());
}

void ImGuiStandIn::RunPass(std::vector<std::string> clickedButtons) {
  GuiState& s = S();
  s.calls.clear();
  s.clicks = std::move(clickedButtons);
  s.color = Color(1, 1, 1, 1);
  // A copy, so a handler may add or remove handlers during the pass.
  const auto handlers = s.handlers;
  for (const auto& [id, fn] : handlers) fn();
  // Clicks last for one pass; a later Button call outside a pass reports no press.
  s.clicks.clear();
}

const std::vector<ImGuiStandIn::DrawCall>& ImGuiStandIn::LastPass() { return S().calls; }

void ImGuiStandIn::DrawTexture(const Rect& rect, int textureWidth, int textureHeight) {
  S().calls.push_back({Kind::Texture, rect, "", S().color, textureWidth, textureHeight});
}

void ImGuiStandIn::Label(const Rect& rect, const std::string& text) {
  S().calls.push_back({Kind::Label, rect, text, S().color});
}

bool ImGuiStandIn::Button(const Rect& rect, const std::string& caption) {
  S().calls.push_back({Kind::Button, rect, caption, S().color});
  const auto& clicks = S().clicks;
  // Matching is by caption alone, so two buttons with the same caption both report the press.
  return std::find(clicks.begin(), clicks.end(), caption) != clicks.end();
}

Color& ImGuiStandIn::color() { return S().color; }

}  // namespace engine
