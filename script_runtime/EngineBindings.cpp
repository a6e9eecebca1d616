/*
 * Builds the engine's script surface by running one registration function after another on a
 * single Binder. BindEngine opens the Engine module, registers the base classes, hands the open
 * module to BindEngineUiCore for the UI part, then adds curves, gradients, effects, assets and
 * physics before it closes the modules and calls Finish. The binder carries the open modules from
 * call to call, so where a class lands depends on which BeginModule calls are still open. Order
 * matters twice over: a base class comes before its derived classes, and each BeginModule needs
 * its EndModule.
 */
#include "script_runtime/EngineBindings.h"

#include "script_runtime/Binder.h"

namespace script {

// The UI core's classes as the binding registry orders them (the module Engine is open).
void BindEngineUiCore(Binder& b) {
  // The loop calls the pointers in list order, so a new entry goes after its base class. Their
  // common signature is what lets auto* deduce one type for the list.
  for (auto* reg : {&RegisterEngineTexture, &RegisterEngineTexture2D, &RegisterEngineRenderTexture,
                    &RegisterEngineSprite, &RegisterEngineMaterial, &RegisterEngineFont, &RegisterEngineRectTransform,
                    &RegisterEngineRectOffset, &RegisterEngineCanvas, &RegisterEngineRenderMode,
                    &RegisterEngineCanvasGroup, &RegisterEngineSortingLayer, &RegisterEngineCamera, &RegisterEngineRay,
                    &RegisterEngineRenderer, &RegisterEngineMesh, &RegisterEngineMeshFilter,
                    &RegisterEngineSkinnedRenderer, &RegisterEngineTextAnchor, &RegisterEngineFontStyle,
                    &RegisterEngineHorizontalWrapMode, &RegisterEngineVerticalWrapMode})
    reg(b);
  // Shares its name with the class registered above, so the two enums are reached through
  // Engine.RectTransform.
  b.BeginModule("RectTransform");
  RegisterEngineRectTransformAxis(b);
  RegisterEngineRectTransformEdge(b);
  b.EndModule();
  b.BeginModule("UI");
  for (auto* reg : {&RegisterEngineUiComponent, &RegisterEngineUiGraphic, &RegisterEngineUiMaskedGraphic,
                    &RegisterEngineUiImage, &RegisterEngineUiRawImage, &RegisterEngineUiText, &RegisterEngineUiMeshEffect,
                    &RegisterEngineUiShadow, &RegisterEngineUiOutline, &RegisterEngineUiMask,
                    &RegisterEngineUiLayoutGroup, &RegisterEngineUiHorizontalLayoutGroup,
                    &RegisterEngineUiVerticalLayoutGroup, &RegisterEngineUiGridLayoutGroup,
                    &RegisterEngineUiLayoutElement, &RegisterEngineUiSizeFitter, &RegisterEngineUiLayoutHelper,
                    &RegisterEngineUiCanvasScaler})
    reg(b);
  b.BeginModule("SizeFitter");
  RegisterEngineUiSizeFitterFit(b);
  b.EndModule();
  // Closes UI and leaves Engine open, because BindEngine goes on registering into it.
  b.EndModule();
}

void BindEngine(LuaState& state) {
  Binder b(state);
  b.BeginModule("");
  b.BeginModule("Engine");
  RegisterEngineObject(b);
  RegisterEngineComponent(b);
  RegisterEngineBehaviour(b);
  RegisterEngineTransform(b);
  RegisterEngineNode(b);
  RegisterEngineTime(b);
  RegisterEngineApplication(b);
  RegisterEngineInput(b);
  RegisterEngineScreen(b);
  RegisterEngineLog(b);
  RegisterEnginePrefs(b);
  RegisterEngineAsyncOperation(b);
  RegisterEngineEnumerator(b);
  BindEngineUiCore(b);
  RegisterEngineRandom(b);
  // CurveKey goes ahead of AnimationCurve, whose methods take and return keys.
  RegisterEngineCurveKey(b);
  RegisterEngineAnimationCurve(b);
  RegisterEngineGradientColorKey(b);
  RegisterEngineGradientAlphaKey(b);
  RegisterEngineGradientMode(b);
  RegisterEngineGradient(b);
  for (auto* reg : {&RegisterEngineAnimator, &RegisterEngineAnimatorController, &RegisterEngineAnimationClip,
                    &RegisterEngineAnimatorStateInfo, &RegisterEngineParticleSystem, &RegisterEngineParticleRenderer,
                    &RegisterEngineLineRenderer, &RegisterEngineAssetBundle, &RegisterEngineTextAsset,
                    &RegisterEngineAudioClip, &RegisterEngineAudioSource})
    reg(b);
  b.BeginModule("ParticleSystem");
  RegisterEngineParticleSystemMainModule(b);
  RegisterEngineParticleSystemEmissionModule(b);
  b.EndModule();
  RegisterEngineCollider(b);
  RegisterEngineSphereCollider(b);
  RegisterEngineBoxCollider(b);
  RegisterEngineCapsuleCollider(b);
  RegisterEngineRigidBody(b);
  RegisterEngineCollider2D(b);
  RegisterEngineBoxCollider2D(b);
  RegisterEngineCircleCollider2D(b);
  RegisterEngineRigidBody2D(b);
  RegisterEnginePhysics(b);
  RegisterEnginePhysics2D(b);
  RegisterEngineRaycastHit(b);
  RegisterEngineRaycastHit2D(b);
  RegisterEngineCollision(b);
  RegisterEngineCollision2D(b);
  RegisterEngineQueryTriggerInteraction(b);
  b.EndModule();
  b.EndModule();
  // Runs after both modules are closed, once the whole class set is declared.
  b.Finish();
}

}  // namespace script
