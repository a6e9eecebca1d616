#pragma once
// The collapse cost of a vertex u onto a neighbour v, shared by the main-thread path (on the
// graph) and the parallel pass (on flat copies), so that both give the same numbers.

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/Math.h"

namespace Tarnel {

struct CostSettings {
  bool UseEdgeLength = true;
  bool UseCurvature = true;
  float BorderCurvature = 2;
  float OriginalMeshSize = 1;
};

// The smallest positive float: an edge shorter than this (relative to the mesh) is two
// coincident vertices.
inline constexpr float kSmallestFloat = 1.401298e-45f;

// Edge length relative to the mesh size (a size of 0 divides by 1); 1 without edge lengths.
inline float RelativeEdgeLength(const CostSettings& s, engine::Vector3 pu, engine::Vector3 pv) {
  if (!s.UseEdgeLength) return 1;
  const float size = s.OriginalMeshSize == 0 ? 1.0f : s.OriginalMeshSize;
  return std::sqrt((pu - pv).sqrMagnitude()) / size;  // magnitude(), inline: it runs per edge
}
inline bool Coincident(const CostSettings& s, float relativeLength) {
  return s.UseEdgeLength && relativeLength < kSmallestFloat;
}

// L × (T + r): the curvature over u's faces against the sides (u's faces that also have v),
// or the border term. `faceNormal(i)` answers the normal of u's i-th face.
template <class FaceNormal>
float CostFromSides(const CostSettings& s, float L, bool border, int faceCount, FaceNormal faceNormal,
                    std::span<const engine::Vector3> sides, float r) {
  float C = 0.001f;
  if (s.UseCurvature && faceCount > 0) {
    for (int f = 0; f < faceCount; ++f) {
      const engine::Vector3 n = faceNormal(f);
      float m = 1;
      for (const engine::Vector3& side : sides) m = std::min(m, (1 - engine::Vector3::Dot(n, side)) * 0.5f);
      C = std::max(C, m);
    }
  }
  if (border && sides.size() >= 2) C = 1;
  const float T = border && s.BorderCurvature > 1 ? s.BorderCurvature : C;
  return L * (T + r);
}

}  // namespace Tarnel
