// hall: the player of the game hall, and its tools.
#include <cstdio>
#include <string_view>

#include "app/Commands.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  hall run [--package DIR] [--data DIR] [--frames N] [--seconds S] [--fps N] [--fixed-step]\n"
    "           [--phone FILE] [--capture FILE]\n"
    "      runs the client on a package folder (default: the demo package of the build)\n"
    "      --package DIR  streaming-assets (package) folder\n"
    "      --data DIR     writable root for Data/, UserData/ and outLog.txt (default ./hall-data)\n"
    "      --frames N     stop after N frames\n"
    "      --seconds S    stop after S seconds of unscaled game time\n"
    "      --fps N        target frame rate (default 30)\n"
    "      --fixed-step   advance exactly 1/fps per frame without sleeping (reproducible runs)\n"
    "      --phone FILE   the phone's answers, messages and record (JSON; see the README)\n"
    "      --capture FILE after the last frame, the screen as a PNG\n"
    "  hall pack SRC_DIR OUT_FILE [--offset N] [--name-header]\n"
    "      writes an asset bundle from a folder\n"
    "      --offset N     N zero bytes in front (lobby bundles: 128)\n"
    "      --name-header  the header made from OUT_FILE's name in front\n"
    "  hall version\n"
    "  hall --help\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "version" || command == "--version") {
    std::puts("hall " HALL_VERSION);
    return 0;
  }
  if (command == "run") return RunPlayer(argc - 1, argv + 1);
  if (command == "pack") return RunPack(argc - 1, argv + 1);
  std::fprintf(stderr, "hall: unknown command \"%s\"\n%s", argv[1], kUsage);
  return 2;
}
