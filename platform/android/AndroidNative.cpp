#include "platform/android/AndroidNative.h"

#include <mutex>

#include "device/DevicePlugins.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Reflection.h"

namespace hostcore {

namespace {

using device::JavaValue;

void SetLabel(engine::Component* label, const std::string& text) {
  if (!label || label->isDestroyed()) return;
  const engine::Reflection::Type* type = engine::Reflection::TypeOf(*label);
  const engine::Reflection::Field* field = type ? type->FindField("text") : nullptr;
  if (!field) {
    engine::Log::Warning("AndroidNative: the label on '" + label->node()->name() + "' has no text");
    return;
  }
  field->set(*label, engine::Json(text), {});
}

void DeclareFields() {
  engine::Reflection::Declare<AndroidNative>("AndroidNative")
      .Field("_slider", &AndroidNative::_slider)
      .Field("_butterryLevel", &AndroidNative::_butterryLevel)
      .Field("_signalStrength", &AndroidNative::_signalStrength);
}

}  // namespace

AndroidNative::AndroidNative() {
  static std::once_flag declared;
  std::call_once(declared, DeclareFields);
}

int AndroidNative::CallStatic(const std::string& className, const std::string& methodName,
                              const std::vector<JavaValue>& args) {
  // Scripts name the class: only the plug-ins are theirs to reach.
  if (className != device::DevicePlugins::kBatteryClass && className != device::DevicePlugins::kSignalClass) {
    engine::Log::Warning("AndroidNative.CallStatic: class '" + className + "' is not a plug-in; refused");
    return -1;
  }
  try {
    std::shared_ptr<device::JavaClass> cls = device::JavaClass::Find(className);
    cls->New();
    return cls->CallStatic(methodName, args, JavaValue::Kind::Int).AsInt();
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
    return -1;
  }
}

int AndroidNative::BatteryState() { return CallStatic(device::DevicePlugins::kBatteryClass, "BatteryState"); }
int AndroidNative::BatteryLevel() { return CallStatic(device::DevicePlugins::kBatteryClass, "BatteryLevel"); }
int AndroidNative::GetWIFISignalStrength() {
  return CallStatic(device::DevicePlugins::kSignalClass, "GetWIFISignalStrength");
}
int AndroidNative::GetTeleSignalStrength() {
  return CallStatic(device::DevicePlugins::kSignalClass, "GetTeleSignalStrength");
}

int AndroidNative::SignalBars(int v) {
  // The gaps between the bands (-85, -95, -105, -115) take the upper band.
  if (v >= 0 || v == -1) return -1;
  if (v >= -85) return 5;
  if (v >= -95) return 4;
  if (v >= -105) return 3;
  if (v >= -115) return 2;
  if (v >= -139) return 1;
  return -1;
}

int AndroidNative::GetSignalLevel(int value) const { return SignalBars(value); }

void AndroidNative::Start() { InvokeRepeating([this] { UpdatePanel(); }, 1.0f, 10.0f); }

void AndroidNative::UpdatePanel() {
  SetLabel(_butterryLevel.Get(*this), "电量级别：" + std::to_string(BatteryState()) + "电量：" +
                                          std::to_string(BatteryLevel()));
  const int level = BatteryLevel();
  if (engine::Slider* slider = _slider.Get(*this); slider && !slider->isDestroyed())
    slider->SetValue(float(level) / 100.0f);
  engine::Component* signal = _signalStrength.Get(*this);
  switch (engine::Application::internetReachability()) {
    case engine::NetworkReachability::NotReachable:
      SetLabel(signal, "没有任何可用的网络！");
      break;
    case engine::NetworkReachability::ViaLocalArea: {
      const std::string w = std::to_string(GetWIFISignalStrength());
      SetLabel(signal, "wifi：" + w + "格子数： " + w);
      break;
    }
    case engine::NetworkReachability::ViaCarrier: {
      const int c = GetTeleSignalStrength();
      SetLabel(signal, "信号：" + std::to_string(c) + "格子数： " + std::to_string(SignalBars(c)));
      break;
    }
  }
}

}  // namespace hostcore
