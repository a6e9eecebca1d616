/*
 * Checks message framing in both directions. Slicer cuts a message into frames made of a two-byte
 * little-endian length, a flag byte and up to 4095 body bytes; on the way back, CircularBuffer,
 * Extractor and Joiner turn received bytes into messages again. Receiver chains those three, so
 * the stream tests hand it raw bytes and compare the messages and faults it collected. The
 * remaining tests call a single class directly to fix its limits and exact bytes.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "net/mom/ByteReader.h"
#include "net/mom/CircularBuffer.h"
#include "net/mom/Extractor.h"
#include "net/mom/Joiner.h"
#include "net/mom/MessageBuilder.h"
#include "net/mom/Slicer.h"

namespace mom {
namespace {

using Bytes = std::vector<uint8_t>;

// The bytes repeat every 256, while a full slice is 4095 long, so neighbouring slices start at
// different values: the first at 1, the second at 250 (4095 * 7 + 1, cut to a byte). Slices joined
// in the wrong order therefore change the message.
Bytes Pattern(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 1);
  return b;
}

// Feeds a stream through buffer, extractor and joiner in the given chunk sizes.
struct Receiver {
  CircularBuffer buffer{4096};
  Extractor extractor{4096};
  Joiner joiner;
  std::vector<Bytes> messages;
  std::vector<Joiner::Outcome> faults;
  bool failed = false;

  void Feed(std::span<const uint8_t> stream, size_t chunk) {
    size_t at = 0;
    while (at < stream.size() && !failed) {
      size_t n = buffer.Write(stream.subspan(at, std::min(chunk, stream.size() - at)));
      // A write that takes nothing would leave `at` unchanged and loop forever. The assertion
      // returns from Feed only; the calling test carries on.
      ASSERT_GT(n, 0u);
      at += n;
      int count = 0;
      // A failure ends the loop at its next check, so bodies extracted before the bad frame still
      // reach the joiner below.
      if (extractor.Process(buffer, count) == PackerError::Failed) failed = true;
      for (auto& body : extractor.Packages) {
        Bytes message;
        auto outcome = joiner.Add(std::move(body), message);
        if (outcome == Joiner::Outcome::Message) messages.push_back(message);
        else if (outcome != Joiner::Outcome::Held) faults.push_back(outcome);
      }
      extractor.Packages.clear();
    }
  }
};

// `length` is written as given and never checked against `rest`, which lets tests build malformed
// frames. Frame(2, {3, 0x00}) gives 02 00 03 00.
Bytes Frame(uint16_t length, std::initializer_list<uint8_t> rest) {
  Bytes b{static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8)};
  b.insert(b.end(), rest);
  return b;
}

TEST(Slicer, SliceBoundaries) {
  struct Case {
    size_t size;
    std::vector<std::pair<size_t, uint8_t>> frames;  // slice size, flag
  };
  for (const Case& c : std::vector<Case>{{1, {{1, 1}}},
                                         {4095, {{4095, 1}}},
                                         {4096, {{4095, 2}, {1, 1}}},
                                         {8190, {{4095, 2}, {4095, 1}}},
                                         {4095 * 255, {}}}) {
    auto frames = Slicer::Slice(c.size);
    ASSERT_TRUE(frames);
    // An empty frame list marks the largest message, where only the frame count and the first flag
    // are checked.
    if (c.frames.empty()) {
      EXPECT_EQ(frames->size(), 255u);
      EXPECT_EQ(frames->front().header[2], 255);
      continue;
    }
    ASSERT_EQ(frames->size(), c.frames.size()) << c.size;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const auto& f = (*frames)[i];
      EXPECT_EQ(f.size, c.frames[i].first);
      // The length field counts the flag byte too: a 4095-byte slice is sent as 4096, bytes 00 10.
      EXPECT_EQ(f.header[0] | (f.header[1] << 8), static_cast<int>(c.frames[i].first + 1));
      EXPECT_EQ(f.header[2], c.frames[i].second);
    }
  }
  EXPECT_FALSE(Slicer::Slice(0));
  EXPECT_FALSE(Slicer::Slice(4095 * 255 + 1));  // would need 256 frames
}

TEST(MessageBuilder, ByteExactPatterns) {
  Bytes aa{0xAA};
  // Length 5 covers the flag and a four-byte message: type 01, the id as 01 00, then AA.
  EXPECT_EQ(*Slicer::Encode(MessageBuilder::Request(1, aa)), (Bytes{0x05, 0x00, 0x01, 0x01, 0x01, 0x00, 0xAA}));
  EXPECT_EQ(MessageBuilder::Push({}), (Bytes{0x00}));
  EXPECT_EQ(MessageBuilder::Sub("ab"), (Bytes{0x05, 0x61, 0x62}));
  EXPECT_EQ(MessageBuilder::Unsub("a\xE9"), (Bytes{0x06, 0x61, '?'}));
  EXPECT_EQ(MessageBuilder::Response(0x0201, 0x0403, aa), (Bytes{0x02, 0x01, 0x02, 0x03, 0x04, 0xAA}));
  EXPECT_EQ(MessageBuilder::Response(7, 6, {}), (Bytes{0x02, 0x07, 0x00, 0x06, 0x00}));
  EXPECT_EQ(MessageBuilder::Ping(255), (Bytes{0x03, 0xFF}));
  EXPECT_EQ(MessageBuilder::Pong(9), (Bytes{0x04, 0x09}));
  EXPECT_EQ(MessageBuilder::Pub("s", aa), (Bytes{0x07, 's', 0xAA}));
}

TEST(ByteReader, ReadsLittleEndianAndRefusesToRunPastTheEnd) {
  Bytes two{0x01, 0x02};
  ByteReader reader(two);
  EXPECT_EQ(reader.U8(), 1);
  EXPECT_THROW(reader.U16(), std::out_of_range);
  Bytes four{0x34, 0x12, 0x09, 0x08};
  ByteReader r2(four);
  EXPECT_EQ(r2.U16(), 0x1234);
  EXPECT_EQ(r2.Rest().size(), 2u);
}

TEST(Extractor, LengthFieldSplitAcrossReceives) {
  Receiver r;
  Bytes stream = *Slicer::Encode(Bytes{0x00, 0x42});
  r.Feed(std::span(stream).first(1), 1);
  EXPECT_TRUE(r.messages.empty());
  r.Feed(std::span(stream).subspan(1), 1);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0], (Bytes{0x00, 0x42}));
}

TEST(Extractor, LengthCap) {
  for (uint16_t length : {uint16_t{4096}, uint16_t{4097}, uint16_t{0xFFFF}}) {
    Receiver r;
    Bytes frame = Frame(length, {1});
    // Length 4096 gets its full 4098 bytes. Length 4097 gets the same 4098, one short of complete,
    // so it must be refused on the length field alone.
    frame.resize(2 + std::min<size_t>(length, 4096), 0x00);
    r.Feed(frame, 4096);
    EXPECT_EQ(r.failed, length > 4096) << length;
    EXPECT_EQ(r.messages.size(), length > 4096 ? 0u : 1u);
  }
}

TEST(Joiner, FlagsJoinOrFail) {
  struct Case {
    Bytes stream;
    std::vector<Bytes> messages;
    std::vector<Joiner::Outcome> faults;
  };
  auto cat = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // Flag 1 completes a message and a higher flag holds the slice. In the third case flag 0 must
  // also drop the slice already held, or the last frame would give 00 00 instead of 00. The fourth
  // shows that a zero-length frame is reported and the stream goes on.
  std::vector<Case> cases = {
      {cat({Frame(2, {3, 0x00}), Frame(2, {2, 'a'}), Frame(2, {1, 'b'})}), {{0x00, 'a', 'b'}}, {}},
      {cat({Frame(2, {5, 0x00}), Frame(2, {1, 'z'})}), {{0x00, 'z'}}, {}},  // count not compared
      {cat({Frame(2, {2, 0x00}), Frame(2, {0, 'x'}), Frame(2, {1, 0x00})}), {{0x00}}, {Joiner::Outcome::BadFlag}},
      {cat({Frame(0, {}), Frame(2, {1, 0x00})}), {{0x00}}, {Joiner::Outcome::EmptyFrame}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Receiver r;
    r.Feed(cases[i].stream, 4096);
    EXPECT_EQ(r.messages, cases[i].messages) << "case " << i;
    EXPECT_EQ(r.faults, cases[i].faults) << "case " << i;
  }
}

TEST(Joiner, EndlessSlicesAreCutOffAt255) {
  Joiner joiner;
  Bytes message;
  for (int i = 0; i < 255; ++i) ASSERT_EQ(joiner.Add(Bytes{2, 'x'}, message), Joiner::Outcome::Held);
  // The 256th slice is refused, and the 255 held before it are released as well.
  EXPECT_EQ(joiner.Add(Bytes{2, 'x'}, message), Joiner::Outcome::TooManySlices);
  EXPECT_EQ(joiner.HeldSlices(), 0u);
}

TEST(Framing, RandomChunksGiveTheSameMessages) {
  // The fixed seed makes a failing round repeatable, while the generator runs on between rounds so
  // that their chunk sizes differ.
  std::mt19937 rng(7);
  std::vector<Bytes> sent;
  Bytes stream;
  for (size_t size : {1u, 2u, 4094u, 4095u, 4096u, 9000u, 3u, 20000u, 1u}) {
    sent.push_back(Pattern(size));
    Bytes framed = *Slicer::Encode(sent.back());
    stream.insert(stream.end(), framed.begin(), framed.end());
  }
  for (int round = 0; round < 20; ++round) {
    Receiver r;
    size_t at = 0;
    while (at < stream.size()) {
      // Chunks run from 1 to 5000 bytes, so some exceed the 4096-byte buffer and Feed has to pass
      // them on in several writes.
      size_t n = std::min<size_t>(1 + rng() % 5000, stream.size() - at);
      r.Feed(std::span(stream).subspan(at, n), n);
      at += n;
    }
    ASSERT_FALSE(r.failed);
    ASSERT_EQ(r.messages, sent) << "round " << round;
  }
}

TEST(CircularBuffer, WriteBeyondRoomFailsAndArrangeRegainsIt) {
  CircularBuffer b(10);
  EXPECT_FALSE(b.MoveByWrite(11));
  EXPECT_TRUE(b.MoveByWrite(9));
  EXPECT_TRUE(b.Overload());
  EXPECT_TRUE(b.MoveByRead(8));
  EXPECT_FALSE(b.MoveByRead(2));
  // One unread byte remains at offset 8. Arrange moves it to the front, which turns the single
  // writable byte into nine.
  b.Arrange();
  EXPECT_EQ(b.Head(), 0);
  EXPECT_EQ(b.Tail(), 1);
  EXPECT_EQ(b.WritableSize(), 9);
}

}  // namespace
}  // namespace mom
