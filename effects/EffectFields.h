#pragma once
// Declares the effect components that node templates name (AnimatorComplete, GaussBlur,
// GravityEffect, UIParticleScale, HallCoinEffect, Hall_CoinMotion) and registers the box-blur
// CPU shader. Idempotent. Main thread only.

namespace hostcore {

void DeclareEffectFields();

}  // namespace hostcore
