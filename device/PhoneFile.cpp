#include "device/PhoneFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string_view>

#include "device/CloudSdk.h"
#include "device/DevicePlugins.h"
#include "device/LocationService.h"
#include "device/ReviewSdk.h"
#include "device/SdkRecord.h"
#include "device/SocialSdk.h"
#include "device/Permissions.h"
#include "device/SharePlugin.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace device {

namespace {

using K = JavaValue::Kind;
using engine::Json;

void Warn(const std::string& what) { engine::Log::Warning("phone file: " + what); }

// The range is tested on the number before any cast, because converting an out-of-range floating
// value to int is undefined. 2147483647 passes, 2147483648 does not.
bool IsInt(const Json& v) {
  return v.IsInteger() && v.AsNumber() >= std::numeric_limits<std::int32_t>::min() &&
         v.AsNumber() <= std::numeric_limits<std::int32_t>::max();
}

// All or nothing: one item that is not a string rejects the whole array. An empty array is a valid
// empty list, not a failure.
std::optional<std::vector<std::string>> Strings(const Json& v) {
  if (!v.IsArray()) return std::nullopt;
  std::vector<std::string> out;
  for (const Json& item : v.items()) {
    if (!item.IsString()) return std::nullopt;
    out.push_back(item.AsString());
  }
  return out;
}

// The JSON value as the method's declared result; nothing when it does not fit.
std::optional<JavaValue> AsResult(const Json& v, K kind) {
  // JSON null becomes Java's null for reference kinds only. For void and the primitives it falls
  // through to the switch, where no case takes it. Bytes and objects have no case either, so null
  // is the only result a file can give them.
  if (v.IsNull() && kind != K::None && kind != K::Bool && kind != K::Int && kind != K::Long && kind != K::Double)
    return JavaValue::Null();
  switch (kind) {
    case K::Bool: if (v.IsBool()) return JavaValue(v.AsBool()); break;
    case K::Int: if (IsInt(v)) return JavaValue(static_cast<std::int32_t>(v.AsNumber())); break;
    case K::Long: if (v.IsInteger()) return JavaValue::Long(static_cast<std::int64_t>(v.AsNumber())); break;
    case K::Double: if (v.IsNumber()) return JavaValue(v.AsNumber()); break;
    case K::String: if (v.IsString()) return JavaValue(v.AsString()); break;
    case K::StringArray: if (auto s = Strings(v)) return JavaValue(std::move(*s)); break;
    default: break;
  }
  return std::nullopt;
}

// The pointer refers to an element of the list Methods() returns, so it needs no freeing; null
// means the activity declares no such method.
const HostActivity::Signature* FindMethod(std::string_view name) {
  for (const auto& s : HostActivity::Methods())
    if (name == s.name) return &s;
  return nullptr;
}

// A message's text: a string, or null (absent counts as null).
bool MessageText(const Json& v, std::optional<std::string>& text) {
  // Leaves text unset and reports success, so a null message stays distinct from an empty one.
  // Only a value that is neither null nor a string fails.
  if (!v.Has("text") || v["text"].IsNull()) return true;
  if (!v["text"].IsString()) return false;
  text = v["text"].AsString();
  return true;
}

bool ApplyPlatform(const Json& v, HostActivity&) {
  // A value that is not a string falls back to the empty text, matches no name and ends in the
  // false below, which lets Apply word the warning.
  const std::string name = v.AsString("");
  if (name == "android") engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  else if (name == "ios") engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
  else if (name == "desktop") engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  else return false;
  return true;
}

bool ApplyResults(const Json& v, HostActivity& activity) {
  if (!v.IsObject()) return false;
  for (const auto& [method, value] : v.members()) {
    const HostActivity::Signature* s = FindMethod(method);
    // An unknown method and a value of the wrong kind both leave the result empty; the warning
    // tells them apart by whether s is null. Either way only this entry is lost and the loop goes
    // on.
    std::optional<JavaValue> result = s ? AsResult(value, s->result) : std::nullopt;
    if (!result) {
      Warn(s ? "result of \"" + method + "\" must be a " + JavaValue::KindName(s->result) + "; skipped"
             : "the activity has no method \"" + method + "\"; skipped");
      continue;
    }
    activity.SetResult(method, std::move(*result));
  }
  return true;
}

// Returns false only when the whole value is not an object. A bad state warns here and leaves that
// permission as it was.
bool ApplyPermissions(const Json& v, HostActivity&) {
  if (!v.IsObject()) return false;
  for (const auto& [name, state] : v.members()) {
    const std::string s = state.AsString("");
    if (s == "granted") Permissions::Set(name, Permissions::State::Granted);
    else if (s == "refused") Permissions::Set(name, Permissions::State::Refused);
    else if (s == "onRequest") Permissions::Set(name, Permissions::State::GrantedOnRequest);
    else Warn("permission \"" + name + "\" must be \"granted\", \"refused\" or \"onRequest\"; skipped");
  }
  return true;
}

bool ApplyPackages(const Json& v, HostActivity& activity) {
  auto packages = Strings(v);
  // One bad name refuses the list, and the packages set earlier are kept.
  if (!packages) return false;
  activity.SetInstalledPackages(std::move(*packages));
  return true;
}

// Sets the whole-number members named in `fields` of a plug-in value.
bool ApplyPluginInts(const Json& v, std::initializer_list<std::pair<const char*, int DevicePlugins::Values::*>> fields) {
  if (!v.IsObject()) return false;
  // Starts from the current values, because battery and signal share one struct. With a fresh
  // struct, applying signal after battery would wipe the battery level just set.
  DevicePlugins::Values values = DevicePlugins::values();
  for (const auto& [name, value] : v.members()) {
    bool known = false;
    // Each pair ties a JSON name to a pointer to the int member it fills, so battery and signal
    // share this loop and differ only in their lists.
    for (const auto& [field, member] : fields) {
      if (name != field) continue;
      known = true;
      if (IsInt(value)) values.*member = static_cast<int>(value.AsNumber());
      else Warn("\"" + name + "\" must be a whole number; skipped");
    }
    if (!known) Warn("unknown member \"" + name + "\" ignored");
  }
  // Written back once after the loop, so valid members take effect even when others were skipped.
  DevicePlugins::Set(values);
  return true;
}

bool ApplyBattery(const Json& v, HostActivity&) {
  return ApplyPluginInts(v, {{"state", &DevicePlugins::Values::batteryState}, {"level", &DevicePlugins::Values::batteryLevel}});
}

bool ApplySignal(const Json& v, HostActivity&) {
  return ApplyPluginInts(v, {{"wifi", &DevicePlugins::Values::wifiSignal}, {"tele", &DevicePlugins::Values::teleSignal}});
}

bool ApplyReachability(const Json& v, HostActivity&) {
  const std::string name = v.AsString("");
  if (name == "none") engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  else if (name == "carrier") engine::Application::SetInternetReachability(engine::NetworkReachability::ViaCarrier);
  else if (name == "localArea") engine::Application::SetInternetReachability(engine::NetworkReachability::ViaLocalArea);
  else return false;
  return true;
}

// method → null (no answer), {"throw": text}, or {"message", "text", "frames", "fromWorker"}.
bool ApplyAnswers(const Json& v, HostActivity& activity) {
  if (!v.IsObject()) return false;
  for (const auto& [method, answer] : v.members()) {
    // Checked before the shape of the answer, so a misspelt method is reported as such and not as
    // a malformed answer.
    if (!FindMethod(method)) {
      Warn("the activity has no method \"" + method + "\"; skipped");
      continue;
    }
    if (answer.IsNull()) {
      activity.SetAnswer(method, std::nullopt);
      continue;
    }
    // A string under "throw" wins over a message given beside it. A "throw" of another type is
    // passed over, and the entry then needs a valid message to be accepted.
    if (answer.IsObject() && answer["throw"].IsString()) {
      activity.SetThrow(method, answer["throw"].AsString());
      continue;
    }
    HostActivity::Answer a;
    a.message = answer["message"].AsString("");
    const Json& frames = answer["frames"];
    // Absent is fine and means 0; a present value must be a whole number of at least 0 that fits
    // an int, which makes the cast further down valid.
    const bool framesOk = !answer.Has("frames") || (IsInt(frames) && frames.AsNumber() >= 0);
    const bool workerOk = !answer.Has("fromWorker") || answer["fromWorker"].IsBool();
    // MessageText comes last because it also fills a.text; by then the cheaper checks have passed.
    if (!answer.IsObject() || a.message.empty() || !framesOk || !workerOk || !MessageText(answer, a.text)) {
      Warn("answer of \"" + method +
           "\" must be null, {\"throw\": text} or {\"message\", \"text\", \"frames\", \"fromWorker\"}; skipped");
      continue;
    }
    a.frames = static_cast<int>(frames.AsNumber(0));
    a.fromWorker = answer["fromWorker"].AsBool(false);
    activity.SetAnswer(method, a);
  }
  return true;
}

// [{"frame": F >= 1, "node": name (default the bridge's), "method": receiver, "text": text or null}]
bool ApplyMessages(const Json& v, HostActivity& activity) {
  if (!v.IsArray()) return false;
  for (const Json& m : v.items()) {
    HostActivity::Answer a;
    a.message = m["method"].AsString("");
    const Json& frame = m["frame"];
    // Frames count from 1 here while Answer counts frames held back from 0: frame 1 becomes 0 and
    // frame 3 becomes 2. Refusing values below 1 keeps that difference from going negative.
    if (!m.IsObject() || a.message.empty() || !IsInt(frame) || frame.AsNumber() < 1 ||
        (m.Has("node") && !m["node"].IsString()) || !MessageText(m, a.text)) {
      Warn("a message must be {\"frame\" >= 1, \"node\", \"method\", \"text\"}; skipped");
      continue;
    }
    // A message sent before the first frame arrives in it; each frame held back adds one.
    a.frames = static_cast<int>(frame.AsNumber()) - 1;
    // An absent node passes the empty name, which Send takes as the bridge's node.
    activity.Send(a, m["node"].AsString(""));
  }
  return true;
}

// {"dependencyStatus": name, "socialUser": id, "socialToken": text, "reviewCodes": [request,
// launch], "location": {"enabled", "seconds", "ends": "Running"|"Failed", "latitude", "longitude"}}
bool ApplySdk(const Json& v, HostActivity&) {
  if (!v.IsObject()) return false;
  for (const auto& [name, value] : v.members()) {
    if (name == "dependencyStatus") {
      const auto status = DependencyStatusFromName(value.AsString(""));
      if (status) CloudSdk::Get().SetAutoDependencyStatus(*status);
      else Warn("\"sdk.dependencyStatus\" must be a status name such as \"Available\"; skipped");
    } else if (name == "socialUser" || name == "socialToken") {
      if (!value.IsString()) {
        Warn("\"sdk." + name + "\" must be a string; skipped");
        continue;
      }
      // User and token form one login but arrive as two members in either order. Each of them
      // therefore logs in with both, looking the other up in v, so a file with both sets the same
      // pair twice. A missing one counts as empty text.
      const std::string user = name == "socialUser" ? value.AsString() : v["socialUser"].AsString("");
      const std::string token = v["socialToken"].AsString("");
      SocialSdk::Get().SetLoggedIn(SocialSdk::AccessToken{user, token});
    } else if (name == "reviewCodes") {
      if (value.size() != 2 || !value.IsArray() || !IsInt(value[size_t{0}]) || !IsInt(value[size_t{1}])) {
        Warn("\"sdk.reviewCodes\" must be [request code, launch code]; skipped");
        continue;
      }
      ReviewSdk::Get().SetRequestCode(static_cast<int>(value[size_t{0}].AsNumber()));
      ReviewSdk::Get().SetLaunchCode(static_cast<int>(value[size_t{1}].AsNumber()));
    } else if (name == "location") {
      // A missing "ends" means Running; any other text than the two names rejects the whole
      // location.
      const std::string ends = value["ends"].AsString("Running");
      if (!value.IsObject() || (ends != "Running" && ends != "Failed")) {
        Warn("\"sdk.location\" must be {\"enabled\", \"seconds\", \"ends\", \"latitude\", \"longitude\"}; skipped");
        continue;
      }
      // Only prepares the service: the wait begins when the program calls Start. Omitted members
      // are set to defaults, not left alone, so a location without "enabled" switches the service
      // on, and one without "seconds" leaves Initializing at the first status query. A negative
      // "seconds" never leaves it.
      LocationService& s = LocationService::Get();
      s.SetEnabled(value["enabled"].AsBool(true));
      s.SetScript(value["seconds"].AsNumber(0),
                  ends == "Failed" ? LocationService::Status::Failed : LocationService::Status::Running);
      // Altitude, accuracies and timestamp are not read from the file and stay 0.
      LocationService::Position p;
      p.latitude = static_cast<float>(value["latitude"].AsNumber(0));
      p.longitude = static_cast<float>(value["longitude"].AsNumber(0));
      s.SetPosition(p);
    } else {
      Warn("unknown member \"sdk." + name + "\" ignored");
    }
  }
  return true;
}

// One row of the dispatch table. The text in expected completes the warning "must be ...", and
// apply returns false only when the value as a whole has the wrong shape; problems further inside
// are reported by the function itself.
struct Member {
  std::string_view name;
  std::string_view expected;
  bool (*apply)(const Json&, HostActivity&);
};

// Row order has no effect, as members are applied in the order the document yields them. A new
// top-level member needs a row here, while "record" has none because Apply handles it itself.
constexpr Member kMembers[] = {
    {"platform", "\"android\", \"ios\" or \"desktop\"", &ApplyPlatform},
    {"results", "an object of method names", &ApplyResults},
    {"permissions", "an object of permission names", &ApplyPermissions},
    {"packages", "an array of package names", &ApplyPackages},
    {"battery", "an object with \"state\" and \"level\"", &ApplyBattery},
    {"signal", "an object with \"wifi\" and \"tele\"", &ApplySignal},
    {"reachability", "\"none\", \"carrier\" or \"localArea\"", &ApplyReachability},
    {"answers", "an object of method names", &ApplyAnswers},
    {"messages", "an array of messages", &ApplyMessages},
    {"sdk", "an object of SDK stand-in settings", &ApplySdk},
};

// None and Null both become JSON null, so the record does not tell them apart. A byte array of
// three shows as the text byte[3], without its contents.
Json ToJson(const JavaValue& v) {
  switch (v.kind()) {
    case K::None:
    case K::Null: return Json();
    case K::Bool: return Json(v.AsBool());
    case K::Int: return Json(static_cast<int>(v.AsInt()));
    case K::Long: return Json::Integer(static_cast<double>(v.AsLong()));
    case K::Double: return Json(v.AsDouble());
    case K::String: return Json(v.AsString());
    case K::StringArray: {
      Json a = Json::Array();
      for (const auto& s : v.AsStringArray()) a.Push(Json(s));
      return a;
    }
    default: return Json(v.Describe());  // bytes and objects by their description
  }
}

// Starts a record line with the "call" tag that tells the line types apart; callers with more than
// one value leave out the key and add members themselves.
Json Line(const char* call, const char* key = nullptr, std::string value = {}) {
  Json line = Json::Object();
  line.Set("call", Json(call));
  if (key) line.Set(key, Json(std::move(value)));
  return line;
}

Json OptionalText(const std::optional<std::string>& s) { return s ? Json(*s) : Json(); }

}  // namespace

