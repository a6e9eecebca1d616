/*
 * Keeps a node's local pose and derives world values by recursing through the parent chain on each
 * call, so no world value is stored here. The world setters convert their argument into the
 * parent's space and end in the local setters, which bump the shared pose epoch and then call the
 * change hook. Hierarchy calls go to the node, which holds the links.
 */
#include "engine/Transform.h"

#include "engine/Node.h"

namespace engine {

namespace {
// A zero scale on an axis flattens it, so the inverse has no unique answer there; 0 keeps
// infinities and NaN out of the result.
float SafeDiv(float a, float b) { return b == 0 ? 0.0f : a / b; }
}  // namespace

Transform::~Transform() = default;

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  // The epoch moves before the hook runs, so a hook that compares epochs already sees the new pose
  // as a change.
  ++poseEpoch_;
  OnTransformChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q;
  ++poseEpoch_;
  OnTransformChanged();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  ++poseEpoch_;
  OnTransformChanged();
}

// Copies all three values under a single epoch bump and, unlike the setters, does not call
// OnTransformChanged.
void Transform::CopyLocalFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
  ++poseEpoch_;
}

// Composing T·R·S point by point up the chain equals the product of the matrices.
Vector3 Transform::TransformPoint(Vector3 p) const {
  Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
  Transform* up = parent();
  return up ? up->TransformPoint(inParent) : inParent;
}

// Undoes the outermost parent first, then each level down to this one, reversing translation,
// rotation and scale in that order. With no rotation, position x 10 and scale 2, local 3 maps to
// 10 + 2 * 3 = 16, and back to (16 - 10) / 2 = 3.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Transform* up = parent();
  Vector3 p = up ? up->InverseTransformPoint(world) : world;
  Vector3 r = Quaternion::Inverse(localRotation_) * (p - localPosition_);
  return {SafeDiv(r.x, localScale_.x), SafeDiv(r.y, localScale_.y), SafeDiv(r.z, localScale_.z)};
}

void Transform::TransformPoints(std::span<Vector3> points) const {
  for (Vector3& p : points) p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
  if (Transform* up = parent()) up->TransformPoints(points);
}

void Transform::InverseTransformPoints(std::span<Vector3> points) const {
  // The ancestors must be undone before this level, since the loop below expects points already in
  // parent space.
  if (Transform* up = parent()) up->InverseTransformPoints(points);
  const Quaternion inverse = Quaternion::Inverse(localRotation_);
  for (Vector3& p : points) {
    const Vector3 r = inverse * (p - localPosition_);
    p = {SafeDiv(r.x, localScale_.x), SafeDiv(r.y, localScale_.y), SafeDiv(r.z, localScale_.z)};
  }
}

Vector3 Transform::TransformDirection(Vector3 d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::position() const {
  Transform* up = parent();
  return up ? up->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  Transform* up = parent();
  SetLocalPosition(up ? up->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
  Transform* up = parent();
  return up ? up->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  Transform* up = parent();
  // World rotation is parent * local, so the parent's inverse has to multiply from the left;
  // quaternion products do not commute.
  SetLocalRotation(up ? Quaternion::Inverse(up->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const {
  Transform* up = parent();
  return up ? Vector3::Scale(up->lossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  Transform* up = parent();
  // The parent's matrix stands on the left so that the local one applies to a point first.
  return up ? up->localToWorldMatrix() * local : local;
}

Transform* Transform::parent() const {
  Node* p = node()->parent();
  return p ? p->transform() : nullptr;
}

bool Transform::SetParent(Transform* parent, bool keepWorld) {
  // A null parent is passed on as a null node.
  return node()->SetParent(parent ? parent->node() : nullptr, keepWorld);
}

int Transform::childCount() const { return node()->childCount(); }

Transform* Transform::GetChild(int index) const {
  Node* c = node()->GetChild(index);
  return c ? c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  Node* n = node()->FindChild(path);
  return n ? n->transform() : nullptr;
}

Transform* Transform::root() const { return node()->root()->transform(); }

bool Transform::IsChildOf(const Transform* ancestor) const {
  return ancestor && node()->IsChildOf(ancestor->node());
}

int Transform::GetSiblingIndex() const { return node()->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { node()->SetSiblingIndex(index); }
void Transform::SetAsLastSibling() { node()->SetSiblingIndex(node()->parent() ? node()->parent()->childCount() : 1 << 30); }

void Transform::DetachChildren() {
  for (Node* c : node()->children()) c->SetParent(nullptr, true);
}

}  // namespace engine
