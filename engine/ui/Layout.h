#pragma once
// Layout interfaces. A LayoutInput reports the minimum, preferred and flexible sizes of its
// rect (negative: no opinion) after being asked to compute them, widths first; a
// LayoutController sets rects (its children's, or its own for a self controller) once the
// inputs are known. A layout runs: widths bottom-up, widths set top-down, then heights the same
// way. Main thread only.

namespace engine {

class LayoutInput {
 public:
  virtual ~LayoutInput() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  // Among a rect's inputs the highest priority with an opinion wins.
  virtual int layoutPriority() const { return 0; }
  // Left out of the enclosing group's layout.
  virtual bool ignoreLayout() const { return false; }
};

class LayoutController {
 public:
  virtual ~LayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // A self controller sizes its own rect (and runs before the node's other controllers).
  virtual bool controlsSelf() const { return false; }
};

}  // namespace engine
