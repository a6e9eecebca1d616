/*
 * Feeders such as Press, TouchMove and TypeText only append to queues in one shared State, and
 * BeginFrame later applies those queues to the fields that the getters read. Every key, touch,
 * mouse or text getter therefore gives the same answer from one BeginFrame to the next, however
 * much is fed in between. Orientation, acceleration and the multi-touch switch bypass the queues
 * and change at once. Feeders refuse unknown keys and buttons before queueing, which lets
 * BeginFrame index its tables without checking again. State has no lock.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Ascii.h"

namespace engine {

namespace {

// Count closes the enum, so it doubles as the table size. None takes slot 0, which stays false
// because Valid refuses it.
constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

struct KeyEvent {
  KeyCode key;
  bool down;
};

struct TouchEvent {
  enum class Kind { Down, Move, Up, Cancel } kind;
  int fingerId;
  Vector2 position;
};

struct MouseEvent {
  enum class Kind { Move, Down, Up, Wheel } kind;
  int button;
  // Holds a position for Move and a distance for Wheel; button events leave it empty.
  Vector2 value;
};

struct State {
  // held lasts across frames, while down and up are edges that BeginFrame clears before it applies
  // new events.
  std::array<bool, kKeys> held{};
  std::array<bool, kKeys> down{};
  std::array<bool, kKeys> up{};
  std::vector<KeyEvent> keyEvents;
  std::vector<TouchEvent> touchEvents;
  std::vector<Touch> touches;
  bool multiTouch = true;
  std::vector<MouseEvent> mouseEvents;
  // TypeText collects here, and BeginFrame hands the whole text over to typed, so text fed in
  // mid-frame stays hidden until the next one.
  std::string typedPending;
  std::string typed;
  Vector2 mousePosition;
  Vector2 scrollDelta;
  std::array<bool, Input::kMouseButtons> mouseHeld{};
  std::array<bool, Input::kMouseButtons> mouseDown{};
  std::array<bool, Input::kMouseButtons> mouseUp{};
  Vector3 acceleration{0, 0, -1};
  DeviceOrientation deviceOrientation = DeviceOrientation::Unknown;
};

bool ValidButton(int b) { return b >= 0 && b < Input::kMouseButtons; }
std::size_t ButtonIndex(int b) { return static_cast<std::size_t>(b); }

// Built on the first call, so no caller depends on the order in which globals are initialised.
State& state() {
  static State s;
  return s;
}

std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }

// Key codes also arrive as script numbers, so anything outside the table is refused.
bool Valid(KeyCode k) { return Index(k) > Index(KeyCode::None) && Index(k) < kKeys; }

struct Named {
  const char* name;
  KeyCode key;
};

// Names for the keys whose name is not simply the lower-case letter or digit.
constexpr Named kNames[] = {
    {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},          {"return", KeyCode::Return},
    {"escape", KeyCode::Escape},       {"space", KeyCode::Space},      {"delete", KeyCode::Delete},
    {"up", KeyCode::UpArrow},          {"down", KeyCode::DownArrow},   {"right", KeyCode::RightArrow},
    {"left", KeyCode::LeftArrow},      {"left shift", KeyCode::LeftShift},
    {"right shift", KeyCode::RightShift}, {"left ctrl", KeyCode::LeftControl},
    {"right ctrl", KeyCode::RightControl}, {"left alt", KeyCode::LeftAlt},
    {"right alt", KeyCode::RightAlt},  {"menu", KeyCode::Menu},
};

// The pointer goes into the touches vector, so adding or erasing a touch can invalidate it.
Touch* FindTouch(int fingerId) {
  for (Touch& t : state().touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// Applies one queued event to the tracked touches. Events for a finger that is not tracked are
// dropped, which is how a second finger refused at Down also has its later Move and Up ignored.
void ApplyTouch(const TouchEvent& e) {
  State& s = state();
  Touch* t = FindTouch(e.fingerId);
  switch (e.kind) {
    case TouchEvent::Kind::Down:
      if (t) return;
      // The switch is read only here, when a finger lands. Turning multi-touch off leaves fingers
      // already tracked alone.
      if (!s.multiTouch && !s.touches.empty()) return;
      s.touches.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began, 1});
      return;
    case TouchEvent::Kind::Move:
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
      // Adds up across several moves in one frame, and must run before position is overwritten.
      // From x = 10, moves to 12 and then 15 give 2 + 3 = 5.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // A finger that lands and moves within one frame still reports Began, so its start is not
      // hidden by the move.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return;
    case TouchEvent::Kind::Up:
      if (!t) return;
      // The lift point counts as a last movement, so the deltas still add up to the whole path.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = TouchPhase::Ended;
      return;
    case TouchEvent::Kind::Cancel:
      if (t) t->phase = TouchPhase::Canceled;
      return;
  }
}

}  // namespace

// Letters, digits and function keys are computed as offsets from A, Alpha0 and F1, so those enum
// runs must stay contiguous and in order. "F5" is lowered to "f5" and gives F1 + 4. The rest are
// looked up in kNames.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  std::string n = AsciiLower(name);
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
    return static_cast<KeyCode>(Index(KeyCode::A) + static_cast<std::size_t>(n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<KeyCode>(Index(KeyCode::Alpha0) + static_cast<std::size_t>(n[0] - '0'));
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
    int f = std::atoi(n.c_str() + 1);
    // Comparing the number's own text with the input refuses forms that atoi lets through, such as
    // "f01" or "f1x".
    if (f >= 1 && f <= 12 && std::to_string(f) == n.substr(1))
      return static_cast<KeyCode>(Index(KeyCode::F1) + static_cast<std::size_t>(f - 1));
  }
  for (const Named& k : kNames)
    if (n == k.name) return k.key;
  return std::nullopt;
}

// Inverse of KeyCodeFromName, except that None gives "none", which the other does not accept. The
// table is built once and kept, so the returned pointer stays valid; a code outside the enum gives
// an empty string.
const char* KeyCodeName(KeyCode key) {
  static const std::array<std::string, kKeys> names = [] {
    std::array<std::string, kKeys> out;
    for (char c = 'a'; c <= 'z'; ++c) out[Index(KeyCode::A) + static_cast<std::size_t>(c - 'a')] = std::string(1, c);
    for (char c = '0'; c <= '9'; ++c)
      out[Index(KeyCode::Alpha0) + static_cast<std::size_t>(c - '0')] = std::string(1, c);
    for (int f = 1; f <= 12; ++f) out[Index(KeyCode::F1) + static_cast<std::size_t>(f - 1)] = "f" + std::to_string(f);
    for (const Named& k : kNames) out[Index(k.key)] = k.name;
    out[Index(KeyCode::None)] = "none";
    return out;
  }();
  return Valid(key) || key == KeyCode::None ? names[Index(key)].c_str() : "";
}

bool Input::GetKey(KeyCode key) { return Valid(key) && state().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Valid(key) && state().down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Valid(key) && state().up[Index(key)]; }

bool Input::GetKey(std::string_view name) {
  auto k = KeyCodeFromName(name);
  return k && GetKey(*k);
}
bool Input::GetKeyDown(std::string_view name) {
  auto k = KeyCodeFromName(name);
  return k && GetKeyDown(*k);
}
bool Input::GetKeyUp(std::string_view name) {
  auto k = KeyCodeFromName(name);
  return k && GetKeyUp(*k);
}

bool Input::anyKey() {
  // Only the key table is searched, so a held mouse button or a touch does not count.
  const auto& h = state().held;
  return std::find(h.begin(), h.end(), true) != h.end();
}

bool Input::anyKeyDown() {
  const auto& d = state().down;
  return std::find(d.begin(), d.end(), true) != d.end();
}

int Input::touchCount() { return static_cast<int>(state().touches.size()); }

// Returns a copy. The index is a place in the list and shifts when an earlier finger leaves, so
// follow a finger by its fingerId.
Touch Input::GetTouch(int index) {
  const auto& t = state().touches;
  return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(index)] : Touch{};
}

bool Input::multiTouchEnabled() { return state().multiTouch; }
void Input::SetMultiTouchEnabled(bool on) { state().multiTouch = on; }

void Input::Press(KeyCode key) {
  if (Valid(key)) state().keyEvents.push_back({key, true});
}
void Input::Release(KeyCode key) {
  if (Valid(key)) state().keyEvents.push_back({key, false});
}
void Input::TouchDown(int fingerId, Vector2 p) {
  state().touchEvents.push_back({TouchEvent::Kind::Down, fingerId, p});
}
void Input::TouchMove(int fingerId, Vector2 p) {
  state().touchEvents.push_back({TouchEvent::Kind::Move, fingerId, p});
}
void Input::TouchUp(int fingerId, Vector2 p) { state().touchEvents.push_back({TouchEvent::Kind::Up, fingerId, p}); }
void Input::TouchCancel(int fingerId) { state().touchEvents.push_back({TouchEvent::Kind::Cancel, fingerId, {}}); }

Vector2 Input::mousePosition() { return state().mousePosition; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && state().mouseHeld[ButtonIndex(b)]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && state().mouseDown[ButtonIndex(b)]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && state().mouseUp[ButtonIndex(b)]; }
Vector2 Input::mouseScrollDelta() { return state().scrollDelta; }

void Input::MouseMove(Vector2 p) { state().mouseEvents.push_back({MouseEvent::Kind::Move, 0, p}); }
void Input::MouseButton(int b, bool down) {
  if (ValidButton(b)) state().mouseEvents.push_back({down ? MouseEvent::Kind::Down : MouseEvent::Kind::Up, b, {}});
}
void Input::MouseWheel(Vector2 d) { state().mouseEvents.push_back({MouseEvent::Kind::Wheel, 0, d}); }
void Input::TypeText(std::string_view utf8) { state().typedPending.append(utf8); }
// The reference stays usable, but BeginFrame replaces the text behind it; copy the string to keep
// it longer.
const std::string& Input::inputString() { return state().typed; }

DeviceOrientation Input::deviceOrientation() { return state().deviceOrientation; }
void Input::SetDeviceOrientation(DeviceOrientation o) { state().deviceOrientation = o; }

// Drops queued events along with the current state, and puts multi-touch, orientation and
// acceleration back to their defaults. Keys held at that moment report no release.
void Input::Reset() { state() = State{}; }

// Starts a frame: clears what lasted one frame only, then replays each queue in the order it was
// fed. Call it once per frame, as a second call would wipe the edges before anyone read them.
void Input::BeginFrame() {
  State& s = state();
  s.down.fill(false);
  s.up.fill(false);
  for (const KeyEvent& e : s.keyEvents) {
    std::size_t i = Index(e.key);
    // An edge needs a real change, so a repeated press of a held key sets nothing. Press and
    // release in one frame set both down and up and leave held false.
    if (e.down && !s.held[i]) s.down[i] = true;
    if (!e.down && s.held[i]) s.up[i] = true;
    s.held[i] = e.down;
  }
  s.keyEvents.clear();

  // Lifted fingers leave after the frame that reported them; the others rest unless moved.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  // Runs before the new events, so that a finger without any reads as Stationary with no movement.
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  for (const TouchEvent& e : s.touchEvents) ApplyTouch(e);
  s.touchEvents.clear();

  // A press and a release fed for one frame both show in it (down and up), the button ends up.
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.scrollDelta = {};
  for (const MouseEvent& e : s.mouseEvents) {
    // Move and Wheel events carry button 0, so the index is in range for them too.
    const std::size_t i = ButtonIndex(e.button);
    switch (e.kind) {
      case MouseEvent::Kind::Move: s.mousePosition = e.value; break;
      case MouseEvent::Kind::Down:
        if (!s.mouseHeld[i]) s.mouseDown[i] = true;
        s.mouseHeld[i] = true;
        break;
      case MouseEvent::Kind::Up:
        if (s.mouseHeld[i]) s.mouseUp[i] = true;
        s.mouseHeld[i] = false;
        break;
      // Several wheel events in one frame add up, whereas of several moves only the last position
      // remains.
      case MouseEvent::Kind::Wheel: s.scrollDelta += e.value; break;
    }
  }
  s.mouseEvents.clear();

  s.typed = std::move(s.typedPending);
  // A moved-from string has unspecified content, so it is emptied before new text is appended.
  s.typedPending.clear();
}

Vector3 Input::acceleration() { return state().acceleration; }
void Input::SetAcceleration(Vector3 g) { state().acceleration = g; }

}  // namespace engine
