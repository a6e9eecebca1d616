#pragma once
// Stand-in of the native share sheet: a request with a title, a text, image files under file
// names and target apps; opening it records it. The test completes a share with a result
// code and the picked app's identifier, from any thread; the completion runs on the main
// thread at the next native-message delivery.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace device {

class SharePlugin {
 public:
  struct File {
    std::string name;
    std::vector<std::uint8_t> png;
  };
  struct Request {
    std::optional<std::string> title;
    std::optional<std::string> text;
    std::vector<File> files;
    std::vector<std::pair<std::string, std::string>> targets;  // package name, class name
    std::function<void(int result, const std::string& app)> completion;
  };

  SharePlugin() = delete;

  // Opens the sheet; answers the request's index in the record.
  static std::size_t Open(Request request);

  // ---- test control ----
  // Hands the completion of request `index` to the main thread; false when there is none.
  static bool Complete(std::size_t index, int result, const std::string& app);
  static std::vector<Request> requests();
  static void Reset();
};

}  // namespace device
