// `hall run`: boots the engine and the first scene and runs frames until a limit, a signal or
// the scripts' quit request.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Commands.h"
#include "app/FirstScene.h"
#include "app/PlayerOptions.h"
#include "device/CrashReportAgent.h"
#include "device/HostActivity.h"
#include "device/PhoneFile.h"
#include "device/DevicePlugins.h"
#include "engine/Uncaught.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ReplaceFile.h"
#include "engine/Screen.h"
#include "engine/Texture2D.h"
#include "engine/Time.h"
#include "startup/AppConst.h"
#include "startup/Main.h"
#include "startup/Settings.h"
#include "startup/TickCounter.h"
#include "startup/Util.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_signal = 0;

void OnSignal(int sig) { g_signal = sig; }

void InstallSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

// A frame longer than this (the process was stopped, a debugger paused it) counts as this
// long, so timers do not leap.
constexpr double kMaxFrameSeconds = 1.0 / 3.0;

// The desktop stand-in of the Android host activity, offered for the run.
struct InstalledActivity {
  InstalledActivity() {
    device::HostActivity::Install(activity);
    device::CrashReportAgent::Install();
  }
  ~InstalledActivity() {
    device::CrashReportAgent::Uninstall();
    device::HostActivity::Install(nullptr);
  }
  InstalledActivity(const InstalledActivity&) = delete;
  InstalledActivity& operator=(const InstalledActivity&) = delete;
  std::shared_ptr<device::HostActivity> activity = std::make_shared<device::HostActivity>();
};

class Player {
 public:
  Player(const PlayerOptions& options, std::optional<device::PhoneFile> phone)
      : options_(options), phone_(std::move(phone)) {}

  int Run();

 private:
  int FrameRate() const {
    const int target = engine::Time::targetFrameRate();
    return target > 0 ? target : options_.fps.value_or(hostcore::AppConst::GameFrameRate);
  }
  bool LimitReached(long frames) const {
    if (options_.frames && frames >= *options_.frames) return true;
    return options_.seconds && engine::Time::unscaledTimeAsDouble() >= *options_.seconds;
  }
  void Configure();
  long Loop(engine::Engine& engine);
  bool WriteCapture() const;

  const PlayerOptions& options_;
  std::optional<device::PhoneFile> phone_;
};

void Player::Configure() {
  namespace fs = std::filesystem;
  std::error_code ec;
  engine::Application::SetPersistentDataPath(fs::absolute(options_.dataDir, ec).lexically_normal().generic_string());
  engine::Application::SetStreamingAssetsPath(fs::absolute(options_.packageDir, ec).lexically_normal().generic_string());
  // The game manager sets the build's frame rate at start, so --fps becomes the build's.
  if (options_.fps) hostcore::AppConst::GameFrameRate = *options_.fps;
  engine::Time::SetTargetFrameRate(hostcore::AppConst::GameFrameRate);
  if (options_.fixedStep) {
    // The fake clock advances by exactly the frame's dt; the log's tick counter follows it,
    // so two runs log the same lines.
    engine::Time::SetRealtimeSource({});
    hostcore::TickCounter::Drive(0);
    // Shakes, effects and games draw the same numbers in every such run.
    engine::Random::InitState(engine::Random::kFixedStepSeed);
  } else {
    const auto start = Clock::now();
    engine::Time::SetRealtimeSource(
        [start] { return std::chrono::duration<double>(Clock::now() - start).count(); });
    hostcore::TickCounter::UseSystemClock();
  }
  hostcore::Util::InitFolders();
  if (phone_) {
    // The scripted phone reads its battery and signal from the plug-ins.
    device::DevicePlugins::Install();
    phone_->Apply(*device::HostActivity::Current());
  }
}

long Player::Loop(engine::Engine& engine) {
  long frames = 0;
  bool mainActive = false;
  double fixedClock = 0;
  auto last = Clock::now();
  auto next = last;
  while (!LimitReached(frames) && !engine.quitRequested() && !engine::Application::quitRequested() && !g_signal) {
    const double interval = 1.0 / FrameRate();
    double dt = interval;
    if (options_.fixedStep) {
      fixedClock += interval;
      hostcore::TickCounter::Drive(std::llround(fixedClock * 1000.0));
    } else {
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
      std::this_thread::sleep_until(next);
      const auto now = Clock::now();
      if (now - next > std::chrono::duration<double>(interval)) next = now;  // fell behind: no catch-up burst
      dt = std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameSeconds);
      last = now;
    }
    try {
      engine.Step(static_cast<float>(dt));
    } catch (...) {
      engine::Uncaught::Raise(std::current_exception());
      throw;
    }
    ++frames;
    if (!mainActive && hostcore::Main::Inst()) {
      mainActive = true;
      hostcore::Util::Log("hall: splash done, Main active after frame " + std::to_string(frames));
    }
  }
  return frames;
}

