/*
 * Drives the static ResourceManager through in-memory bundles and checks its bundle lists, its
 * asset caches and its loading calls. Bundles enter through AddBundle, whose flag picks the common
 * or the game list; a load then finds the bundle by name, answers from the cache or the archive,
 * and stores the result under the bundle name joined to the asset name. The lists, caches,
 * handlers and AppInfo settings are static, so they outlast a single call and tests must not lean
 * on what another test left there. An asynchronous load that has to go to a bundle answers only
 * after frames are stepped.
 */
#include "ResourceFixture.h"
#include "engine/Layers.h"
#include "engine/NodeTemplate.h"
#include "engine/TextAsset.h"
#include "engine/Transform.h"

using engine::Asset;
using engine::AssetBundle;
using engine::AssetKind;
using hostcore::AppConst;
using hostcore::AppInfo;
using RM = hostcore::ResourceManager;

namespace {

class ResourceManagerTest : public ResourceFixture {
 protected:
  // Four entries of four kinds: texture, text, sound and node template. Asset names are cut at the
  // first dot after the last slash and lower-cased, so the template is reached as "panel" and the
  // texture as "coin".
  AssetBundle* Ui() {
    return Bundle("ui", {{"Icons/Coin.png", Png()}, {"readme.txt", Bytes("hi")}, {"beep.wav", Wav(50)},
                         {"Panel.node.json", Bytes(R"({"name": "P", "layer": "Water", "position": [1, 2, 3]})")}});
  }
  static std::vector<uint8_t> Png() {
    static const uint8_t png[] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1,
                                  0, 0, 0, 1, 8, 6, 0, 0, 0, 0x1f, 0x15, 0xc4, 0x89, 0, 0, 0, 13, 'I', 'D', 'A',
                                  'T', 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0, 5, 0, 1, 0xff, 0x89, 0x99,
                                  0x3d, 0x1d, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    // The elements are single bytes, so sizeof gives the element count and the range covers the
    // zeros inside the data as well.
    return {png, png + sizeof png};
  }
  // Sorting makes the comparison independent of the cache's own order. The order is by byte, upper
  // case before lower, so "uiIcons/Coin.png" comes before "uicoin" in the expected lists.
  static std::vector<std::string> Keys(const RM::Cache& cache) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : cache) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    return keys;
  }
};

}  // namespace

TEST_F(ResourceManagerTest, AddBundleRegistersUnderTheShortLowerCaseName) {
  AssetBundle* ui = Ui();
  // The extension is dropped and the rest lower-cased, so this is stored as "ui"; lookups
  // lower-case their argument too, which is why "UI" finds it below.
  RM::AddBundle("UI.u3d", ui, false);
  ASSERT_EQ(RM::CommonBundles().size(), 1u);
  EXPECT_EQ(RM::CommonBundles()[0].first, "ui");
  EXPECT_EQ(ui->name(), "ui");
  EXPECT_TRUE(RM::GameBundles().empty());
  EXPECT_EQ(RM::LoadAssetBundle("ui"), ui);
  EXPECT_EQ(RM::LoadAssetBundle("UI"), ui);
  // A null bundle is refused before anything is registered, so the list still holds one entry
  // afterwards.
  EXPECT_THROW(RM::AddBundle("other.u3d", nullptr, false), std::invalid_argument);
  EXPECT_EQ(RM::CommonBundles().size(), 1u);
}

