#pragma once
// Stand-in of the in-app review SDK: a request for a review flow and the launch of a flow,
// each an engine::AsyncOperation completed with an error code (0: no error) and the code's
// name. By default both complete at the start of the next frame with the code set for them (0); held, they wait
// until the test completes them. Calls are recorded (SdkRecord "review"). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"

namespace device {

class ReviewSdk {
 public:
  struct ReviewInfo {
    int flowId = 0;
  };
  class Operation : public engine::AsyncOperation {
   public:
    int errorCode() const { return code_; }
    std::string errorName() const { return ReviewSdk::CodeName(code_); }
    // The information a successful request answered; null for a launch or a failure.
    std::shared_ptr<ReviewInfo> info() const { return info_; }
    void Finish(int code);

   private:
    friend class ReviewSdk;
    int code_ = 0;
    bool request_ = false;
    std::shared_ptr<ReviewInfo> info_;
  };

  static ReviewSdk& Get();
  void Reset();

  std::shared_ptr<Operation> RequestReviewFlow();
  std::shared_ptr<Operation> LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info);

  // ---- the test's side ----
  void SetRequestCode(int code) { requestCode_ = code; }
  void SetLaunchCode(int code) { launchCode_ = code; }
  // Held operations complete only through Finish.
  void SetHold(bool hold) { hold_ = hold; }
  const std::vector<std::shared_ptr<Operation>>& operations() const { return ops_; }

  static std::string CodeName(int code);

 private:
  ReviewSdk() = default;
  int requestCode_ = 0;
  int launchCode_ = 0;
  bool hold_ = false;
  int flows_ = 0;
  std::vector<std::shared_ptr<Operation>> ops_;
};

}  // namespace device
