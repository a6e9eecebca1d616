/*
 * Keeps two parallel material lists, the shared ones and this renderer's own copies, which are
 * cloned on request. Setting a shared material clears the matching copy, so the next material()
 * call clones the new one. The sorting layer is stored by id and translated through SortingLayer.
 */
#include "engine/ui/Renderer.h"

#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/ui/SortingLayer.h"

namespace engine {

bool Renderer::isVisible() const { return enabled_ && node() && node()->activeInHierarchy(); }

Bounds Renderer::bounds() const { return {transform() ? transform()->position() : Vector3{}, {}}; }

// An id that SortingLayer does not accept falls back to 0.
void Renderer::SetSortingLayerID(int id) { sortingLayerID_ = SortingLayer::IsValid(id) ? id : 0; }
std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }
void Renderer::SetSortingLayerName(std::string_view name) { sortingLayerID_ = SortingLayer::NameToID(name); }

Material* Renderer::sharedMaterial() const { return shared_.empty() ? nullptr : shared_.front().get(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (shared_.empty()) {
    shared_.push_back(std::move(m));
    own_.emplace_back();
  } else {
    shared_.front() = std::move(m);
    own_.front().reset();
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
  shared_ = std::move(ms);
  // Both lists must stay equally long, since materials() indexes them together.
  own_.assign(shared_.size(), nullptr);
}

Material* Renderer::material() {
  if (shared_.empty() || !shared_.front()) return nullptr;
  auto& own = own_.front();
  if (!own) own = shared_.front()->Clone(shared_.front()->name() + " (Instance)");
  return own.get();
}

// The given material becomes shared and own at once, so material() returns it without cloning.
void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  SetSharedMaterial(m);
  own_.front() = std::move(m);
}

// A null shared slot yields a null entry, so indices still match the shared list.
std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (std::size_t i = 0; i < shared_.size(); ++i) {
    if (shared_[i] && !own_[i]) own_[i] = shared_[i]->Clone(shared_[i]->name() + " (Instance)");
    out.push_back(own_[i].get());
  }
  return out;
}

}  // namespace engine
