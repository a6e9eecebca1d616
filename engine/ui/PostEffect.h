#pragma once
// PostEffect: a behaviour on a camera's node that works on the camera's rendered image. At the
// render phase each enabled one, in component order, gets the image (the camera's, or the
// previous effect's output) and an output of the same size and format, cleared to transparent
// black, to draw into; what it leaves in the output goes on to the next, and the last output
// becomes the camera's image. Main thread only.

#include "engine/Behaviour.h"

namespace engine {

class RenderTexture;

class PostEffect : public Behaviour {
 public:
  // `input` must not be written; `output` is the effect's to fill.
  virtual void OnPostEffect(RenderTexture& input, RenderTexture& output) = 0;
};

}  // namespace engine
