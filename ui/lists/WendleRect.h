#pragma once
// WendleRect: a scrolling list that holds only the cells that fit its view plus a slack
// (`threshold`). Its content's child i shows data index itemTypeStart + i; rows (a grid's lines
// of cells) are added and given back at the two edges as the content moves, with the content
// shifted by the row's size so nothing visible jumps. Cells come from a pooled node template
// (WendlePrefabSource); the script fills each placed cell through the fill callback and must
// name it with its decimal index, which the list reads back when it gives the cell away.
//
// Movement is the engine's ScrollView's; this class adds the rows on each bounds update and
// estimates the normalised position (0 the list's start, 1 its end) and the scrollbars from
// the rows present. The class-wide cell table maps data indices to the cells showing them,
// weakly: giving a cell back erases its entry when the entry still names that cell, so the
// table never answers a pooled, reused or destroyed cell.
//
// The row and pool steps are virtual (where cells come from, how one goes back, the log
// texts), so other lists of the same kind share this one. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "script_delegates/DelegateTypes.h"
#include "script_runtime/Value.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
class Transform;
}  // namespace engine

namespace hostui {

// Where a list's cells come from: a pool named after the template.
class WendlePrefabSource {
 public:
  std::string prefabName;
  int poolSize = 1;
  bool inited = false;

  // A pooled, active copy; the pool is made (again, once it was deleted) on each call.
  engine::Node* GetObject(const std::string& bundleName);
  void DelectPoolItem();
};

class WendleDataSource {
 public:
  virtual ~WendleDataSource() = default;
  virtual void ProvideData(engine::Transform* cell, int index) = 0;
};

// Sends "ScrollCellIndex" with the index to the cell's node (a receiver required).
class WendleSendIndexSource final : public WendleDataSource {
 public:
  static std::shared_ptr<WendleSendIndexSource> Instance();
  void ProvideData(engine::Transform* cell, int index) override;
};

// Sends "ScrollCellContent" with the array's element at the index (a receiver required).
class WendleArraySource final : public WendleDataSource {
 public:
  explicit WendleArraySource(std::vector<script::Value> objects) : objectsToFill(std::move(objects)) {}
  std::vector<script::Value> objectsToFill;
  void ProvideData(engine::Transform* cell, int index) override;
};

// The class-wide cell table, as scripts see it: a map object.
class WendleCellTable {
 public:
  engine::RectTransform* Get(int index) const;  // null when absent or gone
  bool ContainsKey(int index) const;
  int Count() const;
  void Set(int index, engine::RectTransform* cell);
  // Erases the entry when it names `cell` (or any gone cell).
  void EraseIf(int index, const engine::RectTransform* cell);
  void Erase(int index);
  void Clear() { cells_.clear(); }

 private:
  using Entry = std::pair<int, engine::Handle<engine::RectTransform>>;
  // By index: a list's cells come and go at its two ends, so a sorted vector grows and shrinks
  // in place where a tree would allocate a node for each cell placed.
  std::vector<Entry>::iterator Find(int index);
  std::vector<Entry>::const_iterator Find(int index) const;
  std::vector<Entry> cells_;
};

class WendleRect : public engine::ScrollView,
                   public engine::CanvasElement,
                   public engine::LayoutInput,
                   public engine::LayoutController {
 public:
  using FillCallback = script::Lang_Action_Engine_RectTransform_int;
  using ReturnCallback = script::Lang_Action_Engine_Transform_int;
  enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };

  static WendleCellTable& rectDic();

  std::shared_ptr<WendlePrefabSource> prefabSource;
  int totalCount = 0;  // negative: endless both ways
  std::string BundleName = "prefab";
  std::shared_ptr<WendleDataSource> dataSource = WendleSendIndexSource::Instance();
  float threshold = 100;
  bool reverseDirection = false;
  int itemTypeStart = 0;
  int itemTypeEnd = 0;
  int directionSign = 0;
  ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
  ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
  float horizontalScrollbarSpacing = 0;
  float verticalScrollbarSpacing = 0;
  FillCallback _handle;
  ReturnCallback _ToPoolObjhandle;

  // Derived values, computed once per list.
  float contentSpacing();
  int contentConstraintCount();
  void SetObjectsToFill(std::optional<std::vector<script::Value>> objects);

  void RefillCells(int offset = 0);
  void RefillCellsFromEnd(int offset = 0);
  void RefreshCells();
  void ClearCells();
  void AddChangeItemListener(FillCallback fn) { _handle = std::move(fn); }
  void ToPoolItemListenner(ReturnCallback fn) { _ToPoolObjhandle = std::move(fn); }
  void DelectPool();
  static void DeleteDicItem(int index) { rectDic().Erase(index); }

  engine::RectTransform* InstantiateNextItem(int index);
  void ReturnObjectAndSendMessage(engine::Transform* cell);
  float NewItemAtStart();
  float NewItemAtEnd();
  float DeleteItemAtStart();
  float DeleteItemAtEnd();

  // Scroll-axis helpers of the concrete lists.
  virtual float GetSize(engine::RectTransform& cell) = 0;
  virtual float GetDimension(engine::Vector2 v) const = 0;
  virtual engine::Vector2 GetVector(float value) const = 0;
  virtual bool UpdateItems(const engine::Rect& viewBounds, const engine::Rect& contentBounds) {
    (void)viewBounds, (void)contentBounds;
    return false;
  }

  // CanvasElement
  void Rebuild(engine::CanvasUpdate stage) override;
  engine::Component& elementComponent() override { return *this; }
  // LayoutInput: no opinion, priority −1.
  int layoutPriority() const override { return -1; }
  // LayoutController
  void SetLayoutHorizontal() override {}
  void SetLayoutVertical() override {}

 protected:
  // Where a cell comes from and how one goes back (the pool family by default).
  virtual engine::Node* TakeCell();
  virtual void GiveBackCell(engine::Transform& cell);

  void UpdateBounds() override;
  void UpdateScrollbars(engine::Vector2 offset) override;
  float NormalizedOn(int axis) override;
  void SetNormalized(int axis, float value) override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

  int scrollAxis() const { return directionSign < 0 ? 1 : 0; }
  float viewLength();
  engine::GridLayoutGroup* grid();

 private:
  void GiveBackAll();
  void Fill(bool atEnd);
  void EnsureLayoutHasRebuilt();
  void UpdateScrollbarVisibility();

  float spacing_ = -1;
  int constraintCount_ = 0;
  engine::Handle<engine::GridLayoutGroup> grid_;
  bool layoutRebuilt_ = false;
  bool withoutItems_ = false;
  bool inItems_ = false;
  float lastFilled_ = 0;
};

class WendleVerticalRect final : public WendleRect {
 public:
  float GetSize(engine::RectTransform& cell) override;
  float GetDimension(engine::Vector2 v) const override { return v.y; }
  engine::Vector2 GetVector(float value) const override { return {0, value}; }
  bool UpdateItems(const engine::Rect& viewBounds, const engine::Rect& contentBounds) override;

 protected:
  void Awake() override;
};

class WendleHorizontalRect final : public WendleRect {
 public:
  float GetSize(engine::RectTransform& cell) override;
  float GetDimension(engine::Vector2 v) const override { return v.x; }
  engine::Vector2 GetVector(float value) const override { return {-value, 0}; }
  bool UpdateItems(const engine::Rect& viewBounds, const engine::Rect& contentBounds) override;

 protected:
  void Awake() override;
};

// Fills the list on its node when the node starts.
class InitOnStart final : public engine::Behaviour {
 protected:
  void Start() override;
};

void DeclareWendleFields();

}  // namespace hostui
