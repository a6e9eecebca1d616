#pragma once
// Node work the list widgets share. Main thread only.

#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace hostui {

// a + (b − a) × t with t clamped to [0, 1].
float Lerp(float a, float b, float t);

// A copy of `original` under `parent` that keeps the original's world placement.
engine::Node* CloneKeepingWorld(const engine::Node& original, engine::Node* parent);

engine::RectTransform* RectOf(engine::Node* node);

// `value` as the engine log writes numbers: the shortest text that reads back the same.
std::string NumberText(float value);

// A refusal, one warning line: "<Kind> on <node>: <why>".
void LogRefusal(std::string_view kind, const engine::Node* node, std::string_view why);

}  // namespace hostui
