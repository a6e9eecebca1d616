/*
 * Captures the starting colours of the label and its shadow, then recolours both whenever the
 * toggle reports a change. Start also calls Change once, so the colours fit a toggle that begins
 * on.
 */
#include "ui/ToggleChange.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace hostui {

void ToggleChange::Start() {
  engine::Toggle* toggle = node()->GetComponent<engine::Toggle>();
  engine::Text* label = _text.Get(*this);
  engine::Shadow* shadow = label ? label->node()->GetComponent<engine::Shadow>() : nullptr;
  if (!toggle || !label || !shadow) {
    engine::Log::Error("ToggleTextColor Error No GetComponent ");
    return;
  }
  _toggle = toggle;
  _textShadow = shadow;
  _srcTxtColor = label->color();
  _srcShadowColor = shadow->effectColor();
  engine::Handle<ToggleChange> self(this);
  // The listener holds a handle instead of a bare pointer, so an event arriving after the
  // component is gone gets null and does nothing.
  toggle->onValueChanged.AddListener([self](bool on) {
    if (ToggleChange* c = self.get()) c->Change(on);
  });
  Change(toggle->isOn());
}

void ToggleChange::Change(bool on) {
  engine::Text* label = _text.Get(*this);
  if (!label) return;
  label->SetColor(on ? _dstTxtColor : _srcTxtColor);
  if (engine::Shadow* shadow = _textShadow.get()) shadow->SetEffectColor(on ? _dstShadowColor : _srcShadowColor);
}

}  // namespace hostui