TEST_F(ResourceManagerTest, ScriptBundlesGoToTheScriptLoaderOnceThereIsOne) {
  AssetBundle* first = Bundle("hall_lua", {{"main.lua", Bytes("x")}});
  RM::AddBundle("hall_lua.u3d", first, false);  // no loader yet: registered like any other
  EXPECT_EQ(RM::LoadAssetBundle("hall_lua"), first);
  std::vector<std::string> handed;
  // The function keeps a reference to the local list, so it is valid only while this test's body
  // runs.
  RM::ScriptBundleHandler() = [&](const std::string& name, AssetBundle*, bool module) {
    handed.push_back(name + (module ? "/module" : "/common"));
  };
  // With a handler set, these two bundles go to it under their short names and enter neither list.
  // The flag is passed on, so the handler can tell a module's scripts from the common ones.
  RM::AddBundle("fish_lua.u3d", Bundle("fish_lua", {}), true);
  RM::AddBundle("hall_lua.u3d", Bundle("x", {}), false);
  RM::AddBundle("Hall_Lua.u3d", Bundle("y", {}), false);  // the test is case-sensitive: registered
  EXPECT_EQ(handed, (std::vector<std::string>{"fish_lua/module", "hall_lua/common"}));
  EXPECT_TRUE(RM::GameBundles().empty());
  // "Hall_Lua" is lower-cased on registration and meets the "hall_lua" entry made before the
  // handler existed. It replaces that entry, so the count stays at one and the lookup no longer
  // gives the first bundle.
  EXPECT_EQ(RM::CommonBundles().size(), 1u);
  EXPECT_NE(RM::LoadAssetBundle("hall_lua"), first);
}

TEST_F(ResourceManagerTest, CacheIsChosenByTheExactBundleNamePassed) {
  RM::AddBundle("ui.u3d", Ui(), false);
  // Two lookups treat the name differently: finding the bundle ignores case, while choosing the
  // cache needs the registered spelling. "UI" therefore yields the asset but stores nothing, and
  // the later load through "ui" is the one that fills the cache.
  Asset* upper = RM::LoadAsset("UI", "readme");
  ASSERT_NE(upper, nullptr);  // found through the lower-cased lookup
  EXPECT_TRUE(RM::CommonAssets().empty());
  EXPECT_EQ(RM::TryGetObjectFromAssets("UI", "readme"), nullptr);
  EXPECT_EQ(RM::LoadAsset("ui", "readme"), upper);
  EXPECT_EQ(Keys(RM::CommonAssets()), std::vector<std::string>{"uireadme"});
}

TEST_F(ResourceManagerTest, PathAndShortNameReachOneAssetUnderTwoKeys) {
  RM::AddBundle("ui.u3d", Ui(), false);
  // The cache key uses the asset name as the caller wrote it, without normalising it. The second
  // load misses under "uicoin" and goes back to the bundle, which hands out the same object, so
  // two keys share one asset.
  Asset* a = RM::LoadAsset("ui", "Icons/Coin.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(RM::LoadAsset("ui", "coin"), a);
  EXPECT_EQ(Keys(RM::CommonAssets()), (std::vector<std::string>{"uiIcons/Coin.png", "uicoin"}));
}

TEST_F(ResourceManagerTest, ModuleFallbackCachesUnderThePrefixedNameSyncAndAsync) {
  AppInfo::moduleName = "Fish";
  RM::AddBundle("ui.u3d", Ui(), false);
  RM::AddBundle("fish_ui.u3d", Bundle("fish_ui", {{"icon.txt", Bytes("fish icon")}, {"other.txt", Bytes("o")}}), true);
  // The "ui" bundle has no icon, so the load tries the lower-cased module name, an underscore and
  // the bundle name: "fish_ui". That bundle was added as a game bundle, so the asset lands in the
  // game cache under "fish_ui" plus "icon", and the common cache stays empty.
  Asset* icon = RM::LoadAsset("ui", "icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(Keys(RM::GameAssets()), std::vector<std::string>{"fish_uiicon"});
  Asset* other = nullptr;
  RM::LoadAssetAsync("ui", "other", [&](Asset* a) { other = a; });
  Step(6);  // a miss in ui, then the load from fish_ui
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Keys(RM::GameAssets()), (std::vector<std::string>{"fish_uiicon", "fish_uiother"}));
  EXPECT_TRUE(RM::CommonAssets().empty());
}

TEST_F(ResourceManagerTest, ACachedObjectOfAnotherKindIsNotAnsweredByATypedLoad) {
  RM::AddBundle("ui.u3d", Ui(), false);
  Asset* text = RM::LoadAsset("ui", "readme");
  RM::AddObjToAssets("ui", "coin", text);  // the key "uicoin" now holds a text asset
  // The typed load sees that the cached text is no sprite and goes on to the bundle. The untyped
  // load at the end accepts whatever the key holds, so it still gets the text.
  auto* sprite = RM::LoadAsset<engine::Sprite>("ui", "coin");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(RM::TryGetObjectFromAssets("ui", "coin"), text);  // key taken: not cached again
  EXPECT_EQ(RM::LoadAsset("ui", "coin"), text);
}

TEST_F(ResourceManagerTest, ReplacingABundleClosesTheOldFileKeepsItsAssetsAndDropsItsCache) {
  AssetBundle* first = Ui();
  RM::AddBundle("ui", first, false);
  engine::Handle<Asset> old(RM::LoadAsset("ui", "readme"));
  RM::AddBundle("ui", first, false);  // the same object again: nothing closes
  EXPECT_TRUE(first->isOpen());
  RM::AddBundle("ui.u3d", Bundle("ui", {{"readme.txt", Bytes("new")}}), false);
  // Replacing a bundle leaves objects already handed out alive, so users of the old text are not
  // cut off. Only the cache is dropped; without that, the next load would answer with the old text
  // instead of "new".
  EXPECT_TRUE(old);
  EXPECT_EQ(RM::CommonBundles().size(), 1u);
  EXPECT_TRUE(RM::CommonAssets().empty());
  auto* fresh = RM::LoadAsset<engine::TextAsset>("ui", "readme");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->text(), "new");
}

