#pragma once
// The recycling list's cell pools. ResourceItem, one per process on a node of its own kept
// across scene loads, holds the pools by name; a Pool keeps a stack of idle copies of one node
// template and grows by one or by doubling when it runs short, never handing out the last copy
// on its stack (the original of the next copies). Every pooled node carries a PoolObject with
// its pool's name. Texts the pools log are parameters, so another list family can share the
// code under its own words. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class NodeTemplate;
class Transform;
}  // namespace engine

namespace hostui {

enum class PoolInflationType { INCREMENT = 0, DOUBLE = 1 };

class PoolObject final : public engine::Behaviour {
 public:
  std::string poolName;
  bool isPooled = false;
};

// What the pool family writes to the log.
struct PoolTexts {
  std::string invalidPrefab = "[ResourceManager] Invalide prefab name for pooling :";
  std::string incorrectPool = "Trying to add object to incorrect pool {0} {1}";
  std::string noOriginal = "[ResourceManager] Pool {0} has no original left to copy";
};

class Pool {
 public:
  // A missing template leaves the pool empty and nameless.
  Pool(std::string poolName, const engine::NodeTemplate* tpl, engine::Node* parent, int initialCount,
       PoolInflationType type, const PoolTexts& texts = {});

  void AddObjectToPool(PoolObject& po);
  void populatePool(int n);
  engine::Node* NextAvailableObject(bool activate);
  void ReturnObjectToPool(PoolObject& po);

  const std::string& poolName() const { return poolName_; }
  engine::Node* rootObj() const { return rootObj_.get(); }
  float lastUsedTime() const { return lastUsedTime_; }
  PoolInflationType inflationType() const { return inflationType_; }
  int objectsInUse() const { return objectsInUse_; }
  // Idle objects whose nodes are still alive.
  int idleCount();

 private:
  void DropDestroyed();

  std::vector<engine::Handle<PoolObject>> availableObjStack_;
  engine::Handle<engine::Node> rootObj_;
  float lastUsedTime_ = 0;
  PoolInflationType inflationType_ = PoolInflationType::INCREMENT;
  std::string poolName_;
  int objectsInUse_ = 0;
  PoolTexts texts_;
};

class ResourceItem final : public engine::Behaviour {
 public:
  // The process's pool node, made (and kept across scene loads) when absent or destroyed.
  static ResourceItem* Instance();

  void InitPool(const std::string& bundleName, const std::string& poolName, int size, PoolInflationType type);
  engine::Node* GetObjectFromPool(const std::string& bundleName, const std::string& poolName, bool activate,
                                  int createSize);
  void ReturnObjectToPool(engine::Node* node);
  void ReturnTransformToPool(engine::Transform* t);
  // Destroys the pool node with every pool and every idle copy below it, now; the next
  // Instance makes a new, empty one.
  void DelectPoolItem();

  Pool* FindPool(const std::string& poolName);
  PoolTexts texts;

 private:
  std::map<std::string, std::unique_ptr<Pool>> poolDict_;
};

// The copy of a name with "{0}", "{1}" replaced.
std::string FormatPoolText(std::string text, const std::string& a, const std::string& b = {});

}  // namespace hostui
