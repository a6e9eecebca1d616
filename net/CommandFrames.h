#pragma once
// The command socket's wire format. Outgoing: [u32 length of header and body][header][body],
// the header being [u8 target type][u16 server id][u16 0][i32 0][u16 command] (11 bytes) or,
// for target type 39, the game-data wrapper [u8 4][i32 server id][i32 0][u16 1039][i32 command]
// (15 bytes). Incoming: [u32 length][u8][u32][u32][u16 command][payload], command 1039 carrying
// the real command as the i32 in front of the payload. All integers little-endian.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hostcore {

struct CommandFrames {
  static constexpr int CMD_GAME_DATA = 1039;
  static constexpr int CMD_VOICE_DATA = 10147;
  static constexpr int HEAD_BASE_LEN = 11;
  static constexpr std::uint8_t kGameDataTarget = 39;  // the target type sent inside the wrapper
  static constexpr std::uint8_t kGameDataWireType = 4;  // the type byte the wrapper carries
  // The largest frame the socket accepts: one announced length must not grow the
  // accumulator without bound.
  static constexpr std::uint32_t kMaxFrame = 16u << 20;

  // One whole outgoing frame. Throws std::length_error when the length would not fit.
  static std::vector<std::uint8_t> Build(std::uint16_t command, std::span<const std::uint8_t> body,
                                         std::uint8_t targetType, std::int32_t serverId);
};

// The receive accumulator: bytes in, complete commands out, in the order received. Frames
// whose body holds 10 bytes or fewer, and voice frames, are dropped. One owner at a time.
class CommandFrameReader {
 public:
  // Takes the bytes of one read and calls sink(int code, std::span<const uint8_t> payload)
  // for each complete command. Answers the error text when a frame is malformed (a length
  // beyond kMaxFrame or negative as a signed count, a game-data body too short for its
  // command); the commands before it were handed out, and the reader is then spent.
  template <class Sink>
  std::optional<std::string> Feed(std::span<const std::uint8_t> bytes, Sink&& sink);

  // Bytes received and not yet consumed.
  std::size_t Buffered() const { return pending_.size(); }
  void Clear() { pending_.clear(); }

 private:
  // Cuts the frames of `data`; answers how many bytes were consumed, or sets `error`.
  template <class Sink>
  [[gnu::always_inline]] static std::size_t Cut(std::span<const std::uint8_t> data, Sink& sink, std::optional<std::string>& error);
  static std::optional<std::string> CheckLength(std::uint32_t length);
  // The command of one body and where its payload starts; false when the frame is dropped.
  static bool Decode(std::span<const std::uint8_t> body, int& code, std::size_t& payloadAt,
                     std::optional<std::string>& error);
  static std::string ShortGameData(std::size_t size);
  static std::uint32_t LoadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
  }

  std::vector<std::uint8_t> pending_;
};

// Inline: it runs once per received frame.
inline bool CommandFrameReader::Decode(std::span<const std::uint8_t> body, int& code, std::size_t& payloadAt,
                                       std::optional<std::string>& error) {
  if (body.size() <= 10) return false;
  // [u8][u32][u32] are not used.
  code = body[9] | body[10] << 8;
  payloadAt = CommandFrames::HEAD_BASE_LEN;
  if (code == CommandFrames::CMD_GAME_DATA) {
    if (body.size() < payloadAt + 4) {
      error = ShortGameData(body.size());
      return false;
    }
    code = static_cast<std::int32_t>(LoadU32(body.data() + payloadAt));
    payloadAt += 4;
  }
  return code != CommandFrames::CMD_VOICE_DATA;
}

template <class Sink>
[[gnu::always_inline]] inline std::size_t CommandFrameReader::Cut(std::span<const std::uint8_t> data, Sink& sink,
                                    std::optional<std::string>& error) {
  std::size_t at = 0;
  while (data.size() - at > 3) {
    const std::uint32_t length = LoadU32(data.data() + at);
    if (length > CommandFrames::kMaxFrame) {  // the one test per frame; the text only when it fails
      error = CheckLength(length);
      return at;
    }
    if (data.size() - at - 4 < length) break;  // the rest of the frame is still to come
    const auto body = data.subspan(at + 4, length);
    at += 4 + std::size_t(length);
    int code = 0;
    std::size_t payloadAt = 0;
    if (Decode(body, code, payloadAt, error)) sink(code, body.subspan(payloadAt));
    if (error) return at;
  }
  return at;
}

template <class Sink>
std::optional<std::string> CommandFrameReader::Feed(std::span<const std::uint8_t> bytes, Sink&& sink) {
  std::optional<std::string> error;
  if (!pending_.empty()) {
    // Complete the kept frame with only the bytes it lacks, so the frames behind it are cut
    // straight from `bytes` (their payloads point there) instead of being copied in first.
    auto take = [&](std::size_t want) {
      const std::size_t n = std::min(want, bytes.size());
      pending_.insert(pending_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
      bytes = bytes.subspan(n);
    };
    if (pending_.size() < 4) take(4 - pending_.size());
    if (pending_.size() < 4) return error;
    const std::uint32_t length = LoadU32(pending_.data());
    if (length > CommandFrames::kMaxFrame) return CheckLength(length);
    take(4 + std::size_t(length) - pending_.size());
    if (pending_.size() < 4 + std::size_t(length)) return error;  // the rest is still to come
    Cut(pending_, sink, error);
    pending_.clear();
    if (error) return error;
  }
  // Whole frames straight from the read, only a tail kept.
  const std::size_t used = Cut(bytes, sink, error);
  if (!error) pending_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(used), bytes.end());
  return error;
}

}  // namespace hostcore
