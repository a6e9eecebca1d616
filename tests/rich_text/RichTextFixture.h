#pragma once
// What the rich-text tests share: an engine per test, a 1280x720 screen, a canvas drawn by an
// orthographic camera tagged "UICamera" (one canvas unit is one pixel, the canvas centre at the
// screen centre), an event system, a font over the synthetic face, and a RichText node with its
// rect, size 10 (the face's table comes out exactly), on that font.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SyntheticFace.h"
#include "ui/rich_text/RichText.h"

namespace richtest {

class RichTextTest : public ::testing::Test {
 protected:
  RichTextTest() {
    engine::Screen::SetResolution(1280, 720, true);
    engine::Node* camNode = engine::Node::New("UICamera");
    camNode->SetTag(hostui::RichText::kUiCameraTag);
    camera = camNode->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(360);
    camNode->transform()->SetPosition({0, 0, -10});
    canvasNode = engine::Node::New("Canvas");
    canvas = canvasNode->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(5);
    canvasNode->AddComponent<engine::GraphicRaycaster>();
    engine::Node::New("Events")->AddComponent<engine::EventSystem>();
    font = halltest::MakeSyntheticFont();
    rich = NewRichText("Rich", canvasNode, {400, 200});
  }

  // A RichText of `size` under `parent`, pivot at its centre, on the synthetic font at size 10.
  hostui::RichText* NewRichText(const std::string& name, engine::Node* parent, engine::Vector2 size) {
    engine::Node* n = engine::Node::New(name, parent);
    auto* t = n->AddComponent<hostui::RichText>();
    t->rectTransform()->SetSizeDelta(size);
    t->SetFont(font);
    t->SetFontSize(10);
    return t;
  }

  void Frame() { eng.Step(1.0f / 60); }

  // The glyph quads of every line in order (bars left out).
  static std::vector<const hostui::CharData*> Glyphs(const hostui::RichText& t) {
    std::vector<const hostui::CharData*> out;
    for (const auto& line : t.lines())
      for (const auto& c : line->charDatas)
        if (c.cType == hostui::CharType::Normal) out.push_back(&c);
    return out;
  }
  static std::vector<const hostui::CharData*> Bars(const hostui::RichText& t, hostui::CharType kind) {
    std::vector<const hostui::CharData*> out;
    for (const auto& line : t.lines())
      for (const auto& c : line->charDatas)
        if (c.cType == kind) out.push_back(&c);
    return out;
  }
  // Left and right edges of a quad.
  static float Left(const hostui::CharData& c) { return c.vertices[0].position.x; }
  static float Right(const hostui::CharData& c) { return c.vertices[1].position.x; }

  // The screen point of a point in the rich text's local space.
  engine::Vector2 ScreenOf(const hostui::RichText& t, engine::Vector2 local) const {
    const engine::Vector3 world = t.transform()->TransformPoint({local.x, local.y, 0});
    return engine::RectTransform::WorldToScreenPoint(camera, world);
  }
  void Tap(engine::Vector2 screen) {
    auto* es = engine::EventSystem::current();
    es->InjectPress(screen);
    es->InjectRelease(screen);
  }

  engine::Engine eng;
  engine::Camera* camera = nullptr;
  engine::Node* canvasNode = nullptr;
  engine::Canvas* canvas = nullptr;
  std::shared_ptr<engine::Font> font;
  hostui::RichText* rich = nullptr;
};

}  // namespace richtest
