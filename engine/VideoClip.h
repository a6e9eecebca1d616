#pragma once
// VideoClip: the bytes of an ".mp4" entry and its duration, read from the movie header
// ("mvhd" box). Nothing is decoded: the video player only needs the length. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace engine {

class VideoClip final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Video;
  AssetKind kind() const override { return kKind; }

  // Null with `error` set when the bytes hold no movie header.
  static std::shared_ptr<VideoClip> Decode(std::string name, std::string path, std::vector<uint8_t> bytes,
                                           std::string& error);
  // The duration in seconds of an MP4 file, or a negative value when none is found.
  static double ReadDuration(const uint8_t* data, size_t size);

  double length() const { return length_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  VideoClip(std::string name, std::string path, std::vector<uint8_t> bytes, double length)
      : Asset(std::move(name), std::move(path)), bytes_(std::move(bytes)), length_(length) {}
  std::vector<uint8_t> bytes_;
  double length_;
};

}  // namespace engine