// The screen as the last frame left it, as a PNG (the screen is opaque: RGB).
bool Player::WriteCapture() const {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  engine::Texture2D shot(w, h, engine::TextureFormat::RGB24, "capture");
  shot.ReadPixels(engine::Rect{0, 0, float(w), float(h)}, 0, 0);
  const std::vector<std::uint8_t> png = shot.EncodeToPNG();
  std::string error;
  if (png.empty()) error = "the picture could not be encoded";
  if (error.empty() && engine::ReplaceFile(options_.captureFile, png, error)) {
    hostcore::Util::Log("hall: screen captured to " + options_.captureFile);
    return true;
  }
  std::fprintf(stderr, "hall run: cannot write the capture %s: %s\n", options_.captureFile.c_str(), error.c_str());
  return false;
}

int Player::Run() {
  // Declared first: the activity outlives the engine, whose shutdown destroys the bridge.
  InstalledActivity activity;
  engine::Engine engine;
  Configure();
  // Before the first scene: the Lua state reads its bytecode setting when it is made.
  hostcore::Settings::Load();
  FirstScene::Build();
  InstallSignalHandlers();
  engine::Log::Info("hall " HALL_VERSION ": package " + engine::Application::streamingAssetsPath() + ", data " +
                    engine::Application::persistentDataPath() + (options_.fixedStep ? ", fixed step" : ""));

  const long frames = Loop(engine);
  const bool captured = options_.captureFile.empty() || WriteCapture();
  if (g_signal) {
    hostcore::Util::Log("hall: stopped by signal " + std::to_string(g_signal) + " after " + std::to_string(frames) +
                        " frames");
    engine.Pause(true);
  } else {
    hostcore::Util::Log("hall: ended after " + std::to_string(frames) + " frames");
  }
  engine.Quit();
  if (phone_) {
    phone_->WriteRecord(*activity.activity);
    device::DevicePlugins::Uninstall();
  }
  return captured ? 0 : 1;
}

// Why the package folder cannot serve, or nothing when it can.
std::optional<std::string> PackageRefusal(const std::string& dir) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(dir, ec);
  if (ec) return ec.message();
  if (!std::filesystem::is_directory(status)) return "not a folder";
  return std::nullopt;
}

// Makes the data folder when missing and proves it takes files, so a start that could not
// keep its log, its bundles or its stamp stops before the first frame.
std::optional<std::string> DataRefusal(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::error_code statError;
  if (!std::filesystem::is_directory(dir, statError)) return ec ? ec.message() : "not a folder";
  std::string probe = (std::filesystem::path(dir) / ".hall-probe-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

}  // namespace

int RunPlayer(int argc, char** argv) {
  std::string error;
  const auto options = ParsePlayerOptions(argc, argv, HALL_DEFAULT_PACKAGE, error);
  if (!options) {
    std::fprintf(stderr, "hall run: %s\n(see hall --help)\n", error.c_str());
    return 2;
  }
  if (const auto why = PackageRefusal(options->packageDir)) {
    std::fprintf(stderr, "hall run: cannot use the package folder %s: %s\n", options->packageDir.c_str(), why->c_str());
    return 1;
  }
  if (const auto why = DataRefusal(options->dataDir)) {
    std::fprintf(stderr, "hall run: cannot use the data folder %s: %s\n", options->dataDir.c_str(), why->c_str());
    return 1;
  }
  const engine::Log::Token stderrToken = engine::Log::Subscribe([](engine::LogLevel, std::string_view line) {
    std::string text(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
  });
  std::optional<device::PhoneFile> phone;
  if (!options->phoneFile.empty()) {
    phone = device::PhoneFile::Read(options->phoneFile, error);
    if (!phone) {
      std::fprintf(stderr, "hall run: cannot use the phone file %s: %s\n", options->phoneFile.c_str(), error.c_str());
      return 1;
    }
  }
  const int code = Player(*options, std::move(phone)).Run();
  engine::Log::Unsubscribe(stderrToken);
  return code;
}
