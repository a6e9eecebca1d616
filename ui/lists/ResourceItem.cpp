/*
 * Hands out copies of node templates by pool name and takes them back for reuse. A request goes
 * through ResourceItem to the named Pool, which pops an idle copy and first makes more if only one
 * is left. A return finds its pool through the name in the node's PoolObject marker. Idle copies
 * are held by handles, so ones destroyed elsewhere are dropped before the stack is counted or
 * used.
 */
#include "ui/lists/ResourceItem.h"

#include <algorithm>
#include <mutex>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTemplate.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "startup/ResourceManager.h"
#include "ui/lists/WendleRect.h"

namespace hostui {
namespace {

engine::Handle<ResourceItem>& Current() {
  static engine::Handle<ResourceItem> item;
  return item;
}

}  // namespace

std::string FormatPoolText(std::string text, const std::string& a, const std::string& b) {
  // Only the first occurrence of each mark is replaced; 3 is the length of the mark.
  for (auto [key, value] : {std::pair<const char*, const std::string*>{"{0}", &a}, {"{1}", &b}}) {
    const std::size_t at = text.find(key);
    if (at != std::string::npos) text.replace(at, 3, *value);
  }
  return text;
}

// ---- Pool ----

Pool::Pool(std::string poolName, const engine::NodeTemplate* tpl, engine::Node* parent, int initialCount,
           PoolInflationType type, const PoolTexts& texts)
    : lastUsedTime_(engine::Time::time()), texts_(texts) {
  // Copies of a pooled node carry its marker only once the kind is declared.
  static std::once_flag declared;
  std::call_once(declared, DeclareWendleFields);
  if (!tpl || tpl->isDestroyed()) return;
  poolName_ = std::move(poolName);
  inflationType_ = type;
  engine::Node* root = engine::Node::New(poolName_ + "Pool");
  root->SetParent(parent, false);
  rootObj_ = root;
  engine::Node* first = tpl->Instantiate(nullptr);
  if (!first) return;
  // A template may already carry the marker; it is added only when absent, and the pool's name is
  // written either way.
  PoolObject* po = first->GetComponent<PoolObject>();
  if (!po) po = first->AddComponent<PoolObject>();
  po->poolName = poolName_;
  AddObjectToPool(*po);
  // The first copy is already stacked, so the pool starts with one more than asked: 5 gives 6 idle
  // copies, and 0 or less gives 2.
  populatePool(std::max(initialCount, 1));
}

void Pool::AddObjectToPool(PoolObject& po) {
  // Resets the name, so each idle copy is called after its pool whatever it was named while in
  // use.
  po.node()->SetName(poolName_);
  availableObjStack_.emplace_back(&po);
  po.isPooled = true;
  po.node()->SetParent(rootObj_.get(), false);
}

void Pool::DropDestroyed() {
  std::erase_if(availableObjStack_, [](const engine::Handle<PoolObject>& h) { return !h; });
}

int Pool::idleCount() {
  DropDestroyed();
  return static_cast<int>(availableObjStack_.size());
}

void Pool::populatePool(int n) {
  for (int i = 0; i < n; ++i) {
    DropDestroyed();
    if (availableObjStack_.empty()) {
      engine::Log::Error(FormatPoolText(texts_.noOriginal, poolName_));
      return;
    }
    // The top idle copy serves as the original, so the stack must hold at least one live entry
    // before it can grow.
    engine::Node* copy = engine::Instantiate(availableObjStack_.back()->node(), nullptr);
    PoolObject* po = copy ? copy->GetComponent<PoolObject>() : nullptr;
    if (!po) return;
    AddObjectToPool(*po);
  }
}

engine::Node* Pool::NextAvailableObject(bool activate) {
  lastUsedTime_ = engine::Time::time();
  DropDestroyed();
  // Two idle copies are needed to give one away, because the last must stay as the original.
  if (availableObjStack_.size() < 2) {
    if (availableObjStack_.empty()) {
      engine::Log::Error(FormatPoolText(texts_.noOriginal, poolName_));
      return nullptr;
    }
    // Outside INCREMENT, growth equals the pool's current total: 1 idle and 3 in use add 4,
    // leaving 4 idle and 4 in use after this request.
    const int growth = inflationType_ == PoolInflationType::INCREMENT
                           ? 1
                           : static_cast<int>(availableObjStack_.size()) + std::max(objectsInUse_, 0);
    if (growth <= 0) return nullptr;
    populatePool(growth);
    if (availableObjStack_.size() < 2) return nullptr;
  }
  PoolObject* po = availableObjStack_.back().get();
  availableObjStack_.pop_back();
  ++objectsInUse_;
  po->isPooled = false;
  if (activate) po->node()->SetActive(true);
  // The node is still under the pool's root; the caller moves it where it is needed.
  return po->node();
}

void Pool::ReturnObjectToPool(PoolObject& po) {
  // Pools are matched by name. An object of another pool is logged and left untouched.
  if (po.poolName != poolName_) {
    engine::Log::Error(FormatPoolText(texts_.incorrectPool, po.poolName, poolName_));
    return;
  }
  --objectsInUse_;
  // The flag keeps an object that is already idle from being stacked twice.
  if (!po.isPooled) AddObjectToPool(po);
}

// ---- ResourceItem ----

ResourceItem* ResourceItem::Instance() {
  engine::Handle<ResourceItem>& item = Current();
  // The handle reads as empty once the component is destroyed, so a lost pool node is replaced
  // here.
  if (!item) {
    engine::Node* node = engine::Node::New("ResourceItem");
    item = node->AddComponent<ResourceItem>();
    engine::Object::DontDestroyOnLoad(node);
  }
  return item.get();
}

Pool* ResourceItem::FindPool(const std::string& poolName) {
  auto it = poolDict_.find(poolName);
  return it == poolDict_.end() ? nullptr : it->second.get();
}

void ResourceItem::InitPool(const std::string& bundleName, const std::string& poolName, int size,
                            PoolInflationType type) {
  // An existing pool keeps its template, size and growth type; the new arguments are ignored. The
  // bundle is not part of the key, so equal asset names in two bundles share one pool.
  if (FindPool(poolName)) return;
  engine::Asset* asset = hostcore::ResourceManager::LoadAsset(bundleName, poolName);
  const auto* tpl = asset ? asset->As<engine::NodeTemplate>() : nullptr;
  if (!tpl) {
    engine::Log::Error(texts.invalidPrefab + poolName);
    return;
  }
  poolDict_[poolName] = std::make_unique<Pool>(poolName, tpl, node(), size, type, texts);
}

engine::Node* ResourceItem::GetObjectFromPool(const std::string& bundleName, const std::string& poolName, bool activate,
                                              int createSize) {
  // A createSize of 0 or less uses an existing pool only and returns null when there is none.
  if (createSize > 0 && !FindPool(poolName)) InitPool(bundleName, poolName, createSize, PoolInflationType::INCREMENT);
  Pool* pool = FindPool(poolName);
  return pool ? pool->NextAvailableObject(activate) : nullptr;
}

void ResourceItem::ReturnObjectToPool(engine::Node* node) {
  if (!node || node->isDestroyed()) return;
  PoolObject* po = node->GetComponent<PoolObject>();
  if (!po) return;
  if (Pool* pool = FindPool(po->poolName)) pool->ReturnObjectToPool(*po);
}

void ResourceItem::ReturnTransformToPool(engine::Transform* t) {
  if (!t || t->isDestroyed()) return;
  // The node is switched off and detached before the pool look-up, so a node that belongs to no
  // pool ends up inactive at the top level.
  t->node()->SetActive(false);
  t->node()->SetParent(nullptr, false);
  ReturnObjectToPool(t->node());
}

void ResourceItem::DelectPoolItem() {
  poolDict_.clear();
  // This destroys the component the method runs on, so the members must be finished with before
  // it; only the static handle is touched afterwards.
  engine::Object::DestroyImmediate(node());
  Current().reset();
}

}  // namespace hostui