TEST_F(ResourceManagerTest, UnloadThenAddAgainLoadsAndCachesFromTheNewBundle) {
  RM::AddBundle("ui", Ui(), false);
  engine::Handle<Asset> before(RM::LoadAsset("ui", "readme"));
  // Unloading normalises the name as adding does, so "UI.u3d" removes "ui". Unlike a replacement,
  // it destroys the loaded assets, which the handle shows by turning false.
  RM::UnloadBundle("UI.u3d", false);
  EXPECT_FALSE(before);  // closed with its assets
  EXPECT_TRUE(RM::CommonAssets().empty());
  EXPECT_EQ(RM::LoadAsset("ui", "readme"), nullptr);
  RM::UnloadBundle("ui", false);  // missing: nothing
  RM::AddBundle("ui", Ui(), false);
  Asset* again = RM::LoadAsset("ui", "readme");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(RM::TryGetObjectFromAssets("ui", "readme"), again);
}

TEST_F(ResourceManagerTest, AddObjToAssetsReplacesADeadEntryOnly) {
  RM::AddBundle("ui", Ui(), false);
  Asset* text = RM::LoadAsset("ui", "readme");
  Asset* clip = RM::LoadAsset("ui", "beep");
  RM::AddObjToAssets("ui", "readme", clip);
  EXPECT_EQ(RM::TryGetObjectFromAssets("ui", "readme"), text);
  // Destroying the asset leaves its key behind with a dead object. A dead entry counts as free, so
  // the next add under the same key succeeds where the one before it was ignored.
  engine::Object::DestroyImmediate(text);
  RM::AddObjToAssets("ui", "readme", clip);
  EXPECT_EQ(RM::TryGetObjectFromAssets("ui", "readme"), clip);
  // No bundle is registered under this name, so no cache is chosen and the object is not stored.
  RM::AddObjToAssets("nobundle", "x", clip);
  EXPECT_EQ(RM::TryGetObjectFromAssets("nobundle", "x"), nullptr);
}

TEST_F(ResourceManagerTest, AsyncLoadAnswersInALaterFrameAndTheTypedFormChecksTheKind) {
  RM::AddBundle("ui", Ui(), false);
  Asset* got = nullptr;
  bool called = false, typedCalled = false;
  // A marker that is neither null nor a real asset and is never dereferenced. Finding null later
  // proves that the callback wrote it.
  Asset* typed = reinterpret_cast<Asset*>(1);
  RM::LoadAssetAsync("ui", "readme", [&](Asset* a) { got = a, called = true; });
  // "beep" is a sound, so asking for a texture gives null although the entry exists. The callback
  // still runs.
  RM::LoadAssetAsync("ui", "beep", [&](Asset* a) { typed = a, typedCalled = true; }, AssetKind::Texture);
  EXPECT_FALSE(called);
  Step(3);
  ASSERT_TRUE(called && typedCalled);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(typed, nullptr);
  bool missingCalled = false;
  RM::LoadAssetAsync("nobundle", "x", [&](Asset* a) { missingCalled = a == nullptr; });
  Step(1);
  EXPECT_TRUE(missingCalled);
}