std::optional<PhoneFile> PhoneFile::Read(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    error = "cannot be read";
    return std::nullopt;
  }
  // One byte more than the limit is enough to spot an oversized file without reading all of it: a
  // file exactly at the limit yields that many bytes and passes, a longer one fills the extra byte
  // and is refused.
  std::string bytes(kMaxFileBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A short file ends the read in a failed stream state, which is expected here; gcount still
  // gives the bytes that arrived.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > kMaxFileBytes) {
    error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return std::nullopt;
  }
  PhoneFile file;
  if (!Json::Parse(bytes, file.document_, error)) {
    error = "not JSON (" + error + ")";
    return std::nullopt;
  }
  // Apply walks the members, so an array or a bare value is refused here although it is valid
  // JSON.
  if (!file.document_.IsObject()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  return file;
}

void PhoneFile::Apply(HostActivity& activity) {
  // Marks where this run begins in the list of opened URLs, so WriteRecord leaves out the earlier
  // ones.
  openedUrlsBefore_ = engine::Application::openedUrls().size();
  std::vector<std::string> seen;
  for (const auto& [name, value] : document_.members()) {
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
      Warn("member \"" + name + "\" repeated; ignored");
      continue;
    }
    // Remembered before the value is checked, so the first occurrence counts even when it is
    // invalid: a bad "platform" followed by a good one leaves the platform unset.
    seen.push_back(name);
    if (name == "record") {
      if (value.IsString() && !value.AsString().empty()) record_ = value.AsString();
      else Warn("member \"record\" must be a non-empty path; no record kept");
      continue;
    }
    const Member* member = nullptr;
    for (const Member& m : kMembers)
      if (m.name == name) member = &m;
    if (!member) Warn("unknown member \"" + name + "\" ignored");
    else if (!member->apply(value, activity))
      Warn("member \"" + name + "\" must be " + std::string(member->expected) + "; skipped");
  }
}

