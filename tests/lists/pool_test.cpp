// The cell pool: growth by one or by doubling, the last copy kept as the original, returns,
// the wrong pool, the node kept across scenes and deleted, destroyed idle copies.

#include "ListFixture.h"
#include "engine/NodeTemplate.h"

namespace liststest {
namespace {

using hostui::Pool;
using hostui::PoolInflationType;
using hostui::PoolObject;
using hostui::ResourceItem;

// Builds on ListTest for its set-up, which registers the bundle that Template() loads from; the
// load therefore works only inside a running test.
class PoolTest : public ListTest {
 protected:
  const engine::NodeTemplate* Template() {
    return hostcore::ResourceManager::LoadAsset<engine::NodeTemplate>("prefab", "cell");
  }
};

TEST_F(PoolTest, ANewPoolHoldsItsCountPlusTheOriginalAndNeverHandsOutTheLastCopy) {
  Pool pool("cell", Template(), nullptr, 2, PoolInflationType::INCREMENT);
  // The count of 2 plus the original. Two takes then leave one idle copy, the point at which the
  // next take must grow the pool.
  EXPECT_EQ(pool.idleCount(), 3);
  EXPECT_EQ(pool.rootObj()->name(), "cellPool");
  EXPECT_EQ(pool.rootObj()->GetChild(0)->name(), "cell");
  // Copies of copies keep the template's rect.
  for (engine::Node* copy : pool.rootObj()->children())
    EXPECT_EQ(static_cast<engine::RectTransform*>(copy->transform())->sizeDelta(), (engine::Vector2{100, 50}));
  ASSERT_TRUE(pool.NextAvailableObject(true));
  ASSERT_TRUE(pool.NextAvailableObject(true));
  EXPECT_EQ(pool.idleCount(), 1);
  // One idle copy left: the pool grows (by one) before it gives one.
  engine::Node* third = pool.NextAvailableObject(false);
  ASSERT_TRUE(third);
  // One idle copy, plus one grown, less the one given.
  EXPECT_EQ(pool.idleCount(), 1);
  EXPECT_EQ(pool.objectsInUse(), 3);
}

TEST_F(PoolTest, ADoublingPoolWithOneIdleAndThreeInUseGrowsByFour) {
  Pool pool("cell", Template(), nullptr, 3, PoolInflationType::DOUBLE);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool.NextAvailableObject(true));
  ASSERT_EQ(pool.idleCount(), 1);
  ASSERT_TRUE(pool.NextAvailableObject(true));
  // Growth equals the copies that exist, one idle and three in use. The idle count goes from 1 to
  // 5, and the take brings it to 4.
  EXPECT_EQ(pool.idleCount(), 1 + 4 - 1);
}

TEST_F(PoolTest, ASecondReturnOnlyLowersTheCountAndAWrongPoolIsRefused) {
  Pool pool("cell", Template(), nullptr, 1, PoolInflationType::INCREMENT);
  engine::Node* n = pool.NextAvailableObject(true);
  auto* po = n->GetComponent<PoolObject>();
  pool.ReturnObjectToPool(*po);
  // The first return brings the idle count from 1 back to 2 and the use count to 0. The second
  // must not queue the same node twice, but still lowers the use count to −1.
  pool.ReturnObjectToPool(*po);
  EXPECT_EQ(pool.objectsInUse(), -1);
  EXPECT_EQ(pool.idleCount(), 2);
  halltest::LogCapture log;
  po->poolName = "other";
  pool.ReturnObjectToPool(*po);
  // The message gives the copy's pool name first and this pool's name second.
  EXPECT_TRUE(log.Contains("Trying to add object to incorrect pool other cell"));
}

TEST_F(PoolTest, DestroyedIdleCopiesAreSkippedAndWithNoOriginalLeftNothingIsGiven) {
  Pool pool("cell", Template(), nullptr, 1, PoolInflationType::INCREMENT);
  for (engine::Node* c : pool.rootObj()->children()) engine::Object::DestroyImmediate(c);
  halltest::LogCapture log;
  // Both copies are gone, so there is nothing left to clone from: the take must answer null and
  // log it, even when asked to activate the copy.
  EXPECT_EQ(pool.NextAvailableObject(true), nullptr);
  EXPECT_TRUE(log.Contains("has no original left"));
}

TEST_F(PoolTest, TheResourceItemLoadsTemplatesByNameAndIsMadeAgainOnceDeleted) {
  ResourceItem* item = ResourceItem::Instance();
  EXPECT_EQ(ResourceItem::Instance(), item);
  EXPECT_TRUE(item->node()->surviveSceneChange());
  halltest::LogCapture log;
  item->InitPool("prefab", "missing", 1, PoolInflationType::INCREMENT);
  EXPECT_TRUE(log.Contains("[ResourceManager] Invalide prefab name for pooling :missing"));
  // The failed InitPool must not leave a half-made pool behind that could hand out a cell.
  EXPECT_EQ(item->GetObjectFromPool("prefab", "missing", true, 0), nullptr);
  engine::Node* cell = item->GetObjectFromPool("prefab", "cell", true, 2);  // made on demand
  ASSERT_TRUE(cell);
  item->ReturnTransformToPool(cell->transform());
  EXPECT_FALSE(cell->activeSelf());
  // A returned cell is switched off and moved back under its pool's root, ready to be taken again.
  EXPECT_EQ(cell->parent(), item->FindPool("cell")->rootObj());
  item->DelectPoolItem();
  ResourceItem* again = ResourceItem::Instance();
  EXPECT_NE(again, item);
  // Pools belong to the item that made them, so the new item starts without the old one's "cell"
  // pool.
  EXPECT_EQ(again->FindPool("cell"), nullptr);
}

}  // namespace
}  // namespace liststest
