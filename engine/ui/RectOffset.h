#pragma once
// RectOffset: insets of a rect (left, right, top, bottom). Shared by reference where scripts
// change it in place, as a layout group's padding.

#include "engine/Math.h"

namespace engine {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  RectOffset() = default;
  RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  Rect Add(const Rect& r) const {
    return {r.x - float(left), r.y - float(bottom), r.width + float(horizontal()), r.height + float(vertical())};
  }
  Rect Remove(const Rect& r) const {
    return {r.x + float(left), r.y + float(bottom), r.width - float(horizontal()), r.height - float(vertical())};
  }
  friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace engine
