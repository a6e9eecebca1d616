#include "engine/Scene.h"

#include "engine/Kernel.h"
#include "engine/Node.h"

namespace engine {

Scene::Scene() = default;
Scene::~Scene() = default;

Scene& Scene::Active() { return Kernel::Current().scene(); }

std::vector<Node*> Scene::Roots() const {
  std::vector<Node*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

Node* Scene::FindRoot(std::string_view name) const {
  for (const auto& r : roots_)
    if (r->name() == name) return r.get();
  return nullptr;
}

// Roots are gathered first: OnDestroy callbacks may add or destroy roots meanwhile, and a
// destroyed node's memory lives until the end of the frame, so the list stays valid.
void Scene::DestroyNonSurvivors() {
  for (Node* r : Roots())
    if (!r->surviveSceneChange()) Object::DestroyImmediate(r);
}

void Scene::DestroyAll() {
  while (!roots_.empty())
    for (Node* r : Roots()) Object::DestroyImmediate(r);
}

}  // namespace engine
