#include "net/CommandFrames.h"

#include <stdexcept>

#include "net/ByteBuffer.h"

namespace hostcore {

std::vector<std::uint8_t> CommandFrames::Build(std::uint16_t command, std::span<const std::uint8_t> body,
                                               std::uint8_t targetType, std::int32_t serverId) {
  ByteBuffer header;
  if (targetType == kGameDataTarget) {
    header.WriteByte(kGameDataWireType);
    header.WriteInt(serverId);
    header.WriteInt(0);
    header.WriteShort(CMD_GAME_DATA);
    header.WriteInt(command);
  } else {
    header.WriteByte(targetType);
    header.WriteShort(static_cast<std::uint16_t>(serverId));  // the short header keeps its low 16 bits
    header.WriteShort(0);
    header.WriteInt(0);
    header.WriteShort(command);
  }
  const std::span<const std::uint8_t> head = header.Written();
  // The peer reads the length as a signed count.
  if (body.size() > static_cast<std::size_t>(INT32_MAX) - head.size())
    throw std::length_error("command frame too long: " + std::to_string(body.size()) + " body bytes");
  ByteBuffer frame;
  frame.WriteInt(static_cast<std::int32_t>(head.size() + body.size()));
  std::vector<std::uint8_t> out = frame.ToBytes();
  out.reserve(out.size() + head.size() + body.size());
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::optional<std::string> CommandFrameReader::CheckLength(std::uint32_t length) {
  if (length > 0x7FFFFFFFu) return "Invalid frame length " + std::to_string(static_cast<std::int32_t>(length));
  if (length > CommandFrames::kMaxFrame)
    return "Frame length " + std::to_string(length) + " above the limit of " +
           std::to_string(CommandFrames::kMaxFrame);
  return std::nullopt;
}

std::string CommandFrameReader::ShortGameData(std::size_t size) {
  return "Game data frame of " + std::to_string(size) + " bytes has no command";
}

}  // namespace hostcore
