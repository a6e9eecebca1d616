#include "engine/Object.h"

#include <atomic>

#include "engine/Component.h"
#include "engine/Kernel.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneEpochs.h"

namespace engine {

namespace {
std::atomic<std::int64_t> g_nextId{1};
}  // namespace

Object::Object(std::string name)
    : name_(std::move(name)), id_(g_nextId.fetch_add(1, std::memory_order_relaxed)),
      link_(std::make_shared<ObjectLink>()) {}

Object::~Object() { link_->alive = false; }

void Object::SetName(std::string name) {
  name_ = std::move(name);
  ++nameRevision_;
  NoteLookupChange();  // a node may now answer, or no longer answer, a lookup by name
}

void Object::DestroyNow() { MarkDestroyed(); }

void Object::Destroy(Object* obj, float delaySeconds) {
  if (!obj || obj->isDestroyed()) return;
  if (Kernel* k = Kernel::TryCurrent()) {
    k->Destroy(obj, delaySeconds);
  } else {
    obj->DestroyNow();  // no frame loop to defer to
  }
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj || obj->isDestroyed()) return;
  obj->DestroyNow();
}

void Object::DontDestroyOnLoad(Object* obj) {
  Node* node = dynamic_cast<Node*>(obj);
  if (auto* c = dynamic_cast<Component*>(obj)) node = c->node();
  if (!node || node->isDestroyed()) return;
  if (node->parent()) {
    Log::Warning("DontDestroyOnLoad only works for root nodes or components on root nodes.");
    return;
  }
  node->SetSurviveSceneChange(true);
}

}  // namespace engine
