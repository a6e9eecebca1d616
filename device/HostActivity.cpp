/*
 * Models the Java activity that the player class exposes as currentActivity. The methods of one
 * signature table share a single body, Run, which records the call, then throws or returns the
 * method's set result and may send a message back to a bridge node. A method's index in that table
 * ties its slot of settings to its records. Settings, records and worker threads are guarded by
 * mutex_, which is let go before a message is delivered.
 */
#include "device/HostActivity.h"

#include <utility>

#include "engine/NativeMessages.h"

namespace device {

using K = JavaValue::Kind;

namespace {

std::shared_ptr<HostActivity>& CurrentSlot() {
  static std::shared_ptr<HostActivity> current;
  return current;
}

// The package manager's road: getInstalledPackages(0) answers a list of package infos.
std::shared_ptr<JavaObject> PackageList(const std::vector<std::string>& names) {
  // The list is a snapshot: its closures own the infos, so a later SetInstalledPackages changes
  // what the next query returns, not a list already handed out.
  auto list = std::make_shared<JavaObject>("java.util.List");
  std::vector<std::shared_ptr<JavaObject>> infos;
  for (const std::string& n : names) {
    auto info = std::make_shared<JavaObject>("android.content.pm.PackageInfo");
    info->members().SetField("packageName", K::String, JavaValue(n));
    infos.push_back(std::move(info));
  }
  list->members().Declare("size", {}, K::Int, [n = infos.size()](const JavaArgs&) { return JavaValue(std::int32_t(n)); });
  list->members().Declare("get", {K::Int}, K::Object, [infos](const JavaArgs& a) {
    const std::int32_t i = a[0].AsInt();
    // With two packages, indexes 0 and 1 answer and -1 or 2 throws. The sign is tested first
    // because the cast would turn -1 into a huge number.
    if (i < 0 || std::size_t(i) >= infos.size())
      throw JavaException("java.lang.IndexOutOfBoundsException: Index: " + std::to_string(i));
    return JavaValue(infos[std::size_t(i)]);
  });
  return list;
}

}  // namespace

// A row's position is the method's identity in slots_ and records_. Names must be unique, since
// IndexOf stops at the first match; lauchApp and launchApp are separate rows with separate
// settings.
const std::vector<HostActivity::Signature>& HostActivity::Methods() {
  static const std::vector<Signature> kMethods = {
      {"getDeviceId", {}, K::String}, {"getUUID", {}, K::String}, {"getSDCardPath", {}, K::String},
      {"getDeviceInfo", {}, K::String}, {"getMACAddress", {}, K::String}, {"GetNetworkType", {}, K::String},
      {"getDeviceLanguage", {}, K::String}, {"getAbsolutePath", {}, K::String}, {"getGAID", {}, K::String},
      {"getAndroidSDKInt", {}, K::Int}, {"genVelorID", {}, K::String}, {"getBrowserParams", {}, K::String},
      {"checkHasInstallAPK", {K::String}, K::Int}, {"lauchApp", {K::String, K::String}, K::None},
      {"launchApp", {K::String, K::String}, K::None}, {"installAPK", {K::String}, K::None},
      {"copyTextToClipboard", {K::String}, K::None}, {"showToast", {K::String}, K::None},
      {"openPhotoAlbum", {}, K::None}, {"saveToPhotoAlbum", {K::Bytes}, K::Bool},
      {"gotoAPPStore", {K::String}, K::None}, {"clearBrowserParams", {}, K::None},
      {"requestGooglePlayPay", {K::String, K::String}, K::None}, {"requestGooglePlayQuery", {K::String}, K::None},
      {"requestGooglePlayConsume", {K::String}, K::None}, {"requestGoogleSignIn", {}, K::None},
      {"requestGoogleSignOut", {}, K::None}, {"requestGoogleReviewManager", {}, K::None},
      {"reqFirebaseToken", {}, K::None}, {"subscribeFirebaseTopic", {K::String}, K::None},
      {"unsubscribeFirebaseTopic", {K::String}, K::None}, {"oppoSdkInit", {}, K::None},
      {"oppoDoLogin", {}, K::None}, {"oppoDoPay", {K::String}, K::None},
      {"checkNotificationPermission", {}, K::Bool}, {"checkPhoneStatePermission", {}, K::Bool},
      {"checkStoragePermission", {}, K::Bool}, {"shouldShowNotificationPermissionRationale", {}, K::Bool},
      {"shouldShowPhoneStatePermissionRationale", {}, K::Bool}, {"shouldShowStoragePermissionRationale", {}, K::Bool},
      {"shouldShowPermissionRationaleWithPermission", {K::String}, K::Bool},
      {"requestNotificationPermissionOnly", {}, K::None}, {"requestPhoneStatePermissionOnly", {}, K::None},
      {"requestStoragePermissionOnly", {}, K::None}, {"openNotificationSettings", {}, K::None},
      {"openAppDetailsSettings", {}, K::None}, {"SetFloatActionButtonState", {K::Int}, K::None},
      {"SetFloatBtnState", {K::StringArray}, K::None}, {"redrawView", {}, K::None},
  };
  return kMethods;
}

namespace {

// A method's place in Methods(); Methods().size() for any other name.
std::size_t IndexOf(std::string_view method) {
  const auto& methods = HostActivity::Methods();
  for (std::size_t i = 0; i < methods.size(); ++i)
    if (methods[i].name == method) return i;
  // This index lies past the last slot and equals no recorded method, so SlotOf turns it into null
  // and CallsOf finds nothing.
  return methods.size();
}

}  // namespace

// slots_ gets one entry per table row before the methods are declared, because Run indexes it
// without a check.
HostActivity::HostActivity() : JavaObject("com.hall.player.HostActivity"), slots_(Methods().size()) {
  for (std::size_t i = 0; i < Methods().size(); ++i) Declare(i);
  // Declared apart from the table, so it has no slot to set and its calls are not recorded. The
  // package manager holds a bare `this` and can be queried only while the activity lives.
  members().Declare("getPackageManager", {}, K::Object, [this](const JavaArgs&) {
    auto pm = std::make_shared<JavaObject>("android.content.pm.PackageManager");
    pm->members().Declare("getInstalledPackages", {K::Int}, K::Object, [this](const JavaArgs&) {
      std::lock_guard lock(mutex_);
      return JavaValue(PackageList(packages_));
    });
    return JavaValue(std::move(pm));
  });
  // Defaults of the stand-in: facts a phone would answer, and the album's answer.
  SlotOf("getDeviceId")->result = JavaValue("stand-in-device");
  SlotOf("getUUID")->result = JavaValue("00000000-0000-4000-8000-000000000000");
  SlotOf("GetNetworkType")->result = JavaValue("WIFI");
  SlotOf("getDeviceLanguage")->result = JavaValue("zh");
  SlotOf("getAndroidSDKInt")->result = JavaValue(std::int32_t{30});
  SlotOf("saveToPhotoAlbum")->result = JavaValue(true);
  SlotOf("openPhotoAlbum")->answer = Answer{"GetImagePath", std::string("/sdcard/DCIM/Camera/stand-in.jpg")};
  SlotOf("requestGoogleReviewManager")->answer = Answer{"OnGoogleReviewsResponse", std::string("success")};
  SlotOf("reqFirebaseToken")->answer =
      Answer{"OnFirebaseTokenRsp", std::string("{\"token\":\"stand-in-push-token-0123456789abcdef0123456789abcdef\"}")};
}

// Destroying a std::thread that is still joinable ends the process, so threads started by Deliver
// are joined here. Finished ones also stay in workers_ until this point.
HostActivity::~HostActivity() {
  for (std::thread& t : workers_)
    if (t.joinable()) t.join();
}

std::shared_ptr<HostActivity> HostActivity::Current() { return CurrentSlot(); }

// Null clears the current activity and unregisters the player class. Otherwise a fresh class is
// registered, and both its field and the slot share ownership of the activity.
void HostActivity::Install(std::shared_ptr<HostActivity> activity) {
  CurrentSlot() = activity;
  if (!activity) {
    JavaClass::Unregister(kPlayerClass);
    return;
  }
  auto player = std::make_shared<JavaClass>(std::string(kPlayerClass));
  player->statics().SetField("currentActivity", K::Object, JavaValue(std::shared_ptr<JavaObject>(activity)));
  JavaClass::Register(std::move(player));
}

// The pointer leads into slots_, so callers outside the constructor hold mutex_ for as long as
// they use it.
HostActivity::Slot* HostActivity::SlotOf(const std::string& method) {
  const std::size_t i = IndexOf(method);
  return i < slots_.size() ? &slots_[i] : nullptr;
}

void HostActivity::Declare(std::size_t method) {
  const Signature& s = Methods()[method];
  members().Declare(s.name, s.params, s.result, [this, method](const JavaArgs& args) { return Run(method, args); });
}

// The order matters: a call that throws is still recorded and can still change the clipboard, but
// sends no answer.
JavaValue HostActivity::Run(std::size_t method, const JavaArgs& args) {
  static const std::size_t kClipboard = IndexOf("copyTextToClipboard");
  std::unique_lock lock(mutex_);
  // Folds a run of equal calls into one record with a count. A, A, B, A is kept as A twice, B
  // once, A once; calls() unfolds it to the same four calls in order.
  if (!records_.empty() && records_.back().method == method && records_.back().args == args) ++records_.back().times;
  else records_.push_back(Record{method, 1, args});
  // An argument that is not a string, such as a Java null, empties the clipboard.
  if (method == kClipboard) clipboard_ = args[0].kind() == K::String ? args[0].AsString() : "";
  const Slot& slot = slots_[method];
  if (slot.throws) throw JavaException(*slot.throws);
  // Copied while the lock is held: AnswerCall gives the lock up, and from then on another thread
  // may change the slot.
  JavaValue result = slot.result;
  if (slot.answer) [[unlikely]] AnswerCall(std::move(lock), *slot.answer);
  return result;
}

// Out of the common road: most calls only answer a value.
void HostActivity::AnswerCall(std::unique_lock<std::mutex> lock, const Answer& held) {
  // `held` refers into the slot, so it and the node name are copied before unlocking. The unlock
  // itself must precede Deliver, which locks mutex_ again for a worker answer and would otherwise
  // deadlock.
  const Answer answer = held;
  const std::string node = bridgeNode_;
  lock.unlock();
  Deliver(answer, node);
}

// Takes one of three roads: a worker thread, where `frames` is ignored; at once on the calling
// thread when `frames` is zero or less; or a countdown over delivery phases. Must be called
// without mutex_ held.
void HostActivity::Deliver(const Answer& a, const std::string& node) {
  if (a.fromWorker) {
    std::lock_guard lock(mutex_);
    // The thread owns copies of the answer and node and does not touch the activity; the lock is
    // there for workers_.
    workers_.emplace_back([a, node] { engine::NativeMessages::Send(node, a.message, a.text); });
    return;
  }
  if (a.frames <= 0) {
    engine::NativeMessages::Send(node, a.message, a.text);
    return;
  }
  // Each delivery phase takes one frame off; the message goes out in the last.
  struct Countdown {
    static void Post(Answer a, std::string node) {
      // With frames = 3 the first run leaves 2 and posts again, the second leaves 1 and posts
      // again, and the third reaches 0 and sends. `mutable` lets the lambda count down its own
      // copy.
      engine::NativeMessages::Post([a = std::move(a), node = std::move(node)]() mutable {
        if (--a.frames <= 0) engine::NativeMessages::Send(node, a.message, a.text);
        else Post(std::move(a), std::move(node));
      });
    }
  };
  Countdown::Post(a, node);
}

void HostActivity::Send(const Answer& message, const std::string& node) {
  std::string target = node;
  // An empty node name means the bridge node set at this moment. The inner scope ends the lock
  // before Deliver may take it again.
  if (target.empty()) {
    std::lock_guard lock(mutex_);
    target = bridgeNode_;
  }
  Deliver(message, target);
}

// Settings for a name outside Methods() have nothing to act on and are dropped.
void HostActivity::SetResult(const std::string& method, JavaValue value) {
  std::lock_guard lock(mutex_);
  if (Slot* slot = SlotOf(method)) slot->result = std::move(value);
}

void HostActivity::SetThrow(const std::string& method, std::string message) {
  std::lock_guard lock(mutex_);
  if (Slot* slot = SlotOf(method)) slot->throws = std::move(message);
}

// Takes the method off the Java object but keeps its slot and records, so earlier calls still
// appear in calls().
void HostActivity::Remove(const std::string& method) {
  members().Remove(method);
}

// Passing nullopt silences the method, including an answer that the constructor set up.
void HostActivity::SetAnswer(const std::string& method, std::optional<Answer> answer) {
  std::lock_guard lock(mutex_);
  if (Slot* slot = SlotOf(method)) slot->answer = std::move(answer);
}

void HostActivity::SetInstalledPackages(std::vector<std::string> packages) {
  std::lock_guard lock(mutex_);
  packages_ = std::move(packages);
}

// The name is read when an answer starts out, so a countdown already running still goes to the
// earlier node.
void HostActivity::SetBridgeNode(std::string node) {
  std::lock_guard lock(mutex_);
  bridgeNode_ = std::move(node);
}

std::vector<HostActivity::Call> HostActivity::calls() const {
  std::lock_guard lock(mutex_);
  std::vector<Call> out;
  for (const Record& r : records_) out.insert(out.end(), r.times, Call{Methods()[r.method].name, r.args});
  return out;
}

// Unfolds the counts as calls() does, for one method. An unknown name gives an empty list, the
// same as a method that was not called.
std::vector<HostActivity::Call> HostActivity::CallsOf(const std::string& method) const {
  const std::size_t index = IndexOf(method);
  std::lock_guard lock(mutex_);
  std::vector<Call> out;
  for (const Record& r : records_)
    if (r.method == index) out.insert(out.end(), r.times, Call{method, r.args});
  return out;
}

std::string HostActivity::clipboard() const {
  std::lock_guard lock(mutex_);
  return clipboard_;
}

}  // namespace device
