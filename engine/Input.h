#pragma once
// Input: keys and touches, fed by tests and by the player and taken in at the input phase
// of each Step. GetKeyDown/GetKeyUp are true only during the frame that took the change in.
// Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class KeyCode {
  None,
  Backspace, Tab, Return, Escape, Space, Delete,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  UpArrow, DownArrow, RightArrow, LeftArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Menu,
  Count
};

// Key names as scripts write them: "escape", "return", "space", "a", "1", "up", "f1",
// "left shift", ...; case-insensitive. Unknown names: nullopt.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
const char* KeyCodeName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// How the device is held, as its sensors tell.
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

class Input {
 public:
  Input() = delete;

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By name; an unknown name answers false.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKey();
  static bool anyKeyDown();

  static int touchCount();
  static Touch GetTouch(int index);  // a default Touch when out of range
  static bool multiTouchEnabled();
  // Off: only the first finger down is tracked until it lifts; others are ignored.
  static void SetMultiTouchEnabled(bool on);

  // The mouse: buttons 0 (left), 1 (right), 2 (middle); other numbers answer false.
  static constexpr int kMouseButtons = 3;
  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // The wheel's movement taken in this frame (y positive away from the user).
  static Vector2 mouseScrollDelta();
  // The keyboard's text (UTF-8) taken in this frame, in typing order; empty when none.
  static const std::string& inputString();

  // The accelerometer, in g: (0, 0, -1) lying face up; x to the right and y up the screen.
  static Vector3 acceleration();
  // Unknown until the stand-in is told (tests, the player); takes effect at once.
  static DeviceOrientation deviceOrientation();
  static void SetDeviceOrientation(DeviceOrientation o);

  // ---- feeding (tests, the player); taken in at the next input phase, in order ----
  static void Press(KeyCode key);
  static void Release(KeyCode key);
  static void TouchDown(int fingerId, Vector2 position);
  static void TouchMove(int fingerId, Vector2 position);
  static void TouchUp(int fingerId, Vector2 position);
  static void TouchCancel(int fingerId);
  static void MouseMove(Vector2 position);
  static void MouseButton(int button, bool down);
  static void MouseWheel(Vector2 delta);
  // Characters as the keyboard types them (UTF-8; "\n" for Return); all fed before a frame show
  // in it together.
  static void TypeText(std::string_view utf8);
  // The accelerometer's reading, seen at once.
  static void SetAcceleration(Vector3 g);

  // ---- driven by Engine ----
  static void Reset();
  static void BeginFrame();
};

}  // namespace engine
