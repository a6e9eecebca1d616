/*
 * Hands out review operations that finish with a preset code, kept in a list so that a test can
 * finish held ones itself. Both calls record themselves, then queue the completion unless held.
 * Code and hold are read at call time, so changing them later leaves earlier operations as they
 * were.
 */
#include "device/ReviewSdk.h"

#include "device/SdkRecord.h"
#include "engine/NativeMessages.h"

namespace device {

// The first finish wins. The code and info are set before Complete, so they are in place once the
// operation is done. Successful requests number flows from 1, leaving 0 for a launch recorded
// without info.
void ReviewSdk::Operation::Finish(int code) {
  if (isDone()) return;
  code_ = code;
  if (request_ && code == 0) info_ = std::make_shared<ReviewInfo>(ReviewInfo{++ReviewSdk::Get().flows_});
  Complete();
}

namespace {
// As the service answers: never within the call that asked.
void CompleteNextFrame(const std::shared_ptr<ReviewSdk::Operation>& op, int code) {
  engine::NativeMessages::Post([op, code] { op->Finish(code); });
}
}  // namespace

ReviewSdk& ReviewSdk::Get() {
  static ReviewSdk sdk;
  return sdk;
}

void ReviewSdk::Reset() {
  requestCode_ = launchCode_ = 0;
  hold_ = false;
  flows_ = 0;
  ops_.clear();
}

std::shared_ptr<ReviewSdk::Operation> ReviewSdk::RequestReviewFlow() {
  SdkRecord::Add("review", "RequestReviewFlow");
  auto op = std::make_shared<Operation>();
  op->request_ = true;
  ops_.push_back(op);
  if (!hold_) CompleteNextFrame(op, requestCode_);
  return op;
}

std::shared_ptr<ReviewSdk::Operation> ReviewSdk::LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info) {
  SdkRecord::Add("review", "LaunchReviewFlow", {std::int32_t(info ? info->flowId : 0)});
  auto op = std::make_shared<Operation>();
  ops_.push_back(op);
  if (!hold_) CompleteNextFrame(op, launchCode_);
  return op;
}

std::string ReviewSdk::CodeName(int code) {
  switch (code) {
    case 0: return "NoError";
    case -1: return "ApiNotAvailable";
    case -2: return "PlayStoreNotFound";
    case -3: return "InvalidRequest";
    case -100: return "InternalError";
    default: return "Error" + std::to_string(code);
  }
}

}  // namespace device
