#pragma once
// Transform: position, rotation and scale of a node relative to its parent, and the
// hierarchy seen from the transform side. Every node has exactly one (a subclass such as a
// RectTransform may take its place). World values are computed from the parent chain on
// demand. Main thread only.

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // World scale as the product of the local scales (exact without skew).
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // The same for several points in place, the chain walked once: each point comes out as
  // the one-point forms give it.
  void TransformPoints(std::span<Vector3> points) const;
  void InverseTransformPoints(std::span<Vector3> points) const;
  Vector3 TransformDirection(Vector3 local) const;  // rotation only
  Vector3 InverseTransformDirection(Vector3 world) const;
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }

  // Bumped by every change of any transform's local values or parent and of any node's
  // layer, so caches of world poses (the collision world's) know when to look again.
  static std::uint64_t poseEpoch() { return poseEpoch_; }
  static void NotePoseChange() { ++poseEpoch_; }

  // Heard when a plain transform (not a subclass, which answers its own) moved to another
  // parent (true) or among its siblings (false): a layer above keeps what it gathered from the
  // hierarchy true through it (the UI: canvases' draw order, which canvas a graphic is in).
  using PlainMoveListener = void (*)(Transform& moved, bool parentChanged);
  static void SetPlainMoveListener(PlainMoveListener fn) { plainMoveListener_ = fn; }

  // Hierarchy (stored on the node; these forward to it).
  Transform* parent() const;
  // keepWorld: the world position, rotation and scale stay as they were; otherwise the
  // local values stay. Refuses (logs, answers false) a parent inside this subtree.
  bool SetParent(Transform* parent, bool keepWorld = true);
  int childCount() const;
  Transform* GetChild(int index) const;  // null when out of range
  Transform* Find(std::string_view path) const;  // "a/b/c" below this transform
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

 protected:
  // Later subclasses (layout) need to hear that the local values changed.
  virtual void OnTransformChanged() {}
  // After the node moved to another parent (local or world values already settled).
  virtual void OnParentChanged() {
    if (plainMoveListener_) plainMoveListener_(*this, true);
  }
  // After the node moved among its siblings (draw order of UI follows it).
  virtual void OnSiblingIndexChanged() {
    if (plainMoveListener_) plainMoveListener_(*this, false);
  }

 private:
  friend class Node;
  void CopyLocalFrom(const Transform& other);
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  static inline std::uint64_t poseEpoch_ = 0;
  static inline PlainMoveListener plainMoveListener_ = nullptr;
};

}  // namespace engine
