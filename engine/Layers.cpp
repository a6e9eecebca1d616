/*
 * Translates between layer names and indices through one table of 32 strings, filled with the
 * built-in names on first use and searched in order.
 */
#include "engine/Layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::kCount> Defaults() {
  std::array<std::string, Layers::kCount> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = Defaults();
  return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this check an empty name would match the first
  // of them, index 3 by default.
  if (name.empty()) return -1;
  // If two layers share a name, the lower index wins.
  for (int i = 0; i < kCount; ++i)
    if (Names()[size_t(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  return layer >= 0 && layer < kCount ? Names()[size_t(layer)] : std::string();
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[size_t(layer)] = std::move(name);
}

void Layers::Reset() { Names() = Defaults(); }

unsigned Layers::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  // With the default names, "Default" and "UI" give 1 | 32 = 33.
  for (auto n : names)
    if (int i = NameToLayer(n); i >= 0) mask |= 1u << i;
  return mask;
}

}  // namespace engine
