#pragma once
// What the UI tests share: an engine per test, an overlay canvas on a 1280x720 screen, and
// node builders.

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    engine::Screen::SetResolution(1280, 720, true);
    canvasNode = engine::Node::New("Canvas");
    canvas = canvasNode->AddComponent<engine::Canvas>();
  }

  // A node with a RectTransform under `parent` (the canvas when null).
  engine::RectTransform* NewRect(const std::string& name, engine::Node* parent = nullptr) {
    engine::Node* n = engine::Node::New(name, parent ? parent : canvasNode);
    return n->AddComponent<engine::RectTransform>();
  }

  template <class T>
  T* Add(const std::string& name, engine::Node* parent = nullptr) {
    engine::Node* n = engine::Node::New(name, parent ? parent : canvasNode);
    return n->AddComponent<T>();
  }

  void Frame() { eng.Step(1.0f / 60); }

  engine::Engine eng;
  engine::Node* canvasNode = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
