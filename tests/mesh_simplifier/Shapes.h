#pragma once
// Small meshes for the simplifier's tests: a grid, a cube with split corners (coincident
// vertices along its edges) and a UV sphere with a seam.

#include <memory>

#include "engine/Mesh.h"

namespace simptest {

// (nx + 1) × (ny + 1) vertices in the xy plane, normals −z, texture coordinates over 0..1.
std::shared_ptr<engine::Mesh> Grid(int nx, int ny, float cell = 1);
// Six faces of four vertices each (24 vertices, 12 triangles), every corner three times.
std::shared_ptr<engine::Mesh> Cube();
// rings × segments quads; the seam column and the poles repeat their positions.
std::shared_ptr<engine::Mesh> Sphere(int rings, int segments);

}  // namespace simptest