TEST_F(ResourceManagerTest, LoadAssetsAsyncEmptyAllCachedAndMixed) {
  RM::AddBundle("ui", Ui(), false);
  int calls = 0;
  // Adding the result of empty() counts the call only if the list really was empty.
  RM::LoadAssetsAsync("ui", {}, [&](const std::vector<Asset*>& v) { calls += v.empty(); });
  EXPECT_EQ(calls, 1);  // at once
  Asset* text = RM::LoadAsset("ui", "readme");
  Asset* clip = RM::LoadAsset("ui", "beep");
  std::vector<Asset*> cached;
  RM::LoadAssetsAsync("ui", {"beep", "readme"}, [&](const std::vector<Asset*>& v) { cached = v; });
  EXPECT_EQ(cached, (std::vector<Asset*>{clip, text}));  // before the call returned
  std::vector<Asset*> mixed;
  int mixedCalls = 0;
  // One name that is not cached makes the whole answer wait. Results keep the place of their
  // names, not the order of arrival: coin at 0, the missing one as null at 1, readme at 2.
  RM::LoadAssetsAsync("ui", {"coin", "missing", "readme"}, [&](const std::vector<Asset*>& v) {
    mixed = v;
    ++mixedCalls;
  });
  EXPECT_EQ(mixedCalls, 0);
  Step(3);
  ASSERT_EQ(mixedCalls, 1);
  ASSERT_EQ(mixed.size(), 3u);
  EXPECT_NE(mixed[0], nullptr);  // loaded later than "readme" answered from the cache
  EXPECT_EQ(mixed[0]->kind(), AssetKind::Texture);
  EXPECT_EQ(mixed[1], nullptr);
  EXPECT_EQ(mixed[2], text);
}

TEST_F(ResourceManagerTest, LoadAssetsCallsItsFunctionOnceWithNullsKept) {
  RM::AddBundle("ui", Ui(), false);
  std::vector<Asset*> got;
  RM::LoadAssets("ui", {"readme", "nope"}, [&](const std::vector<Asset*>& v) { got = v; });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(got[0], nullptr);
  EXPECT_EQ(got[1], nullptr);
  // An empty function is accepted; the test passes here if the call simply returns.
  RM::LoadAssets("ui", {"readme"}, nullptr);
}

TEST_F(ResourceManagerTest, UnloadErrorInTheMiddleStillClosesEveryBundleThenReports) {
  RM::AddBundle("a", Bundle("a", {}), false);
  RM::AddBundle("b", Bundle("b", {}), false);
  RM::AddBundle("c", Bundle("c", {}), false);
  RM::LoadAsset("a", "none");
  std::vector<std::string> tried;
  // Stands in for the closing step. It notes each bundle before it may throw, so the list shows
  // which ones were reached even when closing fails.
  RM::CloseBundle() = [&](AssetBundle& b) {
    tried.push_back(b.name());
    if (b.name() == "b") throw std::runtime_error("close failed: b");
    b.Unload(true);
  };
  try {
    // The error from "b" has to be held until the loop is over. Thrown at once, it would leave "c"
    // open and the list and cache still filled.
    RM::UnloadHallAssetBundles();
    FAIL() << "the error was not reported";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "close failed: b");
  }
  EXPECT_EQ(tried, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(RM::CommonBundles().empty());
  EXPECT_TRUE(RM::CommonAssets().empty());
}