// Lines are grouped by source, in the order activity, URLs, permissions, shares, SDK calls. The
// order between groups says nothing about time; within a group it is that of the source's list.
// Without a record path there is nothing to do, which counts as success.
bool PhoneFile::WriteRecord(const HostActivity& activity) const {
  if (record_.empty()) return true;
  std::string out;
  auto add = [&out](const Json& line) { out += line.Dump() + "\n"; };
  for (const auto& call : activity.calls()) {
    Json line = Line("activity");
    line.Set("method", Json(call.method));
    Json args = Json::Array();
    for (const auto& a : call.args) args.Push(ToJson(a));
    line.Set("args", std::move(args));
    add(line);
  }
  const auto& urls = engine::Application::openedUrls();
  // With two URLs opened before Apply, indexes 0 and 1 are skipped and the record starts at index
  // 2.
  for (std::size_t i = openedUrlsBefore_; i < urls.size(); ++i) add(Line("openURL", "url", urls[i]));
  for (const auto& name : Permissions::requests()) add(Line("permission", "name", name));
  for (const auto& r : SharePlugin::requests()) {
    Json line = Line("share");
    // An absent title or text is written as null, so it can be told from an empty one.
    line.Set("title", OptionalText(r.title));
    line.Set("text", OptionalText(r.text));
    Json files = Json::Array();
    // Only the names of the shared files are kept.
    for (const auto& f : r.files) files.Push(Json(f.name));
    line.Set("files", std::move(files));
    Json targets = Json::Array();
    // Each target becomes a two-element array, package first and class second.
    for (const auto& [package, cls] : r.targets) {
      Json pair = Json::Array();
      pair.Push(Json(package));
      pair.Push(Json(cls));
      targets.Push(std::move(pair));
    }
    line.Set("targets", std::move(targets));
    add(line);
  }
  // Calls logged through SdkRecord end up here, among them Start and Stop of the location service.
  for (const auto& call : SdkRecord::All()) {
    Json line = Line("sdk");
    line.Set("sdk", Json(call.sdk));
    line.Set("method", Json(call.method));
    Json args = Json::Array();
    for (const auto& a : call.args) args.Push(ToJson(a));
    line.Set("args", std::move(args));
    add(line);
  }
  // Opened only once the whole text is built, and truncated, so lines of an earlier run do not
  // remain.
  std::ofstream file(record_, std::ios::binary | std::ios::trunc);
  file << out;
  // Closing comes before the test because buffered data may reach the disk only now; a failed
  // flush sets the stream's error state, which a test before the close would miss.
  file.close();
  if (!file) {
    Warn("the record " + record_ + " cannot be written");
    return false;
  }
  return true;
}

}  // namespace device
