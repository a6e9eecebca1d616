/*
 * Derives the corners from centre and size on each call, and turns changed corners back into
 * centre and size.
 */
#pragma once
// Bounds: an axis-aligned box by centre and size. Plain value: safe on any thread.

#include <algorithm>

#include "engine/Math.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 size;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 c, Vector3 s) : center(c), size(s) {}

  constexpr Vector3 extents() const { return size * 0.5f; }
  constexpr Vector3 min() const { return center - extents(); }
  constexpr Vector3 max() const { return center + extents(); }
  constexpr bool Contains(Vector3 p) const {
    // Points on a face count as inside.
    const Vector3 a = min(), b = max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
  void Encapsulate(Vector3 p) {
    // Both corners are read before SetMinMax overwrites the fields: -1..1 on x grown to take in 3
    // becomes -1..3, size 4 and centre 1.
    const Vector3 a = min(), b = max();
    SetMinMax({std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z)},
              {std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z)});
  }
  void SetMinMax(Vector3 a, Vector3 b) {
    size = b - a;
    center = a + size * 0.5f;
  }
};

}  // namespace engine
