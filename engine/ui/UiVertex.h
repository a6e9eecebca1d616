#pragma once
// UiVertex: one vertex of a UI mesh as graphics build it and mesh effects change it.

#include "engine/Math.h"

namespace engine {

struct UiVertex {
  Vector3 position;
  Vector3 normal{0, 0, -1};
  Vector4 tangent{1, 0, 0, -1};
  Color32 color{255, 255, 255, 255};
  Vector4 uv0, uv1, uv2, uv3;

  static UiVertex At(Vector3 position, Color32 color, Vector2 uv) {
    UiVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = {uv.x, uv.y, 0, 0};
    return v;
  }
};

}  // namespace engine
