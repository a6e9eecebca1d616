/*
 * Builds zip archives in memory, some of them damaged or misleading, and follows them through
 * AssetBundle: open, look up an asset by name, load it now or in a later frame, unload. A bundle
 * can open from an intact directory and still fail to load an entry, so the two results are
 * checked apart. Open bundles sit in a static list, which the fixture empties after each test.
 * Handles show whether an object still lives: they turn false when it is destroyed and do not keep
 * it alive.
 */
#include <gtest/gtest.h>

#include <random>

#include "Fixtures.h"
#include "engine/AssetBundle.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/TextAsset.h"
#include "engine/Texture2D.h"
#include "engine/ZipArchive.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using fixtures::Bytes;

namespace {

class BundleTest : public ::testing::Test {
 protected:
  // Runs while engine_ still exists, since members are destroyed after TearDown(). Bundles left
  // loaded would otherwise show up in the next test's list.
  void TearDown() override { AssetBundle::UnloadAllAssetBundles(true); }

  static std::vector<uint8_t> Sample() {
    // Archive order on purpose not sorted, with capitals and a folder entry's worth of paths.
    return fixtures::Zip({{"assets/ui/Readme.TXT", Bytes("hello")},
                          {"assets/ui/Icons/Coin.png", fixtures::Png(4, 2)},
                          {"assets/ui/sounds/coin.wav", fixtures::Wav(1, 8000, 16, 4000)},
                          {"assets/ui/a.bytes", Bytes("zz")}});
  }
  Engine engine_;
};

std::vector<uint8_t> Garbage(size_t n) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(42);
  std::vector<uint8_t> out(n);
  for (auto& b : out) b = uint8_t(rng());
  // Plant a fake end-of-archive record in the part that must never be read.
  if (n >= 22) out[10] = 'P', out[11] = 'K', out[12] = 5, out[13] = 6;
  return out;
}

}  // namespace

TEST_F(BundleTest, OpensBehindAnOffsetWithGarbageInFront) {
  auto bytes = Garbage(128);
  auto zip = Sample();
  // The archive's inner positions count from its own start, so they must be read relative to byte
  // 128. A search that strayed into the front part could take the planted record for the real one.
  bytes.insert(bytes.end(), zip.begin(), zip.end());
  std::string path = fixtures::WriteTemp("offset.u3d", bytes);
  std::string error;
  AssetBundle* b = AssetBundle::LoadFromFile(path, 128, error);
  ASSERT_NE(b, nullptr) << error;
  EXPECT_EQ(b->name(), "offset.u3d");
  // Asset names come in archive order and in lower case, while the asset's own name keeps the
  // capitals of its file, as "Readme" shows below.
  std::vector<std::string> expected = {"assets/ui/readme.txt", "assets/ui/icons/coin.png",
                                       "assets/ui/sounds/coin.wav", "assets/ui/a.bytes"};
  EXPECT_EQ(b->GetAllAssetNames(), expected);
  auto* text = b->LoadAsset<TextAsset>("readme");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "hello");
  EXPECT_EQ(text->name(), "Readme");
}

