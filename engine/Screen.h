#pragma once
// Screen: size, orientation, sleep time-out, full-screen flag and the screen's frame buffer
// (RGBA pixels, rows bottom to top, black until something draws). Main thread only.

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class Screen {
 public:
  Screen() = delete;

  static int width();   // default 1280
  static int height();  // default 720
  // Resizes the frame buffer (cleared to black). Sizes below 1 are taken as 1.
  static void SetResolution(int width, int height, bool fullScreen);
  static bool fullScreen();
  static void SetFullScreen(bool on);
  static ScreenOrientation orientation();  // default LandscapeLeft
  static void SetOrientation(ScreenOrientation o);
  // Which orientations auto-rotation may turn to (all allowed by default).
  static bool autorotateToPortrait();
  static void SetAutorotateToPortrait(bool on);
  static bool autorotateToPortraitUpsideDown();
  static void SetAutorotateToPortraitUpsideDown(bool on);
  static bool autorotateToLandscapeLeft();
  static void SetAutorotateToLandscapeLeft(bool on);
  static bool autorotateToLandscapeRight();
  static void SetAutorotateToLandscapeRight(bool on);
  static int sleepTimeout();  // default SleepTimeout::SystemSetting
  static void SetSleepTimeout(int value);
  static float dpi();  // 96

  // The frame buffer: width*height pixels, row y=0 at the bottom.
  static const std::vector<Color32>& pixels();
  // The same, for what draws into the screen (the render phase, the renderer).
  static std::vector<Color32>& drawPixels();
  // Changes whenever the pixels may have been written (drawPixels handed out, a pixel set, a
  // fill, a resize), so a drawer can tell that the screen still holds what it left there.
  static std::uint64_t writeCount();
  static Color32 GetPixel(int x, int y);  // clear black outside the screen
  static void SetPixel(int x, int y, Color32 c);  // ignored outside the screen
  static void Fill(Color32 c);

  // ---- driven by Engine ----
  static void Reset();
};

}  // namespace engine
