/*
 * Checks how a JSON node template turns into live nodes, from decoding through spawning, cloning
 * and stepping frames. Probe components write each hook to a journal shared by the whole process,
 * and the tests compare that journal with the expected order and field values. The fixture serves
 * the template and a sound from an in-memory bundle and captures the log, so values that were
 * skipped can be told from values that were applied. The journal, the reflection registry and the
 * loaded bundles outlive a single test, which is why SetUp and TearDown reset what a test could
 * leave behind.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Fixtures.h"
#include "engine/AssetBundle.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTemplate.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Outlives each test, so entries from an earlier one would stay in front of the expected ones if
// SetUp did not clear it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// A component declared once through reflection, that writes down its hooks and fields.
class Probe : public Behaviour {
 public:
  std::string label;
  int count = 0;
  Vector3 offset;
  Color tint;
  // Borrowed pointer: Probe does not free the clip. Reflection reaches it through the accessors
  // below, while the other fields are bound directly.
  AudioClip* sound = nullptr;

  static void Declare() {
    Reflection::Declare<Probe>("Probe")
        .Field("label", &Probe::label)
        .Field("count", &Probe::count)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Property("sound", &Probe::GetSound, &Probe::SetSound);
  }
  AudioClip* GetSound() const { return sound; }
  void SetSound(AudioClip* c) { sound = c; }

 protected:
  // The count is read when the hook runs, so an entry proves more than order: "root:Awake:7" means
  // the template's 7 was already set, where a late assignment would have left "root:Awake:0" or an
  // empty label.
  void Note(const char* hook) { Journal().push_back(label + ":" + hook + ":" + std::to_string(count)); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

const char* kTwoLevels = R"({
  "name": "Panel", "layer": "UI", "tag": "Player", "position": [1, 2, 3], "scale": [2, 2, 2],
  "components": [{"type": "Probe", "fields": {"label": "root", "count": 7, "tint": [1, 0, 0]}}],
  "children": [{"name": "Child", "position": [0, 5, 0],
                "components": [{"type": "Probe", "fields": {"label": "child", "count": 2, "offset": [1, 1, 1],
                                                            "sound": "ping"}},
                               {"type": "AudioSource", "fields": {"volume": 0.25, "loop": true}}]}]
})";

class InstantiateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::Declare();
    Journal().clear();
    // Capture starts after the declaration, so warning counts cover only what the test itself
    // triggers.
    log_.emplace();
  }
  void TearDown() override {
    // Capture ends before the bundles go, which keeps messages from unloading out of it. Unloading
    // with true also drops loaded assets, so the next test decodes "panel" anew.
    log_.reset();
    AssetBundle::UnloadAllAssetBundles(true);
  }
  NodeTemplate* LoadTemplate() {
    auto* b = halltest::MemoryBundle({{"assets/ui/panel.node.json", fixtures::Bytes(kTwoLevels)},
                                      {"assets/ui/ping.wav", fixtures::Wav(1, 100, 8, 50)}});
    // The asset is asked for by file name without folder or extensions, "panel" for
    // assets/ui/panel.node.json. The child's "ping" names its clip in the same way.
    return b ? b->LoadAsset<NodeTemplate>("panel") : nullptr;
  }
  Engine engine_;
  std::optional<halltest::LogCapture> log_;
};

}  // namespace

TEST_F(InstantiateTest, TwoLevelTemplateRunsEveryHookWithFieldsAlreadySet) {
  NodeTemplate* tpl = LoadTemplate();
  ASSERT_NE(tpl, nullptr);
  Node* root = Instantiate(tpl);
  ASSERT_NE(root, nullptr);
  // Awake and OnEnable at spawn, parents first, each seeing its fields.
  std::vector<std::string> spawn = {"root:Awake:7", "root:OnEnable:7", "child:Awake:2", "child:OnEnable:2"};
  EXPECT_EQ(Journal(), spawn);
  // The first frame runs both Start hooks before either Update, so the order is by phase first and
  // parent before child within a phase.
  engine_.Step(0.02f);
  std::vector<std::string> frame = {"root:Start:7", "child:Start:2", "root:Update:7", "child:Update:2"};
  // Skips the four spawn entries checked above.
  EXPECT_EQ(std::vector<std::string>(Journal().begin() + 4, Journal().end()), frame);
  Object::DestroyImmediate(root);
  // Four entries from spawning, four from the frame and one OnDestroy for each of the two probes
  // make 10. They are counted with no further step, so the destruction must finish inside the
  // call.
  EXPECT_EQ(Journal().size(), 10u);
}

TEST_F(InstantiateTest, CopiesNodeValuesComponentsAndAssetReferences) {
  NodeTemplate* tpl = LoadTemplate();
  ASSERT_NE(tpl, nullptr);
  Node* parent = Node::New("Parent");
  // The parent is moved away from the origin so that local and world values differ: had the spawn
  // kept (1, 2, 3) as a world position, the local x would read -99.
  parent->transform()->SetLocalPosition({100, 0, 0});
  Node* root = tpl->Instantiate(parent);
  EXPECT_EQ(root->name(), "Panel");
  EXPECT_EQ(root->parent(), parent);
  EXPECT_EQ(root->transform()->localPosition(), Vector3(1, 2, 3));  // local values kept
  EXPECT_EQ(root->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(root->layer(), Layers::NameToLayer("UI"));
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_EQ(root->GetComponent<Probe>()->tint.r, 1.f);
  Node* child = root->FindChild("Child");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetComponent<Probe>()->offset, Vector3(1, 1, 1));
  ASSERT_NE(child->GetComponent<Probe>()->sound, nullptr);
  EXPECT_EQ(child->GetComponent<Probe>()->sound->name(), "ping");
  auto* source = child->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->volume(), 0.25f);
  EXPECT_TRUE(source->loop());
  // Two spawns are two trees.
  EXPECT_NE(tpl->Instantiate(), root);
}

TEST_F(InstantiateTest, TemplateSpawnsWholeAfterItsBundleClosesKeepingItsAssets) {
  NodeTemplate* tpl = LoadTemplate();
  ASSERT_NE(tpl, nullptr);
  // This reference keeps the template in use. UnloadUnusedAssets below may drop assets that
  // nothing holds, and the test then needs tpl to be alive.
  auto held = Asset::SharedFrom(tpl);
  // Never spawned while the file was open: the clip its child names was never loaded.
  AssetBundle::GetAllLoadedAssetBundles().back()->Unload(false);
  AssetBundle::UnloadUnusedAssets();
  ASSERT_FALSE(tpl->isDestroyed());
  Node* root = tpl->Instantiate();
  Probe* child = root->FindChild("Child")->GetComponent<Probe>();
  ASSERT_NE(child->sound, nullptr);
  EXPECT_EQ(child->sound->name(), "ping");
  EXPECT_FALSE(child->sound->isDestroyed());
  EXPECT_FALSE(log_->Contains("does not fit"));
}

TEST_F(InstantiateTest, CloneOfALiveNodeCarriesReflectedFields) {
  NodeTemplate* tpl = LoadTemplate();
  ASSERT_NE(tpl, nullptr);
  Node* original = tpl->Instantiate();
  // Differs from the template's 7, so the copy can only get 40 by reading the live node rather
  // than the template.
  original->GetComponent<Probe>()->count = 40;
  original->FindChild("Child")->SetActive(false);
  // Drops the original's spawn entries, leaving only hooks caused by the copy.
  Journal().clear();
  Node* copy = Instantiate(original);
  ASSERT_NE(copy, original);
  EXPECT_EQ(copy->GetComponent<Probe>()->count, 40);
  Node* child = copy->FindChild("Child");
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(child->activeSelf());
  EXPECT_FLOAT_EQ(child->GetComponent<AudioSource>()->volume(), 0.25f);
  // The clip is shared, not duplicated: both probes must hold the same pointer.
  EXPECT_EQ(child->GetComponent<Probe>()->sound, original->FindChild("Child")->GetComponent<Probe>()->sound);
  // The inactive child is not awoken.
  std::vector<std::string> hooks = {"root:Awake:40", "root:OnEnable:40"};
  EXPECT_EQ(Journal(), hooks);
}

TEST_F(InstantiateTest, UnknownTypesFieldsAndValuesAreLoggedAndSkipped) {
  std::string error;
  auto tpl = NodeTemplate::FromTree(
      "T",
      [] {
        Json t;
        std::string e;
        Json::Parse(R"({"layer": "NoSuchLayer", "components": [{"type": "Nope"},
                        {"type": "Probe", "fields": {"count": "many", "ghost": 1, "label": "ok"}}]})",
                    t, e);
        return t;
      }(),
      error);
  ASSERT_TRUE(tpl) << error;
  Node* n = tpl->Instantiate();
  EXPECT_EQ(n->name(), "T");
  // An unknown layer name leaves the node on layer 0.
  EXPECT_EQ(n->layer(), 0);
  EXPECT_EQ(n->GetComponent<Probe>()->label, "ok");
  EXPECT_EQ(n->GetComponent<Probe>()->count, 0);
  // One warning for each skipped item: the layer "NoSuchLayer", the type "Nope", the text given
  // for the integer count, and the undeclared field "ghost". The valid label beside them is still
  // applied.
  EXPECT_EQ(log_->Texts(LogLevel::Warning).size(), 4u);
}

TEST_F(InstantiateTest, NumbersBeyondAFieldsRangeDoNotFit) {
  struct Row {
    const char* count;
    bool fits;
    int want;
  } rows[] = {{"2147483647", true, 2147483647}, {"-2147483648", true, -2147483648},
              {"2147483648", false, 0},         {"-2147483649", false, 0},
              {"1e10", false, 0},               {"-1e300", false, 0}};
  for (const Row& r : rows) {
    // Without this, a message from an earlier row could satisfy the check of a later one.
    log_->Clear();
    std::string error;
    auto tpl = NodeTemplate::Decode(
        "t", "t.node.json", std::string(R"({"components": [{"type": "Probe", "fields": {"count": )") + r.count + "}}]}",
        nullptr, error);
    // A number out of range does not make decoding fail; only the field is skipped.
    ASSERT_TRUE(tpl) << error;
    Node* n = tpl->Instantiate();
    EXPECT_EQ(n->GetComponent<Probe>()->count, r.want) << r.count;
    EXPECT_EQ(log_->Contains("Probe.count: value does not fit"), !r.fits) << r.count;
  }
}

TEST_F(InstantiateTest, MalformedTemplatesAreRefusedAtLoad) {
  // Each text has the wrong shape: a root that is not an object, children that are not an array, a
  // component without a type, a name that is not text, and fields that are not an object. Unlike
  // unknown names, these refuse the whole template.
  const char* bad[] = {R"([])", R"({"children": {}})", R"({"components": [{"fields": {}}]})",
                       R"({"children": [{"name": 3}]})", R"({"components": [{"type": "Probe", "fields": []}]})"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(NodeTemplate::Decode("t", "t.node.json", text, nullptr, error)) << text;
  }
}
