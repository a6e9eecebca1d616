/*
 * Owns the scene's root nodes and takes them out without shifting the rest: a detached root leaves
 * a null slot. Roots and FindRoot skip those holes. Compact closes them once they fill over half
 * the list, before roots() hands it out, and after DestroyAll.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Kernel.h"
#include "engine/Node.h"

namespace engine {

Scene::Scene() = default;
Scene::~Scene() = default;

Scene& Scene::Active() { return Kernel::Current().scene(); }

std::vector<Node*> Scene::Roots() const {
  std::vector<Node*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_)
    if (r) out.push_back(r.get());
  return out;
}

Node* Scene::FindRoot(std::string_view name) const {
  for (const auto& r : roots_)
    if (r && r->name() == name) return r.get();
  return nullptr;
}

// The search starts past the last detached slot and wraps to the front. Of four roots detached in
// order, the third makes 3 * 2 > 4, so the list shrinks to one entry and searching restarts at 0.
std::unique_ptr<Node> Scene::DetachRoot(const Node* node) {
  const std::size_t n = roots_.size();
  std::size_t at = n;
  for (std::size_t i = searchFrom_; i < n && at == n; ++i)
    if (roots_[i].get() == node) at = i;
  for (std::size_t i = 0; i < std::min(searchFrom_, n) && at == n; ++i)
    if (roots_[i].get() == node) at = i;
  if (at == n) return nullptr;
  std::unique_ptr<Node> owned = std::move(roots_[at]);
  ++holes_;
  searchFrom_ = at + 1;
  if (holes_ * 2 > roots_.size()) Compact();
  return owned;
}

std::vector<std::unique_ptr<Node>>& Scene::roots() {
  if (holes_ > 0) Compact();
  return roots_;
}

void Scene::Compact() {
  std::erase_if(roots_, [](const auto& r) { return !r; });
  holes_ = 0;
  searchFrom_ = 0;
}

// Roots are gathered first: OnDestroy callbacks may add or destroy roots meanwhile, and a
// destroyed node's memory lives until the end of the frame, so the list stays valid.
void Scene::DestroyNonSurvivors() {
  for (Node* r : Roots())
    if (!r->surviveSceneChange()) Object::DestroyImmediate(r);
}

// Passes repeat because destruction callbacks may add roots.
void Scene::DestroyAll() {
  while (rootCount() > 0)
    for (Node* r : Roots()) Object::DestroyImmediate(r);
  Compact();
}

}  // namespace engine