TEST_F(BundleTest, RefusesMissingFilesAndOffsetsPastTheEnd) {
  std::string path = fixtures::WriteTemp("short.u3d", Sample());
  std::string error;
  EXPECT_EQ(AssetBundle::LoadFromFile(path + ".none", 0, error), nullptr);
  // 1 MiB lies far beyond this small file, and the error must say that the offset is at fault.
  EXPECT_EQ(AssetBundle::LoadFromFile(path, 1u << 20, error), nullptr);
  EXPECT_NE(error.find("offset"), std::string::npos) << error;
  // An offset into the archive leaves no archive.
  EXPECT_EQ(AssetBundle::LoadFromFile(path, 3, error), nullptr);
  // With offset 3 the end record at the tail was still whole, but the positions it gives no longer
  // fit. None of the failed loads may leave a bundle registered.
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(BundleTest, RejectsTruncatedArchivesCleanly) {
  auto zip = Sample();
  // The end record takes 22 bytes: size - 1 leaves it one byte short, and size - 23 removes it
  // together with the byte before it. A cut at 30 keeps no more than the fixed part of the first
  // local header.
  for (size_t cut : {size_t(0), size_t(1), size_t(30), zip.size() / 2, zip.size() - 23, zip.size() - 1}) {
    std::vector<uint8_t> part(zip.begin(), zip.begin() + std::ptrdiff_t(cut));
    std::string error;
    EXPECT_EQ(AssetBundle::LoadFromMemory(part, error), nullptr) << "cut at " << cut;
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(BundleTest, CorruptEntryDataFailsTheLoadNotTheProcess) {
  auto zip = fixtures::Zip({{"assets/x/big.txt", Bytes(std::string(4000, 'a') + std::string(4000, 'b'))}});
  // The compressed data starts after the 30-byte local header and the name.
  size_t data = 30 + std::string("assets/x/big.txt").size();
  // The name has 16 characters, so bytes 46 to 53 are changed, the start of the compressed stream.
  for (size_t i = data; i < data + 8; ++i) zip[i] ^= 0x5a;
  std::string error;
  AssetBundle* b = AssetBundle::LoadFromMemory(zip, error);
  ASSERT_NE(b, nullptr) << error;  // the directory is intact
  EXPECT_EQ(b->LoadAsset("big"), nullptr);
}

TEST_F(BundleTest, ASizeTheDataCannotGiveIsRefusedBeforeReserving) {
  auto zip = fixtures::Zip({{"assets/x/bomb.txt", Bytes("tiny")}});
  // Claim 100 MB in both the local header and the central directory.
  auto put32 = [&](size_t at, uint32_t v) {
    // Zip numbers are little-endian, so the lowest byte goes first.
    for (int i = 0; i < 4; ++i) zip[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  // The uncompressed size sits at byte 22 of a local header and at byte 24 of a directory entry,
  // which starts with PK 1 2. Both get the same value, so comparing the two would not reveal the
  // lie.
  put32(22, 100u << 20);
  for (size_t i = 0; i + 4 < zip.size(); ++i)
    if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 1 && zip[i + 3] == 2) put32(i + 24, 100u << 20);
  std::string error;
  AssetBundle* b = AssetBundle::LoadFromMemory(zip, error);
  ASSERT_NE(b, nullptr) << error;
  EXPECT_EQ(b->LoadAsset("bomb"), nullptr);
  // LoadAsset() answers null without a reason, so the same bytes are also read through ZipArchive,
  // whose error shows that the stated size was what got refused.
  auto archive = ZipArchive::OpenMemory(zip, error);
  ASSERT_TRUE(archive) << error;
  std::vector<uint8_t> out;
  EXPECT_FALSE(archive->Read(archive->entries()[0], out, error));
  EXPECT_NE(error.find("cannot come from"), std::string::npos) << error;
}

TEST_F(BundleTest, LoadsFromMemoryAsynchronouslyInALaterFrame) {
  auto request = AssetBundle::LoadFromMemoryAsync(Sample());
  auto bad = AssetBundle::LoadFromMemoryAsync(Bytes("not a zip"));
  // Even with the data already in memory, a request completes in a later step and not in the call.
  // A failed one completes too, so isDone() does not mean success: the bundle must still be
  // checked for null.
  EXPECT_FALSE(request->isDone());
  engine_.Step(0.02f);
  ASSERT_TRUE(request->isDone());
  ASSERT_NE(request->assetBundle(), nullptr);
  EXPECT_EQ(request->assetBundle()->GetAllAssetNames().size(), 4u);
  EXPECT_TRUE(bad->isDone());
  EXPECT_EQ(bad->assetBundle(), nullptr);
}

TEST_F(BundleTest, NamesReachAssetsByPathFileNameOrStemIgnoringCase) {
  std::string error;
  AssetBundle* b = AssetBundle::LoadFromMemory(Sample(), error);
  ASSERT_NE(b, nullptr) << error;
  Asset* byPath = b->LoadAsset("assets/ui/icons/coin.png");
  ASSERT_NE(byPath, nullptr);
  EXPECT_EQ(byPath->kind(), AssetKind::Texture);  // any kind: the entry's own
  // The same pointer for each spelling shows that the asset is made once and then reused.
  EXPECT_EQ(b->LoadAsset("Assets/UI/Icons/Coin.PNG"), byPath);
  EXPECT_EQ(b->LoadAsset("coin.png"), byPath);
  EXPECT_EQ(b->LoadAsset("coin"), byPath);  // first of coin.png and coin.wav in archive order
  // coin.png and coin.wav share a stem; asking for a kind passes over the entry that cannot give
  // it.
  EXPECT_EQ(b->LoadAsset("coin", AssetKind::AudioClip)->kind(), AssetKind::AudioClip);
  // Part of a path is neither the full path, the file name nor the stem, so it finds nothing.
  EXPECT_EQ(b->LoadAsset("icons/coin"), nullptr);
  EXPECT_EQ(b->LoadAsset("coin", AssetKind::Font), nullptr);
  EXPECT_TRUE(b->Contains("README.txt"));
}

// A hostile archive cannot name an asset outside its folder: such entries are left out, each
// with a warning, and the rest of the bundle serves as usual.
TEST_F(BundleTest, EntriesNamedOutsideTheirFolderAreLeftOutWithAWarning) {
  // Capture has to start before the load, because the warnings are logged while the bundle is
  // opened.
  halltest::LogCapture log;
  std::string error;
  AssetBundle* b = AssetBundle::LoadFromMemory(fixtures::Zip({{"assets/x/../../evil.txt", Bytes("a")},
                                                              {"/etc/evil.txt", Bytes("b")},
                                                              {"assets/x/sub\\evil.txt", Bytes("c")},
                                                              {"assets/x/./evil.txt", Bytes("d")},
                                                              {"assets/x/good.txt", Bytes("fine")}}),
                                               error);
  ASSERT_NE(b, nullptr) << error;
  EXPECT_EQ(b->GetAllAssetNames(), std::vector<std::string>{"assets/x/good.txt"});
  EXPECT_EQ(b->LoadAsset("evil"), nullptr);
  ASSERT_NE(b->LoadAsset<TextAsset>("good"), nullptr);
  EXPECT_EQ(b->LoadAsset<TextAsset>("good")->text(), "fine");
  // Names are judged as written and not tidied up first: the entry with "./" is left out as well
  // and makes up the fourth warning.
  const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_NE(warnings[0].find("\"assets/x/../../evil.txt\" left out (\"..\" in name)"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("(absolute name)"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[2].find("(backslash in name)"), std::string::npos) << warnings[2];
}

TEST_F(BundleTest, KindTestAndCastAreExact) {
  std::string error;
  AssetBundle* b = AssetBundle::LoadFromMemory(Sample(), error);
  ASSERT_NE(b, nullptr);
  auto* sprite = b->LoadAsset<Sprite>("coin");
  // One png entry serves both as a texture and as a sprite over the whole 4 x 2 picture. They are
  // two objects, and the sprite points to that same texture.
  auto* texture = b->LoadAsset<Texture2D>("coin");
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(sprite->texture(), texture);
  EXPECT_EQ(sprite->rect(), Rect(0, 0, 4, 2));
  Handle<Asset> h(sprite);
  // A cast looks at the object's own kind, so a sprite does not pass for the texture it holds.
  EXPECT_FALSE(AssetCast<Texture2D>(h));
  EXPECT_TRUE(AssetCast<Sprite>(h));
  EXPECT_EQ(static_cast<Asset*>(texture)->As<Sprite>(), nullptr);
}

TEST_F(BundleTest, AssetLoadsAsynchronouslyAndIsMadeOnce) {
  std::string error;
  AssetBundle* b = AssetBundle::LoadFromMemory(Sample(), error);
  ASSERT_NE(b, nullptr);
  auto request = b->LoadAssetAsync("a");
  auto missing = b->LoadAssetAsync("none");
  EXPECT_FALSE(request->isDone());
  engine_.Step(0.02f);
  ASSERT_TRUE(request->isDone());
  // The direct load must return the very object that the request made, although one asks by stem
  // and the other by file name.
  EXPECT_EQ(request->asset(), b->LoadAsset("a.bytes"));
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->asset(), nullptr);
}

TEST_F(BundleTest, UnloadWithObjectsDestroysThemWithoutKeepsThem) {
  std::string error;
  AssetBundle* keep = AssetBundle::LoadFromMemory(Sample(), error);
  AssetBundle* drop = AssetBundle::LoadFromMemory(Sample(), error);
  ASSERT_TRUE(keep && drop);
  Handle<Asset> kept(keep->LoadAsset("readme"));
  Handle<Asset> dropped(drop->LoadAsset("readme"));
  Handle<AssetBundle> keepHandle(keep);
  // Both bundles hold the same data, so the flag makes the difference: false removes the bundle
  // and leaves its loaded assets, true destroys them too.
  keep->Unload(false);
  drop->Unload(true);
  EXPECT_FALSE(keepHandle);
  EXPECT_FALSE(dropped);
  ASSERT_TRUE(kept);
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 0u);
  // The handle does not count as a use, so the sweep takes the asset now that its bundle is gone.
  AssetBundle::UnloadUnusedAssets();
  EXPECT_FALSE(kept);
}

TEST_F(BundleTest, UnloadUnusedAssetsSparesAClipAnAudioSourceHolds) {
  std::string error;
  AssetBundle* b = AssetBundle::LoadFromMemory(Sample(), error);
  ASSERT_NE(b, nullptr);
  auto* clip = b->LoadAsset<AudioClip>("coin");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 1);
  // 4000 frames at 8000 Hz last 0.5 s.
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  Node* n = Node::New("speaker");
  auto* source = n->AddComponent<AudioSource>();
  source->SetClip(clip);
  Handle<AudioClip> h(clip);
  // With the bundle gone, the AudioSource is what keeps the clip from the sweep; once the node is
  // destroyed, the same call frees it.
  b->Unload(false);
  AssetBundle::UnloadUnusedAssets();
  EXPECT_TRUE(h);
  Object::DestroyImmediate(n);
  engine_.Step(0.02f);  // the source's memory goes at the end of the frame
  AssetBundle::UnloadUnusedAssets();
  EXPECT_FALSE(h);
}

// A picture held only by a sprite that is itself unused goes in the same sweep.
TEST_F(BundleTest, UnloadUnusedAssetsAlsoFreesThePictureOfAnUnusedSprite) {
  std::string error;
  AssetBundle* b = AssetBundle::LoadFromMemory(Sample(), error);
  ASSERT_NE(b, nullptr);
  Handle<Sprite> sprite(b->LoadAsset<Sprite>("coin"));
  ASSERT_TRUE(sprite);
  Handle<Texture2D> picture(sprite->texture());
  ASSERT_TRUE(picture);
  // The sprite has to be loose before the sweep, so the bundle goes first and leaves its objects
  // behind.
  b->Unload(false);
  AssetBundle::UnloadUnusedAssets();
  EXPECT_FALSE(sprite);
  EXPECT_FALSE(picture);
}

TEST_F(BundleTest, SpriteSheetSideFileNamesRectsOfItsPicture) {
  auto zip = fixtures::Zip({{"assets/ui/atlas.png", fixtures::Png(8, 8)},
                            {"assets/ui/atlas.sprites.json",
                             Bytes(R"({"sprites":[{"name":"Gem","rect":[2,4,3,2],"pivot":[0,1]}]})")}});
  std::string error;
  AssetBundle* b = AssetBundle::LoadFromMemory(zip, error);
  ASSERT_NE(b, nullptr);
  // The sheet belongs to atlas.png through the shared stem. The lookup ignores case while the
  // sprite keeps the name written in the sheet, and it uses the same Texture2D object that a
  // direct load of the atlas returns.
  auto* gem = b->LoadAsset<Sprite>("gem");
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->name(), "Gem");
  EXPECT_EQ(gem->rect(), Rect(2, 4, 3, 2));
  EXPECT_EQ(gem->pivot(), Vector2(0, 1));
  EXPECT_EQ(gem->texture(), b->LoadAsset<Texture2D>("atlas"));
  EXPECT_EQ(b->LoadAsset("gem"), nullptr);  // only sprite loads read sheets
}
