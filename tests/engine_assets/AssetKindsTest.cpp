/*
 * Feeds small pictures, sounds, a font, materials and movie headers, most of them built in memory,
 * to the asset decoders and checks the values they give. Bad input must come back as an empty
 * result, false or a negative duration, so cut, oversized and mislabelled data is passed in as
 * well. Several samples are patched at fixed byte offsets of the PNG, WAV or MP4 layout, so a
 * change to how they are built could move the patched field. Layer names are static and are reset
 * around the test that changes them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Fixtures.h"
#include "engine/Asset.h"
#include "engine/AudioHeader.h"
#include "engine/Font.h"
#include "engine/Layers.h"
#include "engine/Material.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Texture2D.h"
#include "engine/VideoClip.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

using namespace engine;

// Compound endings such as .node.json must win over plain .json, and the match is made at the end
// of the path: node.json.png is a picture. An unknown ending counts as text.
TEST(AssetKinds, ExtensionGivesTheKind) {
  struct Case {
    const char* path;
    AssetKind kind;
  } cases[] = {{"a/b.bytes", AssetKind::Text},          {"a/b.lua", AssetKind::Text},
               {"a/b.ini", AssetKind::Text},            {"a/b.json", AssetKind::Text},
               {"a/b.node.json", AssetKind::NodeTemplate}, {"a/b.scene.json", AssetKind::Scene},
               {"a/b.mat.json", AssetKind::Material},   {"a/b.jpg", AssetKind::Texture},
               {"a/b.png", AssetKind::Texture},         {"a/b.ogg", AssetKind::AudioClip},
               {"a/b.ttf", AssetKind::Font},            {"a/b.mp4", AssetKind::Video},
               {"a/b.unknown", AssetKind::Text},        {"a/node.json.png", AssetKind::Texture}};
  for (const auto& c : cases) EXPECT_EQ(Asset::KindOfPath(c.path), c.kind) << c.path;
  // The name runs to the first dot of the file name and keeps its capitals.
  EXPECT_EQ(Asset::NameOfPath("assets/ui/Coin.x.png"), "Coin");
}

TEST(Texture2D, DecodedPixelsKeepTheirPlacesThroughPngRoundTrip) {
  std::string error;
  auto png = fixtures::Png(3, 2);
  auto tex = Texture2D::Decode("t", "t.png", png.data(), png.size(), error);
  ASSERT_TRUE(tex) << error;
  EXPECT_EQ(tex->width(), 3);
  EXPECT_EQ(tex->height(), 2);
  EXPECT_EQ(tex->format(), TextureFormat::RGBA32);
  // Red and green hold x and y in this picture, so swapped axes or flipped rows would show.
  EXPECT_EQ(tex->GetPixel32(2, 1), Color32(2, 1, 7, 255));
  EXPECT_EQ(tex->GetPixel32(9, -3), Color32(2, 0, 7, 255));  // clamped to the edge
  // An alpha of 6 shows that the round trip neither drops transparency nor alters the colours
  // because of it.
  tex->SetPixel(0, 0, Color32(9, 8, 7, 6));
  auto again = tex->EncodeToPNG();
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(again.data(), again.size(), error)) << error;
  EXPECT_EQ(back.GetPixels32(), tex->GetPixels32());
}

TEST(Texture2D, DecodesJpegPictures) {
  std::string error;
  auto jpg = fixtures::Jpeg(16, 8, 200, 40, 90);
  auto tex = Texture2D::Decode("j", "j.jpg", jpg.data(), jpg.size(), error);
  ASSERT_TRUE(tex) << error;
  EXPECT_EQ(tex->width(), 16);
  EXPECT_EQ(tex->height(), 8);
  Color32 c = tex->GetPixel32(7, 3);
  // JPEG is lossy, so the colours may be a few steps off; it carries no alpha, which must read as
  // 255.
  EXPECT_NEAR(c.r, 200, 4);
  EXPECT_NEAR(c.g, 40, 4);
  EXPECT_NEAR(c.b, 90, 4);
  EXPECT_EQ(c.a, 255);
}

TEST(Texture2D, Rgb24ReadsBackAScreenRectangle) {
  std::vector<uint8_t> screen(4 * 3 * 4);
  // Red holds the pixel's index, y * 4 + x, so a copied pixel tells where it came from.
  for (int i = 0; i < 12; ++i) screen[size_t(i) * 4] = uint8_t(i), screen[size_t(i) * 4 + 3] = 255;
  Texture2D tex(2, 2, TextureFormat::RGB24);
  // Clipping leaves columns 2 to 3 and rows 1 to 2. The first pixel copied is 1 * 4 + 2 = 6, the
  // last 2 * 4 + 3 = 11.
  tex.ReadPixels(screen.data(), 4, 3, Rect(2, 1, 4, 4), 0, 0);  // clipped to the screen
  // 2 * 2 pixels of 3 bytes each, with no padding at the row ends.
  EXPECT_EQ(tex.rawData().size(), 12u);
  EXPECT_EQ(tex.GetPixel32(0, 0), Color32(6, 0, 0, 255));
  EXPECT_EQ(tex.GetPixel32(1, 1), Color32(11, 0, 0, 255));
  std::string error;
  auto png = tex.EncodeToPNG();
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(png.data(), png.size(), error)) << error;
  EXPECT_EQ(back.GetPixel32(1, 0), Color32(7, 0, 0, 255));
}

TEST(Texture2D, ReadsPixelsFromTheScreenBuffer) {
  Engine engine;
  Screen::SetResolution(8, 4, false);
  Screen::SetPixel(5, 3, Color32(1, 2, 3, 255));
  Texture2D tex(8, 4, TextureFormat::RGB24);
  // Without a buffer argument the pixels come from Screen, so its size and content have to be set
  // first.
  tex.ReadPixels(Rect(0, 0, 8, 4), 0, 0);
  EXPECT_EQ(tex.GetPixel32(5, 3), Color32(1, 2, 3, 255));
  EXPECT_EQ(tex.GetPixel32(0, 0), Color32(0, 0, 0, 255));
}

TEST(Texture2D, RefusesBrokenAndOversizedPictures) {
  std::string error;
  auto png = fixtures::Png(2, 2);
  // 40 bytes keep the signature and the whole header chunk (8 + 25 = 33) but no usable picture
  // data.
  std::vector<uint8_t> cut(png.begin(), png.begin() + 40);
  EXPECT_FALSE(Texture2D::Decode("t", "", cut.data(), cut.size(), error));
  // A header announcing 17000 x 16 pixels is refused before decoding.
  std::vector<uint8_t> huge = png;
  // Width and height are big-endian at bytes 16 and 20: 0x4268 is 17000. The chunk's checksum is
  // left as it was, so the error must speak of the cap to show that the size was what got refused.
  huge[16] = 0, huge[17] = 0, huge[18] = 0x42, huge[19] = 0x68;
  huge[20] = 0, huge[21] = 0, huge[22] = 0, huge[23] = 16;
  EXPECT_FALSE(Texture2D::Decode("t", "", huge.data(), huge.size(), error));
  EXPECT_NE(error.find("cap"), std::string::npos) << error;
}

TEST(AudioHeader, WavHeadersGiveChannelsFrequencyAndLength) {
  struct Case {
    int channels, frequency, bits, frames;
    float length;
  } cases[] = {{1, 8000, 16, 8000, 1.f}, {2, 44100, 16, 22050, 0.5f}, {2, 22050, 8, 11025, 0.5f}};
  for (const auto& c : cases) {
    auto wav = fixtures::Wav(c.channels, c.frequency, c.bits, c.frames);
    AudioHeader h;
    std::string error;
    ASSERT_TRUE(AudioHeader::Parse(".wav", wav.data(), wav.size(), h, error)) << error;
    EXPECT_EQ(h.channels, c.channels);
    EXPECT_EQ(h.frequency, c.frequency);
    // samples counts frames, one for both channels of a stereo file: 22050 frames at 44100 Hz last
    // 0.5 s.
    EXPECT_EQ(h.samples, uint64_t(c.frames));
    EXPECT_FLOAT_EQ(h.length(), c.length);
  }
}

TEST(AudioHeader, RefusesBrokenFilesAndCountsOnlyPresentData) {
  auto wav = fixtures::Wav(1, 1000, 16, 1000);
  AudioHeader h;
  std::string error;
  // A data chunk declaring more than is there counts what is there.
  std::vector<uint8_t> cut(wav.begin(), wav.begin() + 44 + 200);
  ASSERT_TRUE(AudioHeader::Parse(".wav", cut.data(), cut.size(), h, error)) << error;
  // 200 bytes after the 44-byte header, at 2 bytes a frame, are 100 frames.
  EXPECT_EQ(h.samples, 100u);
  // 20 bytes end right after the format chunk's id and size, before its content.
  std::vector<uint8_t> noFormat(wav.begin(), wav.begin() + 20);
  EXPECT_FALSE(AudioHeader::Parse(".wav", noFormat.data(), noFormat.size(), h, error));
  // A format chunk claiming 4 GB stops the walk instead of reading past the end.
  auto huge = wav;
  huge[16] = huge[17] = huge[18] = huge[19] = 0xff;
  EXPECT_FALSE(AudioHeader::Parse(".wav", huge.data(), huge.size(), h, error));
  auto notOgg = fixtures::Bytes("OggS but nothing else");
  EXPECT_FALSE(AudioHeader::Parse(".ogg", notOgg.data(), notOgg.size(), h, error));
  // The extension picks the parser, so a valid WAV passed as .ogg is refused.
  EXPECT_FALSE(AudioHeader::Parse(".ogg", wav.data(), wav.size(), h, error));
}

TEST(Font, ReadsGlyphMetricsOfATrueTypeFont) {
  const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no system font";
  const std::string file = halltest::ReadWholeFile(path);
  const std::vector<uint8_t> bytes(file.begin(), file.end());
  std::string error;
  auto font = Font::Decode("DejaVuSans", "dejavusans.ttf", bytes, error);
  ASSERT_TRUE(font) << error;
  const FontFace& f = font->face();
  EXPECT_TRUE(f.HasGlyph('A'));
  EXPECT_FALSE(f.HasGlyph(0x10FFFD));
  // The size is the full height from ascent to descent, and descent is subtracted because it is
  // negative below the baseline. Advances grow in proportion to the size.
  EXPECT_NEAR(f.Ascent(20) - f.Descent(20), 20.f, 0.01f);
  EXPECT_GT(f.Advance('W', 20), f.Advance('i', 20));
  EXPECT_NEAR(f.Advance('W', 40), 2 * f.Advance('W', 20), 0.01f);
  EXPECT_FALSE(Font::Decode("x", "x.ttf", fixtures::Bytes("not a font at all"), error));
}

TEST(Material, ReadsShaderAndPropertiesAndRefusesBadOnes) {
  std::string error;
  auto mat = Material::Decode("m", "m.mat.json",
                              R"({"shader":"UI/Default","floats":{"_Cut":0.5},"colors":{"_Color":[1,0,0]},
                                  "vectors":{"_V":[1,2,3,4]},"textures":{"_MainTex":"atlas"}})",
                              error);
  ASSERT_TRUE(mat) << error;
  EXPECT_EQ(mat->shader(), "UI/Default");
  EXPECT_FLOAT_EQ(mat->GetFloat("_Cut"), 0.5f);
  // The colour was given as three numbers, so its alpha defaults to 1.
  EXPECT_FLOAT_EQ(mat->GetColor("_Color").a, 1.f);
  EXPECT_FLOAT_EQ(mat->GetVector("_V").w, 4.f);
  EXPECT_EQ(mat->GetTextureName("_MainTex"), "atlas");
  EXPECT_FALSE(mat->HasProperty("_Other"));
  // The bad ones lack a shader, give a colour a single number, or have an array at the top instead
  // of an object.
  for (const char* bad : {R"({"floats":{}})", R"({"shader":"s","colors":{"_C":[1]}})", R"([1])"})
    EXPECT_FALSE(Material::Decode("m", "", bad, error)) << bad;
}

namespace {
std::vector<uint8_t> Box(const char* type, std::vector<uint8_t> body) {
  // An MP4 box starts with its own size, big-endian and counting these 8 header bytes, followed by
  // a four-letter type.
  uint32_t size = uint32_t(body.size() + 8);
  std::vector<uint8_t> out = {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)};
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
}  // namespace

TEST(VideoClip, DurationComesFromTheMovieHeader) {
  std::vector<uint8_t> mvhd(100, 0);
  mvhd[15] = 100;                  // timescale 100 (version 0)
  mvhd[18] = 0x01, mvhd[19] = 0x2c;  // duration 300
  auto file = Box("ftyp", {'i', 's', 'o', 'm'});
  auto moov = Box("moov", Box("mvhd", mvhd));
  file.insert(file.end(), moov.begin(), moov.end());
  // 0x012c is 300 units, and at 100 units a second that is 3 s.
  EXPECT_DOUBLE_EQ(VideoClip::ReadDuration(file.data(), file.size()), 3.0);
  // A box size past the end stops the walk.
  auto lying = file;
  // The ftyp box takes 8 + 4 = 12 bytes, so byte 12 is the top byte of the next size. A negative
  // duration means that none was found.
  lying[12] = 0x7f;  // the moov box's size
  EXPECT_LT(VideoClip::ReadDuration(lying.data(), lying.size()), 0);
  std::string error;
  EXPECT_FALSE(VideoClip::Decode("v", "v.mp4", Box("ftyp", {}), error));
}

TEST(Layers, NamesAndIndicesBothWays) {
  Layers::Reset();
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(Layers::NameToLayer("ui"), -1);
  EXPECT_EQ(Layers::NameToLayer(""), -1);
  EXPECT_EQ(Layers::LayerToName(0), "Default");
  EXPECT_EQ(Layers::LayerToName(32), "");
  Layers::SetName(8, "Fish");
  EXPECT_EQ(Layers::NameToLayer("Fish"), 8);
  // An unknown name adds no bit to the mask: 32 + 256 = 288.
  EXPECT_EQ(Layers::GetMask({"UI", "Fish", "none"}), (1u << 5) | (1u << 8));
  // Names are static, so "Fish" would stay for later tests without this reset.
  Layers::Reset();
  EXPECT_EQ(Layers::NameToLayer("Fish"), -1);
}

// Scripts set a node's layer as a plain number; only the 32 layers exist.
TEST(Layers, ANodeTakesOnlyALayerThatExists) {
  Engine engine;
  halltest::LogCapture log;
  Node* n = Node::New("n");
  n->SetLayer(31);
  // A refused value leaves the layer at 31 and logs one line, so three bad values give three
  // lines.
  for (int bad : {32, -1, 1 << 30}) n->SetLayer(bad);
  EXPECT_EQ(n->layer(), 31);
  EXPECT_EQ(log.Count("is outside 0 to 31"), 3);
}
