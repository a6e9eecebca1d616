#pragma once
// The engine kernel's script surface: the root module `Engine` with its classes, and the value
// types. Main thread only; runs once per state, after the state is created.

namespace script {

class Binder;
class LuaState;

void BindEngine(LuaState& state);
// Inside BindEngine, with the module Engine open: the UI core's classes and nested modules.
void BindEngineUiCore(Binder& b);

// One per <Class>Wrap.cpp, in the order BindEngine calls them (bases first).
// The collision world (EnginePhysicsWrap.cpp).
void RegisterEngineCollider(Binder& b);
void RegisterEngineSphereCollider(Binder& b);
void RegisterEngineBoxCollider(Binder& b);
void RegisterEngineCapsuleCollider(Binder& b);
void RegisterEngineRigidBody(Binder& b);
void RegisterEngineCollider2D(Binder& b);
void RegisterEngineBoxCollider2D(Binder& b);
void RegisterEngineCircleCollider2D(Binder& b);
void RegisterEngineRigidBody2D(Binder& b);
void RegisterEnginePhysics(Binder& b);
void RegisterEnginePhysics2D(Binder& b);
void RegisterEngineRaycastHit(Binder& b);
void RegisterEngineRaycastHit2D(Binder& b);
void RegisterEngineCollision(Binder& b);
void RegisterEngineCollision2D(Binder& b);
void RegisterEngineQueryTriggerInteraction(Binder& b);
void RegisterEnginePhysicsRaycaster(Binder& b);
void RegisterEnginePhysics2DRaycaster(Binder& b);
void RegisterEngineObject(Binder& b);
void RegisterEngineComponent(Binder& b);
void RegisterEngineBehaviour(Binder& b);
void RegisterEngineNode(Binder& b);
void RegisterEngineTransform(Binder& b);
void RegisterEngineTime(Binder& b);
void RegisterEngineApplication(Binder& b);
void RegisterEngineInput(Binder& b);
void RegisterEngineScreen(Binder& b);
void RegisterEngineLog(Binder& b);
void RegisterEnginePrefs(Binder& b);
void RegisterEngineAsyncOperation(Binder& b);
void RegisterEngineEnumerator(Binder& b);

// The UI core (engine/ui): the engine module's classes and enums, then the rect transform's
// module, then the UI module's, in registration order.
void RegisterEngineTexture(Binder& b);
void RegisterEngineTexture2D(Binder& b);
void RegisterEngineRenderTexture(Binder& b);
void RegisterEngineSprite(Binder& b);
void RegisterEngineMaterial(Binder& b);
void RegisterEngineRectTransform(Binder& b);
void RegisterEngineRectOffset(Binder& b);
void RegisterEngineCanvas(Binder& b);
void RegisterEngineRenderMode(Binder& b);
void RegisterEngineCanvasGroup(Binder& b);
void RegisterEngineSortingLayer(Binder& b);
void RegisterEngineCamera(Binder& b);
void RegisterEngineRay(Binder& b);
void RegisterEngineRenderer(Binder& b);
void RegisterEngineMesh(Binder& b);  // meshes (EngineMeshWrap.cpp)
void RegisterEngineMeshFilter(Binder& b);
void RegisterEngineSkinnedRenderer(Binder& b);
void RegisterEngineTextAnchor(Binder& b);
void RegisterEngineRectTransformAxis(Binder& b);  // in Engine.RectTransform
void RegisterEngineRectTransformEdge(Binder& b);
void RegisterEngineUiComponent(Binder& b);  // in Engine.UI
void RegisterEngineUiGraphic(Binder& b);
void RegisterEngineUiMaskedGraphic(Binder& b);
void RegisterEngineUiImage(Binder& b);
void RegisterEngineUiRawImage(Binder& b);
void RegisterEngineUiMeshEffect(Binder& b);
void RegisterEngineUiShadow(Binder& b);
void RegisterEngineUiOutline(Binder& b);
void RegisterEngineUiMask(Binder& b);
void RegisterEngineUiLayoutGroup(Binder& b);
void RegisterEngineUiHorizontalLayoutGroup(Binder& b);
void RegisterEngineUiVerticalLayoutGroup(Binder& b);
void RegisterEngineUiGridLayoutGroup(Binder& b);
void RegisterEngineUiLayoutElement(Binder& b);
void RegisterEngineUiSizeFitter(Binder& b);
void RegisterEngineUiLayoutHelper(Binder& b);
void RegisterEngineUiCanvasScaler(Binder& b);
void RegisterEngineUiSizeFitterFit(Binder& b);  // in Engine.UI.SizeFitter
void RegisterEngineRandom(Binder& b);
void RegisterEngineCurveKey(Binder& b);
void RegisterEngineAnimationCurve(Binder& b);
// Colour gradients (EngineGradientWrap.cpp).
void RegisterEngineGradientColorKey(Binder& b);
void RegisterEngineGradientAlphaKey(Binder& b);
void RegisterEngineGradientMode(Binder& b);
void RegisterEngineGradient(Binder& b);
// The effects layer: animators, particle systems (with their two modules), line renderers.
void RegisterEngineAnimator(Binder& b);
void RegisterEngineAnimatorController(Binder& b);
void RegisterEngineAnimationClip(Binder& b);
void RegisterEngineAnimatorStateInfo(Binder& b);
void RegisterEngineParticleSystem(Binder& b);
void RegisterEngineParticleRenderer(Binder& b);
void RegisterEngineLineRenderer(Binder& b);
void RegisterEngineParticleSystemMainModule(Binder& b);
void RegisterEngineParticleSystemEmissionModule(Binder& b);
// Bundles and what they hold, and the audio player.
void RegisterEngineAssetBundle(Binder& b);
void RegisterEngineTextAsset(Binder& b);
void RegisterEngineAudioClip(Binder& b);
void RegisterEngineAudioSource(Binder& b);
// The text layer: fonts and the text enums (the anchor is the layout's).
void RegisterEngineFont(Binder& b);
void RegisterEngineFontStyle(Binder& b);
void RegisterEngineHorizontalWrapMode(Binder& b);
void RegisterEngineVerticalWrapMode(Binder& b);
// Engine.Web (EngineWebWrap.cpp), registered by the host's registry in its own module.
void RegisterEngineDownloadHandler(Binder& b);
void RegisterEngineDownloadHandlerBuffer(Binder& b);
void RegisterEngineScriptedDownloadHandler(Binder& b);
void RegisterEngineCertificateHandler(Binder& b);
void RegisterEngineWebRequest(Binder& b);
void RegisterEngineWebForm(Binder& b);
void RegisterEngineBundleDownload(Binder& b);
// The UI module's classes, in Engine.UI.
void RegisterEngineUiText(Binder& b);
// The list scroller's module class, in Scroller.Lists.
void RegisterScrollerListsListScroller(Binder& b);
// The text-mesh module's classes, in TextMesh.
void RegisterTextMeshMeshText(Binder& b);
void RegisterTextMeshMeshTextInfo(Binder& b);

// Engine.UI's controls and the canvas raycaster.
void RegisterEngineSelectable(Binder& b);
void RegisterEngineButton(Binder& b);
void RegisterEngineToggle(Binder& b);
void RegisterEngineToggleGroup(Binder& b);
void RegisterEngineSlider(Binder& b);
void RegisterEngineScrollbar(Binder& b);
void RegisterEngineScrollView(Binder& b);
void RegisterEngineInputField(Binder& b);
void RegisterEngineDropdown(Binder& b);
void RegisterEngineGraphicRaycaster(Binder& b);
// Engine.UI.Dropdown's Option; Lang.Collections.Generic's list of them.
void RegisterEngineDropdownOption(Binder& b);
void RegisterDropdownOptionList(Binder& b);

// Engine.EventSystem, in its module's order.
void RegisterEngineEventSystem(Binder& b);
void RegisterEngineRaycaster(Binder& b);
void RegisterEngineRaycastResult(Binder& b);
void RegisterEngineEventData(Binder& b);
void RegisterEnginePointerData(Binder& b);
void RegisterEnginePointerButton(Binder& b);
void RegisterEngineEventDelivery(Binder& b);

}  // namespace script
