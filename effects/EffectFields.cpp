/*
 * Runs the field declarations of the effect components, then registers the blur shader under its
 * name.
 */
#include "effects/EffectFields.h"

#include "effects/AnimatorComplete.h"
#include "effects/GaussBlur.h"
#include "effects/GravityEffect.h"
#include "effects/HallCoinEffect.h"
#include "effects/Hall_CoinMotion.h"
#include "effects/UIParticleScale.h"

namespace hostcore {

void DeclareEffectFields() {
  AnimatorComplete::Declare();
  GaussBlur::DeclareFields();
  GravityEffect::DeclareFields();
  UIParticleScale::DeclareFields();
  HallCoinEffect::DeclareFields();
  Hall_CoinMotion::DeclareFields();
  // The lookup keeps a repeated call from registering the shader a second time.
  if (!engine::CpuShaders::Find(BoxBlurShader::kName)) engine::CpuShaders::Register(BoxBlurShader::kName, BoxBlurShader::Make());
}

}  // namespace hostcore
