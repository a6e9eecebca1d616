#pragma once
// Where content sits in a rect: upper, middle and lower rows of left, centre and right
// (texts and layout groups' child alignment).

namespace engine {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

}  // namespace engine
