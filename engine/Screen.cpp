/*
 * Keeps the screen settings and a software frame buffer in one static State, which the accessors
 * read and write directly. The pixel vector holds width * height entries, so the size changes only
 * together with the buffer, in SetResolution and Reset. Paths that may alter pixels also bump
 * g_writes, which drawers compare to notice changes.
 */
#include "engine/Screen.h"

#include <algorithm>

namespace engine {

namespace {

struct State {
  int width = 1280;
  int height = 720;
  bool fullScreen = true;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  int sleepTimeout = SleepTimeout::SystemSetting;
  bool rotatePortrait = true, rotatePortraitUpsideDown = true, rotateLandscapeLeft = true, rotateLandscapeRight = true;
  std::vector<Color32> pixels = std::vector<Color32>(1280u * 720u, Color32{0, 0, 0, 255});
};

// Outside State: a reset must not bring back a count a drawer has seen.
std::uint64_t g_writes = 0;

// Built on first call, so use during static initialisation elsewhere finds it ready.
State& state() {
  static State s;
  return s;
}

bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < state().width && y < state().height; }

// Row-major index: at width 1280, (5, 2) gives 2 * 1280 + 5 = 2565. The casts come before the
// multiplication so that it can't overflow int. Callers check Inside first.
std::size_t Offset(int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(state().width) + static_cast<std::size_t>(x);
}

}  // namespace

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  State& s = state();
  s.width = std::max(width, 1);
  s.height = std::max(height, 1);
  s.fullScreen = fullScreen;
  // Old contents are dropped even when the size stays the same, and pointers into the buffer may
  // go stale.
  s.pixels.assign(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height), Color32{0, 0, 0, 255});
  ++g_writes;
}

bool Screen::fullScreen() { return state().fullScreen; }
void Screen::SetFullScreen(bool on) { state().fullScreen = on; }
ScreenOrientation Screen::orientation() { return state().orientation; }
void Screen::SetOrientation(ScreenOrientation o) { state().orientation = o; }
bool Screen::autorotateToPortrait() { return state().rotatePortrait; }
void Screen::SetAutorotateToPortrait(bool on) { state().rotatePortrait = on; }
bool Screen::autorotateToPortraitUpsideDown() { return state().rotatePortraitUpsideDown; }
void Screen::SetAutorotateToPortraitUpsideDown(bool on) { state().rotatePortraitUpsideDown = on; }
bool Screen::autorotateToLandscapeLeft() { return state().rotateLandscapeLeft; }
void Screen::SetAutorotateToLandscapeLeft(bool on) { state().rotateLandscapeLeft = on; }
bool Screen::autorotateToLandscapeRight() { return state().rotateLandscapeRight; }
void Screen::SetAutorotateToLandscapeRight(bool on) { state().rotateLandscapeRight = on; }
int Screen::sleepTimeout() { return state().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { state().sleepTimeout = value; }
float Screen::dpi() { return 96; }

const std::vector<Color32>& Screen::pixels() { return state().pixels; }
// Counts the handing out, not the writes: fetch the buffer anew for each round of drawing, as
// later writes through a kept reference leave the count unchanged.
std::vector<Color32>& Screen::drawPixels() {
  ++g_writes;
  return state().pixels;
}

std::uint64_t Screen::writeCount() { return g_writes; }

Color32 Screen::GetPixel(int x, int y) { return Inside(x, y) ? state().pixels[Offset(x, y)] : Color32{0, 0, 0, 0}; }

void Screen::SetPixel(int x, int y, Color32 c) {
  // Returns before the count, so a miss doesn't look like a change to drawers.
  if (!Inside(x, y)) return;
  state().pixels[Offset(x, y)] = c;
  ++g_writes;
}

void Screen::Fill(Color32 c) {
  std::fill(state().pixels.begin(), state().pixels.end(), c);
  ++g_writes;
}

void Screen::Reset() {
  // Puts back the settings and a black 1280 by 720 buffer in one assignment.
  state() = State{};
  ++g_writes;
}

}  // namespace engine
