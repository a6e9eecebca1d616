/*
 * Builds test meshes in memory from formulas, so that their vertex counts and shapes are known
 * exactly. Each builder collects positions, normals and texture coordinates in parallel arrays,
 * one entry per vertex, then an index list of two triangles per quad, and hands them to the mesh
 * with the vertices first. The grid and the sphere number their points row by row, so a quad finds
 * its corners by arithmetic; the cube appends four vertices per face.
 */
#include "Shapes.h"

#include <cmath>
#include <vector>

namespace simptest {

using engine::Vector2;
using engine::Vector3;

std::shared_ptr<engine::Mesh> Grid(int nx, int ny, float cell) {
  auto m = std::make_shared<engine::Mesh>("grid");
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  for (int y = 0; y <= ny; ++y)
    for (int x = 0; x <= nx; ++x) {
      // The ripple of at most 0.1 keeps the surface from being flat, though the normals stay
      // straight.
      v.push_back({float(x) * cell, float(y) * cell, 0.1f * std::sin(float(x * 3 + y))});
      n.push_back({0, 0, -1});
      uv.push_back({float(x) / float(nx), float(y) / float(ny)});
    }
  std::vector<int> idx;
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x) {
      // A row holds nx + 1 vertices. With nx = 2, the quad at x = 0, y = 1 has a = 3, b = 4, c = 6
      // and d = 7.
      const int a = y * (nx + 1) + x, b = a + 1, c = a + nx + 1, d = c + 1;
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  m->SetVertices(v);
  m->SetNormals(n);
  m->SetUV(uv);
  m->SetTriangles(idx);
  return m;
}

std::shared_ptr<engine::Mesh> Cube() {
  auto m = std::make_shared<engine::Mesh>("cube");
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> idx;
  const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& a : axes) {
    // Two axes across the face, in an order that keeps the winding outwards.
    const Vector3 u = std::fabs(a.y) > 0 ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    // As u is a unit vector across a, u × w gives a back, so corners listed anticlockwise in (u,
    // w) face outwards.
    const Vector3 w = Vector3::Cross(a, u);
    const int base = int(v.size());
    const float s[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : s) {
      v.push_back((a + u * c[0] + w * c[1]) * 0.5f);
      n.push_back(a);
      uv.push_back({(c[0] + 1) / 2, (c[1] + 1) / 2});
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  m->SetVertices(v);
  m->SetNormals(n);
  m->SetUV(uv);
  m->SetTriangles(idx);
  return m;
}

std::shared_ptr<engine::Mesh> Sphere(int rings, int segments) {
  auto m = std::make_shared<engine::Mesh>("sphere");
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      const float th = float(M_PI) * float(r) / float(rings), ph = 2 * float(M_PI) * float(s) / float(segments);
      const Vector3 p{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
      v.push_back(p);
      n.push_back(p);
      uv.push_back({float(s) / float(segments), float(r) / float(rings)});
    }
  std::vector<int> idx;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const int a = r * (segments + 1) + s, b = a + 1, c = a + segments + 1, d = c + 1;
      // In the first ring a and b both lie on the pole, so (a, b, c) has no area there.
      idx.insert(idx.end(), {a, b, c, b, d, c});
    }
  m->SetVertices(v);
  m->SetNormals(n);
  m->SetUV(uv);
  m->SetTriangles(idx);
  return m;
}

}  // namespace simptest
