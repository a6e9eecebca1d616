#pragma once
// The bindings fixture with a loopback HTTP peer, and bounded waits that step frames while a
// transfer runs on the worker thread.

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "tests/bindings/BindingsFixture.h"
#include "tools/httppeer/HttpPeer.h"

class WebFixture : public BindingsFixture {
 protected:
  // Steps frames until `done` holds, at most about ten seconds of frames; answers `done()`.
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  bool LuaUntil(const std::string& expr) {
    return StepUntil([&] { return Eval<bool>(expr); });
  }
  // The path below the writable data folder.
  std::string DataPath(const std::string& rel) const { return (root_ / "data" / rel).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A body of n bytes that shows where each byte belongs.
  static std::string Body(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return s;
  }
  std::string Quote(const std::string& s) const { return "'" + s + "'"; }

  httppeer::HttpPeer peer_;
};
