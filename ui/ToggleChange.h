#pragma once
// ToggleChange: while the toggle on its node is on, its label and the label's shadow take the
// on colours; off, the colours they had at start. Missing parts are logged at start and the
// component stays idle. Main thread only.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/ui/NodeRef.h"

namespace engine {
class Shadow;
class Text;
class Toggle;
}  // namespace engine

namespace hostui {

class ToggleChange : public engine::Behaviour {
 public:
  engine::ComponentRef<engine::Text> _text;
  engine::Color _dstTxtColor = engine::Color::white();
  engine::Color _dstShadowColor = engine::Color::black();

  void Change(bool on);

 protected:
  void Start() override;

 private:
  engine::Color _srcTxtColor, _srcShadowColor;
  engine::Handle<engine::Shadow> _textShadow;
  engine::Handle<engine::Toggle> _toggle;
};

}  // namespace hostui
