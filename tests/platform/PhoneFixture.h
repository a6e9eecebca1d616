#pragma once
// The bindings fixture with the phone stand-in installed: a host activity offered by the
// player class, every permission granted, the bridge on the "Main" node, and a script log
// `got` that slot handlers append to.

#include <memory>
#include <string>

#include "device/DevicePlugins.h"
#include "device/HostActivity.h"
#include "device/Java.h"
#include "device/Permissions.h"
#include "device/SharePlugin.h"
#include "platform/android/AndroidSDKManager.h"
#include "tests/bindings/BindingsFixture.h"

class PhoneFixture : public BindingsFixture {
 protected:
  void SetUp() override {
    BindingsFixture::SetUp();
    device::Permissions::Reset();
    device::SharePlugin::Reset();
    device::HostActivity::Install(activity);
    device::DevicePlugins::Install();
    bridge = main_->AddComponent<hostcore::AndroidSDKManager>();
    Run("got = {} function add(s) got[#got + 1] = tostring(s) end");
  }
  void TearDown() override {
    BindingsFixture::TearDown();
    device::JavaClass::UnregisterAll();
    device::HostActivity::Install(nullptr);
    device::Permissions::Reset();
    device::SharePlugin::Reset();
  }
  // The script log joined with "|".
  std::string Got() { return Eval<std::string>("table.concat(got, '|')"); }

  std::shared_ptr<device::HostActivity> activity = std::make_shared<device::HostActivity>();
  hostcore::AndroidSDKManager* bridge = nullptr;
};
