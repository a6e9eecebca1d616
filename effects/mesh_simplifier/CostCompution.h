#pragma once
// The parallel first costing of every vertex: flat copies of the graph that worker threads
// may read (IDs and triangle numbers in place of references), one ComputeCostJob index per
// vertex on engine::Jobs::ParallelFor with batches of 1, waited for at once.

#include <span>
#include <vector>

#include "effects/mesh_simplifier/CollapseCost.h"
#include "effects/mesh_simplifier/MeshGraph.h"
#include "effects/mesh_simplifier/RelevanceSphere.h"

namespace Tarnel {

struct StructVertex {
  engine::Vector3 Position;
  engine::Vector3 PositionWorld;
  int ID = 0;
  const int* Neighbors = nullptr;  // neighbours' IDs
  int NeighborCount = 0;
  const int* Faces = nullptr;  // Index of each triangle of the vertex
  int FaceCount = 0;
  int IsBorder = 0;
};

struct StructTriangle {
  const int* Indices = nullptr;  // three mesh vertex indices
  engine::Vector3 Normal;
  int Index = 0;
};

struct StructRelevanceSphere {
  engine::Matrix4x4 Transformation;
  float Relevance = 0;
};

struct ComputeCostJob {
  std::span<const StructVertex> Vertices;
  std::span<const StructTriangle> Triangles;
  std::span<const StructRelevanceSphere> Spheres;
  std::span<float> Result;
  std::span<int> Collapse;
  CostSettings Settings;

  void Execute(int i) const;
  static float ComputeEdgeCollapseCost(float bias, const ComputeCostJob& job, const StructVertex& u, const StructVertex& v);
  static bool HasVertex(const StructTriangle& t, int id) {
    return t.Indices[0] == id || t.Indices[1] == id || t.Indices[2] == id;
  }
};

struct CostCompution {
  // costs[i] and collapses[i] for the vertex at list position i (both as long as the list).
  static void Compute(const std::vector<Vertex>& vertices, const std::vector<TriangleList>& triangleLists,
                      std::span<const RelevanceSphere> spheres, const CostSettings& settings, std::span<float> costs,
                      std::span<int> collapses);
};

}  // namespace Tarnel
