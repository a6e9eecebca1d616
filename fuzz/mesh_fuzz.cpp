// The ".mesh.json" decoder on arbitrary text: it refuses or answers a mesh whose every
// attribute fits its vertices and whose indices lie below their count, and which writes back
// to a description that decodes to the same mesh.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto mesh = engine::Mesh::Decode("m", "m.mesh.json", text, error);
  if (!mesh) return 0;
  const std::size_t n = mesh->vertices().size();
  auto fits = [n](std::size_t len) { return len == 0 || len == n; };
  if (!fits(mesh->normals().size()) || !fits(mesh->tangents().size()) || !fits(mesh->uv().size()) ||
      !fits(mesh->uv2().size()) || !fits(mesh->colors32().size()) || !fits(mesh->boneWeights().size()))
    std::abort();
  for (int i : mesh->triangles())
    if (i < 0 || std::size_t(i) >= n) std::abort();
  auto again = engine::Mesh::Decode("m", "m.mesh.json", mesh->Encode(), error);
  if (!again || again->Encode() != mesh->Encode()) std::abort();
  return 0;
}
