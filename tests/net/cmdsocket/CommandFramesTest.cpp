// The accumulator on its own: how it keeps partial frames, and that one announced length
// cannot make it grow past its limit.

#include <gtest/gtest.h>

#include <random>

#include "net/CommandFrames.h"
#include "tools/cmdpeer/Peer.h"

namespace {

using hostcore::CommandFrameReader;
using hostcore::CommandFrames;
using Bytes = std::vector<std::uint8_t>;
using Posted = std::vector<std::pair<int, Bytes>>;

Bytes Length(std::uint32_t n) { return {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16), std::uint8_t(n >> 24)}; }

std::optional<std::string> Feed(CommandFrameReader& reader, const Bytes& bytes, Posted& out) {
  return reader.Feed(bytes, [&](int code, std::span<const std::uint8_t> p) { out.emplace_back(code, Bytes(p.begin(), p.end())); });
}

TEST(CommandFrameReaderTest, AnnouncedLengthsAreBoundedBeforeAnythingIsKept) {
  Posted posted;
  CommandFrameReader waiting;
  Bytes partial = Length(CommandFrames::kMaxFrame);
  partial.resize(partial.size() + 100, 0);
  EXPECT_FALSE(Feed(waiting, partial, posted));
  EXPECT_EQ(waiting.Buffered(), 104u);  // at the limit: waited for

  for (std::uint32_t length : {CommandFrames::kMaxFrame + 1, 0x80000000u, 0xFFFFFFFFu}) {
    CommandFrameReader reader;
    const auto error = Feed(reader, Length(length), posted);
    ASSERT_TRUE(error) << length;
    EXPECT_EQ(reader.Buffered(), 0u);
    // The same behind a partial frame already kept.
    CommandFrameReader behind;
    const Bytes split = Length(length);
    EXPECT_FALSE(Feed(behind, Bytes(split.begin(), split.begin() + 2), posted));
    EXPECT_TRUE(Feed(behind, Bytes(split.begin() + 2, split.end()), posted));
  }
  EXPECT_TRUE(posted.empty());
}

TEST(CommandFrameReaderTest, AnySplitOfAStreamPostsTheSameCommands) {
  using P = cmdpeer::Peer;
  Bytes stream;
  Posted expected;
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) {
    Bytes payload(random() % 300, static_cast<std::uint8_t>(i));
    const Bytes frame = i % 3 == 0 ? P::GameDataFrame(i, payload) : P::ServerFrame(static_cast<std::uint16_t>(i), payload);
    stream.insert(stream.end(), frame.begin(), frame.end());
    expected.emplace_back(i, payload);
  }
  for (std::size_t maxChunk : {std::size_t(1), std::size_t(7), std::size_t(8192), stream.size()}) {
    CommandFrameReader reader;
    Posted posted;
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = std::min(stream.size() - at, 1 + random() % maxChunk);
      ASSERT_FALSE(Feed(reader, Bytes(stream.begin() + at, stream.begin() + at + n), posted));
      at += n;
    }
    EXPECT_EQ(posted, expected) << maxChunk;
    EXPECT_EQ(reader.Buffered(), 0u);
  }
}

TEST(CommandFramesTest, OversizedBodiesAreRefused) {
  // The length field is a signed count at the peer; a frame it cannot announce is not sent.
  const Bytes body(16, 0);
  EXPECT_EQ(CommandFrames::Build(1, body, 1, 0).size(), 4u + 11u + 16u);
  EXPECT_EQ(CommandFrames::Build(1, body, 39, 0).size(), 4u + 15u + 16u);
  const std::span<const std::uint8_t> huge(body.data(), std::size_t(INT32_MAX) - 10);  // never read
  EXPECT_THROW(CommandFrames::Build(1, huge, 1, 0), std::length_error);
}

}  // namespace
