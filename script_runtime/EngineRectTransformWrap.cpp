// Engine.RectTransform and its Axis and Edge, Engine.RectOffset: rects of UI nodes.

#include <vector>

#include "engine/ui/Camera.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

std::vector<Vector3> LocalCorners(RectTransform* rt) {
  auto c = rt->GetLocalCorners();
  return {c.begin(), c.end()};
}
std::vector<Vector3> WorldCorners(RectTransform* rt) {
  auto c = rt->GetWorldCorners();
  return {c.begin(), c.end()};
}
void SetEdge(RectTransform* rt, RectTransform::Edge e, float inset, float size) {
  rt->SetInsetAndSizeFromParentEdge(e, inset, size);
}
void SetSize(RectTransform* rt, RectTransform::Axis a, float size) { rt->SetSizeWithCurrentAnchors(a, size); }

// (rect, screenPoint, camera or nil) -> ok, point
int ScreenPointToLocalPoint(lua_State* L) {
  StackCheck check(L, 2);
  RectTransform* rt = CheckObject<RectTransform>(L, 1, false);
  const Vector2 p = Check<Vector2>(L, 2);
  const engine::Camera* cam = CheckObject<engine::Camera>(L, 3, true);
  Vector2 local;
  const bool ok = RectTransform::ScreenPointToLocalPoint(*rt, p, cam, local);
  Stack<bool>::Push(L, ok);
  Stack<Vector2>::Push(L, local);
  return check.Return();
}
int ScreenPointToWorldPoint(lua_State* L) {
  StackCheck check(L, 2);
  RectTransform* rt = CheckObject<RectTransform>(L, 1, false);
  const Vector2 p = Check<Vector2>(L, 2);
  const engine::Camera* cam = CheckObject<engine::Camera>(L, 3, true);
  Vector3 world;
  const bool ok = RectTransform::ScreenPointToWorldPoint(*rt, p, cam, world);
  Stack<bool>::Push(L, ok);
  Stack<Vector3>::Push(L, world);
  return check.Return();
}
bool Contains(RectTransform* rt, Vector2 p, std::optional<engine::Camera*> cam) {
  return RectTransform::ContainsScreenPoint(*rt, p, cam.value_or(nullptr));
}
Vector2 WorldToScreen(engine::Camera* cam, Vector3 world) { return RectTransform::WorldToScreenPoint(cam, world); }

}  // namespace

void RegisterEngineRectTransform(Binder& b) {
  b.BeginClass<RectTransform, engine::Transform>("RectTransform")
      .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
      .Property("anchoredPosition3D", &RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
      .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
      .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)
      .Getter("rect", &RectTransform::rect)
      .Method("SetInsetAndSizeFromParentEdge", &SetEdge)
      .Method("SetSizeWithCurrentAnchors", &SetSize)
      .Method("GetLocalCorners", &LocalCorners)
      .Method("GetWorldCorners", &WorldCorners)
      .RawStatic("ScreenPointToLocalPoint", &ScreenPointToLocalPoint)
      .RawStatic("ScreenPointToWorldPoint", &ScreenPointToWorldPoint)
      .Static("ContainsScreenPoint", &Contains)
      .Static("WorldToScreenPoint", &WorldToScreen);
}

void RegisterEngineRectTransformAxis(Binder& b) {
  b.BeginEnum<RectTransform::Axis>("Axis")
      .Value("Horizontal", RectTransform::Axis::Horizontal)
      .Value("Vertical", RectTransform::Axis::Vertical)
      .End();
}

void RegisterEngineRectTransformEdge(Binder& b) {
  b.BeginEnum<RectTransform::Edge>("Edge")
      .Value("Left", RectTransform::Edge::Left)
      .Value("Right", RectTransform::Edge::Right)
      .Value("Top", RectTransform::Edge::Top)
      .Value("Bottom", RectTransform::Edge::Bottom)
      .End();
}

void RegisterEngineRectOffset(Binder& b) {
  using engine::RectOffset;
  b.BeginClass<RectOffset>("RectOffset")
      .Ctor<>()
      .Ctor<int, int, int, int>()
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom)
      .Getter("horizontal", &RectOffset::horizontal)
      .Getter("vertical", &RectOffset::vertical)
      .Method("Add", &RectOffset::Add)
      .Method("Remove", &RectOffset::Remove);
}

}  // namespace script
