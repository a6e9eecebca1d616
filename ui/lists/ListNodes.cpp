/*
 * Small helpers for interpolation, node copying, rect look-up and log text, none of which keeps
 * state between calls.
 */
#include "ui/lists/ListNodes.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTemplate.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace hostui {

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// The copy is placed while it has no parent and only then attached; the true flag keeps that world
// placement, so the order matters. A null parent leaves it at the top level.
engine::Node* CloneKeepingWorld(const engine::Node& original, engine::Node* parent) {
  engine::Node* copy = engine::Instantiate(&original, nullptr);
  if (!copy) return nullptr;
  const engine::Transform* from = original.transform();
  copy->transform()->SetPosition(from->position());
  copy->transform()->SetRotation(from->rotation());
  if (parent) copy->SetParent(parent, true);
  return copy;
}

engine::RectTransform* RectOf(engine::Node* node) {
  return node ? dynamic_cast<engine::RectTransform*>(node->transform()) : nullptr;
}

std::string NumberText(float value) {
  // The shortest form of a float fits easily in 32 characters, so the error code is not checked.
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}

void LogRefusal(std::string_view kind, const engine::Node* node, std::string_view why) {
  std::string line(kind);
  line += " on ";
  line += node ? node->name() : std::string("?");
  line += ": ";
  line += why;
  engine::Log::Warning(line);
}

}  // namespace hostui
