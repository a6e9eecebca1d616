/*
 * Runs the review flow as a coroutine: each SDK operation is awaited before its error code is
 * read, and the first nonzero code is logged, reported and ends the routine.
 */
#include "platform/sdk/GooglePlayReviewUtil.h"

#include "device/ReviewSdk.h"
#include "engine/Log.h"

namespace hostcore {

void GooglePlayReviewUtil::Review(script::LuaFunction cb) {
  // Stored before the routine starts, because Report reads the member and not a copy of its own.
  callback = std::move(cb);
  StartRoutine(ReviewRoutine());
}

void GooglePlayReviewUtil::Report(int code) {
  if (callback) callback.Call(code);
}

engine::Routine GooglePlayReviewUtil::ReviewRoutine() {
  device::ReviewSdk& sdk = device::ReviewSdk::Get();
  auto request = sdk.RequestReviewFlow();
  co_await request;
  if (request->errorCode() != 0) {
    engine::Log::Error("requestFlowOperation error:" + request->errorName());
    Report(request->errorCode());
    co_return;
  }
  auto launch = sdk.LaunchReviewFlow(request->info());
  co_await launch;
  if (launch->errorCode() != 0) {
    engine::Log::Error("launchFlowOperation error:" + launch->errorName());
    Report(launch->errorCode());
    co_return;
  }
  Report(0);
}

}  // namespace hostcore
