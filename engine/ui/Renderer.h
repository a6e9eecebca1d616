#pragma once
// Renderer: the base of everything drawn in the scene outside the UI (mesh, skinned, line
// and particle renderers derive from it). It has an enabled switch, bounds, a sorting layer
// and order, and shared materials; `material()` is its own instance, copied from the first
// shared material on first use and kept while the renderer lives, so changing its colour or
// floats by name changes this renderer alone. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Component.h"

namespace engine {

class Material;

class Renderer : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  // Enabled and on an active node.
  bool isVisible() const;

  // A point at the node's position unless a subclass knows its extent.
  virtual Bounds bounds() const;

  int sortingLayerID() const { return sortingLayerID_; }
  void SetSortingLayerID(int id);
  std::string sortingLayerName() const;
  void SetSortingLayerName(std::string_view name);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  Material* sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return shared_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
  // The renderer's own copy of the shared material (made on first use; null without one).
  Material* material();
  void SetMaterial(std::shared_ptr<Material> m);
  // Own copies of every shared material.
  std::vector<Material*> materials();

 private:
  bool enabled_ = true;
  int sortingLayerID_ = 0;
  int sortingOrder_ = 0;
  std::vector<std::shared_ptr<Material>> shared_;
  std::vector<std::shared_ptr<Material>> own_;  // parallel to shared_; null until used
};

}  // namespace engine
