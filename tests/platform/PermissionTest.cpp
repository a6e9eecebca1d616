// The bridge's permission routine: one request per permission at most, never past a refused
// one, moving on once the user grants it.

#include "PhoneFixture.h"

namespace {

using device::Permissions;
constexpr const char* kStorage = "android.permission.READ_EXTERNAL_STORAGE";
constexpr const char* kPhone = "android.permission.READ_PHONE_STATE";

class PermissionTest : public PhoneFixture {};

TEST_F(PermissionTest, BothGrantedRequestsNothingAndEndsAfterTwoFrameEnds) {
  Step();  // Main's first frame runs Client.Init; the routine waits its first frame end
  EXPECT_EQ(bridge->permissionRoutines(), 1);
  Step();
  EXPECT_EQ(bridge->permissionRoutines(), 0);
  EXPECT_TRUE(Permissions::requests().empty());
  EXPECT_TRUE(bridge->hasActivity());
}

TEST_F(PermissionTest, RefusedStorageBlocksPhoneStateUntilGrantedThenAsksOnce) {
  Permissions::Set(kStorage, Permissions::State::Refused);
  Permissions::Set(kPhone, Permissions::State::Refused);
  Step(5);
  EXPECT_EQ(Permissions::requests(), (std::vector<std::string>{kStorage}));
  EXPECT_EQ(bridge->permissionRoutines(), 1);
  Permissions::Set(kStorage, Permissions::State::Granted);  // in the settings page
  Step(5);
  EXPECT_EQ(Permissions::requests(), (std::vector<std::string>{kStorage, kPhone}));
  EXPECT_EQ(bridge->permissionRoutines(), 1);  // still waiting for the phone state
  Permissions::Set(kPhone, Permissions::State::Granted);
  Step(2);
  EXPECT_EQ(Permissions::requests().size(), 2u);
  EXPECT_EQ(bridge->permissionRoutines(), 0);
}

TEST_F(PermissionTest, ASecondInitStartsAnotherRoutineThatReRequestsNothing) {
  Permissions::Set(kStorage, Permissions::State::GrantedOnRequest);
  Permissions::Set(kPhone, Permissions::State::Refused);
  Step(3);
  EXPECT_EQ(Permissions::requests(), (std::vector<std::string>{kStorage, kPhone}));
  Run("Client.Init()");
  Step(3);
  EXPECT_EQ(bridge->permissionRoutines(), 2);
  EXPECT_EQ(Permissions::requests().size(), 2u);
  EXPECT_EQ(bridge->permissionsAsked(), (std::vector<bool>{true, true}));
}

}  // namespace
