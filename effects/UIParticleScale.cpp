/*
 * Records each particle system's starting scale in Awake, applies the screen ratio in Start, and
 * applies it again from Update when the screen size changes. Apply works from the size stored in
 * LastScreenX and LastScreenY, so those must be set first.
 */
#include "effects/UIParticleScale.h"

#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Reflection.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace hostcore {

void UIParticleScale::Awake() {
  LastScreenX = static_cast<float>(engine::Screen::width());
  LastScreenY = static_cast<float>(engine::Screen::height());
  scaleDatas.clear();
  for (engine::ParticleSystem* ps : node()->GetComponentsInChildren<engine::ParticleSystem>(true))
    scaleDatas.push_back({ps->transform(), ps->transform()->localScale()});
}

void UIParticleScale::Update() {
  const auto w = static_cast<float>(engine::Screen::width());
  const auto h = static_cast<float>(engine::Screen::height());
  if (w == LastScreenX && h == LastScreenY) return;
  LastScreenX = w;
  LastScreenY = h;
  Apply();
}

void UIParticleScale::Apply() {
  if (_designHeight == 0 || LastScreenY == 0) return;
  const float design = _designWidth / _designHeight;
  const float screen = LastScreenX / LastScreenY;
  for (const ScaleData& d : scaleDatas) {
    engine::Transform* t = d.transform.get();
    // A system whose handle no longer yields a transform is skipped.
    if (!t) continue;
    // Scaling from beginScale keeps repeated calls from compounding. With the default design
    // (1.775), a 1024x768 screen (1.333) gives a factor of about 0.75.
    t->SetLocalScale(screen < design ? d.beginScale * (screen / design) : d.beginScale);
  }
}

void UIParticleScale::DeclareFields() {
  engine::Reflection::Declare<UIParticleScale>("UIParticleScale")
      .Field("_designWidth", &UIParticleScale::_designWidth)
      .Field("_designHeight", &UIParticleScale::_designHeight);
}

}  // namespace hostcore
