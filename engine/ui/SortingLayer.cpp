/*
 * Keeps one program-wide list of layers, built on first use and searched from the front by each
 * lookup. Layers are only appended, so ids and draw places hold until a reset.
 */
#include "engine/ui/SortingLayer.h"

namespace engine {

namespace {
struct Layers {
  std::vector<SortingLayer> list{{0, "Default", 0}};
  int nextId = 1;
};
Layers& L() {
  static Layers l;
  return l;
}
}  // namespace

// Returns a copy, so changes to it do not reach the list.
std::vector<SortingLayer> SortingLayer::layers() { return L().list; }

int SortingLayer::Add(std::string name) {
  if (name.empty()) return 0;
  for (const SortingLayer& l : L().list)
    if (l.name == name) return l.id;
  const int id = L().nextId++;
  L().list.push_back({id, std::move(name), static_cast<int>(L().list.size())});
  return id;
}

int SortingLayer::NameToID(std::string_view name) {
  for (const SortingLayer& l : L().list)
    if (l.name == name) return l.id;
  return 0;
}

std::string SortingLayer::IDToName(int id) {
  for (const SortingLayer& l : L().list)
    if (l.id == id) return l.name;
  return {};
}

bool SortingLayer::IsValid(int id) {
  for (const SortingLayer& l : L().list)
    if (l.id == id) return true;
  return false;
}

int SortingLayer::GetLayerValueFromID(int id) {
  for (const SortingLayer& l : L().list)
    if (l.id == id) return l.value;
  return 0;
}

// Ids restart at 1, so one kept from before the reset can later name a different layer.
void SortingLayer::ResetToDefault() { L() = Layers{}; }

}  // namespace engine
