#pragma once
// What the list widget tests share: the UI test engine with the widgets' template fields
// declared, a scroll view with a top-left content, and a log capture.

#include <optional>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/UiFixture.h"
#include "ui/lists/ListFields.h"

namespace gridtest {

class GridTest : public uitest::UiTest {
 protected:
  GridTest() {
    hostui::DeclareListFields();
    log.emplace();
  }

  // A scroll view of `size` with its pivot at the top-left corner (so the content's local and
  // anchored positions agree) and a content of `contentSize` under it.
  template <class View = engine::ScrollView>
  View* NewScrollView(const std::string& name, engine::Vector2 size, engine::Vector2 contentSize = {}) {
    engine::Node* n = engine::Node::New(name, canvasNode);
    auto* rect = n->AddComponent<engine::RectTransform>();
    rect->SetPivot({0, 1});
    rect->SetSizeDelta(size);
    View* view = n->template AddComponent<View>();
    engine::RectTransform* content = NewRect("Content", n);
    content->Set({0, 1}, {0, 1}, {0, 1}, {0, 0}, contentSize);
    view->content.Set(content);
    return view;
  }

  std::optional<halltest::LogCapture> log;
};

}  // namespace gridtest
