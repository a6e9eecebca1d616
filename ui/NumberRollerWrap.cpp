// NumberRoller and its unit records: rolls with 64-bit values, `text`, the editor flags and
// the unit table as a host array of shared records (editing a record edits the table).

#include "engine/ui/Text.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/NumberRoller.h"

namespace hostcore {
namespace {

using hostui::NumberRoller;
using hostui::NumberRoller_UnitConfig;

NumberRoller::UnitList Units(NumberRoller* r) { return r->_useUnitConfig; }
void SetUnits(NumberRoller* r, const NumberRoller::UnitList& units) { r->_useUnitConfig = units; }
engine::Text* BindText(NumberRoller* r) { return r->bindText(); }
void SetBindText(NumberRoller* r, engine::Text* t) { r->SetBindText(t); }
std::string Text(NumberRoller* r) { return r->text(); }
void SetText(NumberRoller* r, const std::string& v) { r->SetText(v); }

}  // namespace

void Tebrix_NumberRollerWrap::Register(script::Binder& b) {
  b.BeginClass<NumberRoller_UnitConfig>("NumberRoller_UnitConfig")
      .Ctor<std::string, float, int>()
      .Field("unitName", &NumberRoller_UnitConfig::unitName)
      .Field("unitBase", &NumberRoller_UnitConfig::unitBase)
      .Field("howmanyUse", &NumberRoller_UnitConfig::howmanyUse);
  b.BeginClass<NumberRoller, engine::Behaviour>("NumberRoller")
      .Method("RollBy", &NumberRoller::RollBy)
      .Method("RollTo", &NumberRoller::RollTo)
      .Method("RollFromTo", &NumberRoller::RollFromTo)
      .Method("GetFinalNum", &NumberRoller::GetFinalNum)
      .Property("text", &Text, &SetText)
      .Property("_bindText", &BindText, &SetBindText)
      .Field("_useSplit", &NumberRoller::_useSplit)
      .Field("_useUnit", &NumberRoller::_useUnit)
      .Property("_useUnitConfig", &Units, &SetUnits);
}

}  // namespace hostcore
