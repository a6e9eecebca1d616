#pragma once
// The phone fixture with every SDK stand-in fresh, the crash-report agent class registered,
// the SDK bridges' statics at their start values and Android as the platform.

#include "device/AttributionSdk.h"
#include "device/CloudSdk.h"
#include "device/CrashReportAgent.h"
#include "device/LocationService.h"
#include "device/ReviewSdk.h"
#include "device/SdkRecord.h"
#include "device/SocialSdk.h"
#include "device/SupportSdk.h"
#include "engine/Application.h"
#include "platform/sdk/AIHelpUtil.h"
#include "platform/sdk/BuglyAgent.h"
#include "platform/sdk/FacebookUtil.h"
#include "platform/sdk/FirebaseManager.h"
#include "platform/sdk/FirebaseUtil.h"
#include "tests/platform/PhoneFixture.h"

class SdkFixture : public PhoneFixture {
 protected:
  void SetUp() override {
    PhoneFixture::SetUp();
    device::CloudSdk::Get().Reset();
    device::AttributionSdk::Get().Reset();
    device::SupportSdk::Get().Reset();
    device::SocialSdk::Get().Reset();
    device::ReviewSdk::Get().Reset();
    device::LocationService::Get().Reset();
    device::SdkRecord::Clear();
    device::CrashReportAgent::Install();
    hostcore::FirebaseManager::Reset();
    hostcore::FirebaseUtil::Clear();
    hostcore::AIHelpUtil::Clear();
    hostcore::FacebookUtil::Clear();
    hostcore::BuglyAgent::Reset();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    Step();  // Main's first frame: the bridge takes the activity
    log_->Clear();
  }
  void TearDown() override {
    hostcore::BuglyAgent::Reset();
    device::CrashReportAgent::Uninstall();
    PhoneFixture::TearDown();
  }
  // Lines of any level holding `part`.
  std::vector<std::string> LinesWith(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& l : log_->Lines())
      if (l.text.find(part) != std::string::npos) out.push_back(l.text);
    return out;
  }
  int ActivityCalls(const std::string& method) const { return int(activity->CallsOf(method).size()); }
};