TEST_F(ResourceManagerTest, LoadPrefabNamesLayersAndParents) {
  RM::AddBundle("ui", Ui(), false);
  engine::Transform* t = RM::LoadPrefab("ui", "Panel");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->node()->name(), "Panel");
  EXPECT_EQ(t->node()->parent(), nullptr);
  // An empty name is not the same as a name left out: left out, the node is called after the
  // requested asset; empty, it is taken literally.
  EXPECT_EQ(RM::LoadPrefab("ui", "Panel", nullptr, std::string())->node()->name(), "");

  engine::Node* parent = engine::Node::New("Parent");
  // The offset and scale show that the template's position is kept as a local one. Had the world
  // position been kept instead, the child would sit at (-4.5, 1, 1.5), since (1 - 10) / 2 is -4.5.
  parent->transform()->SetLocalPosition({10, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  engine::Transform* child = RM::LoadPrefab("ui", "Panel", parent->transform(), std::string("Kid"), std::string("UI"));
  EXPECT_EQ(child->node()->parent(), parent);
  EXPECT_EQ(child->localPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(child->node()->name(), "Kid");
  EXPECT_EQ(child->node()->layer(), engine::Layers::NameToLayer("UI"));

  engine::Transform* unknownLayer = RM::LoadPrefab("ui", "Panel", nullptr, std::nullopt, std::string("NoSuch"));
  EXPECT_EQ(unknownLayer->node()->layer(), engine::Layers::NameToLayer("Water"));  // the template's
  EXPECT_EQ(Logged("NoSuch"), 1);

  EXPECT_EQ(RM::LoadPrefab("ui", "readme"), nullptr);  // not a template
  EXPECT_EQ(Logged("--LoadPrefab error:ui--readme"), 1);
}

// A template shares its short name with its animator controller in effect bundles; the
// controller, first in the archive and even cached under the same key, must not hide it.
TEST_F(ResourceManagerTest, LoadPrefabFindsTheTemplateBesideASameNamedAssetOfAnotherKind) {
  RM::AddBundle("fx", Bundle("fx", {{"hero.controller.json", Bytes(R"({"layers": []})")},
                                   {"Hero.node.json", Bytes(R"({"name": "H"})")}}),
                false);
  Asset* plain = RM::LoadAsset("fx", "Hero");  // the any-kind load answers the first entry
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->kind(), AssetKind::AnimatorController);
  engine::Transform* t = RM::LoadPrefab("fx", "Hero");
  ASSERT_NE(t, nullptr);
  // The name comes from the call's argument, not from the template, which calls itself "H".
  EXPECT_EQ(t->node()->name(), "Hero");
  EXPECT_EQ(RM::TryGetObjectFromAssets("fx", "Hero"), plain);  // the older entry stays
  EXPECT_NE(RM::LoadPrefab("fx", "hero.controller.json"), nullptr);  // the rule's short name: hero
  EXPECT_EQ(Logged("--LoadPrefab error:"), 0);
}

TEST_F(ResourceManagerTest, UseResourcesLoadAnswersNullEverywhere) {
  RM::AddBundle("ui", Ui(), false);
  // The flag is static and is put back on the last line. The checks between are EXPECTs, which
  // carry on after a failure; an ASSERT would return early and leave the flag set.
  AppConst::UseResourcesLoad = true;
  EXPECT_EQ(RM::LoadAsset("ui", "readme"), nullptr);
  EXPECT_EQ(RM::LoadAssetSprite("ui", "coin"), nullptr);
  bool called = false;
  RM::LoadAssetAsync("ui", "readme", [&](Asset* a) { called = a == nullptr; });
  // No frame is stepped: with the flag set, the callback runs inside the call.
  EXPECT_TRUE(called);
  AppConst::UseResourcesLoad = false;
}

TEST_F(ResourceManagerTest, ReleaseHallAssetsEmptiesTheCacheKeepsTheBundles) {
  RM::AddBundle("ui", Ui(), false);
  RM::LoadAsset("ui", "readme");
  // The bundle stays open, so the load at the end still finds the asset although the cache was
  // emptied.
  RM::ReleaseHallAssets();
  EXPECT_TRUE(RM::CommonAssets().empty());
  EXPECT_EQ(RM::CommonBundles().size(), 1u);
  EXPECT_NE(RM::LoadAsset("ui", "readme"), nullptr);
}

TEST(ResourceManagerNames, GetAssetName) {
  // The name starts after the last slash, ends at the first dot after that, and is lower-cased.
  // "a/b/C.x.y" gives "c", not "c.x"; ".hidden" starts with its dot and so gives nothing.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"a/b/C.x.y", "c"}, {"noext", "noext"}, {"dir/", ""}, {"ui/Icons/Coin.png", "coin"},
               {".hidden", ""}, {"Plain.TXT", "plain"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(RM::GetAssetName(c.in), c.out) << c.in;
}
