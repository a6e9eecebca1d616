#pragma once
// NumberRoller: shows a whole number (a 64-bit integer held as decimal text) in a UI text,
// grouped ("1,234,567") or shortened with a unit ("123.46M"), and rolls it linearly from one
// value to another over scaled time, one display per frame. Differences, targets and steps are
// computed wide and saturated to 64 bits, so no roll overflows or runs the wrong way; a roll
// time that is not a positive finite number finishes on the next frame. A text that is not a
// decimal 64-bit integer is shown as written and reads as 0 to rolls. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ui/NodeRef.h"

namespace engine {
class Text;
}

namespace hostui {

struct NumberRoller_UnitConfig {
  std::string unitName;
  float unitBase = 1;
  int howmanyUse = 0;  // applies to a number whose text is longer than this
  NumberRoller_UnitConfig() = default;
  NumberRoller_UnitConfig(std::string name, float base, int howmany)
      : unitName(std::move(name)), unitBase(base), howmanyUse(howmany) {}
};

class NumberRoller : public engine::Behaviour {
 public:
  using UnitList = std::vector<std::shared_ptr<NumberRoller_UnitConfig>>;

  NumberRoller();

  engine::ComponentRef<engine::Text> _bindText;
  bool _useSplit = true;
  bool _useUnit = false;
  UnitList _useUnitConfig;

  const std::string& text() const { return _realValue; }
  void SetText(std::string value);

  void RollTo(std::int64_t to, float time);
  void RollBy(std::int64_t deltaNum, float time);
  void RollFromTo(std::int64_t from, std::int64_t to, float time);
  std::int64_t GetFinalNum() const;

  // `_bindText`, or the node's own UI text (kept from then on) when it is unset.
  engine::Text* bindText();
  void SetBindText(engine::Text* t) { _bindText.Set(t); }
  bool rolling() const { return _beginRoll; }
  float progress() const { return _t; }

  // The display forms, for any caller: "N0" grouping with "," and "0.00" with ".".
  static std::string GroupThousands(std::int64_t n);
  static std::string TwoDecimals(float v);
  // A decimal 64-bit integer with optional surrounding blanks and sign; false otherwise.
  static bool ParseInt64(std::string_view text, std::int64_t& out);

 protected:
  void Update() override;

 private:
  std::string Display(const std::string& value, bool parsed, std::int64_t n) const;
  std::int64_t Shown() const;
  void Begin(std::int64_t from, std::int64_t to, float time);

  float _rollSpeed = 0;
  float _t = 0;
  std::int64_t _baseNum = 0;
  std::int64_t _deltaNum = 0;
  std::int64_t _toNum = 0;
  bool _beginRoll = false;
  std::string _realValue = "0";
};

}  // namespace hostui
