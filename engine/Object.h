#pragma once
// Object: the base of every engine object (nodes, components, assets), and Handle<T>, the
// weak reference every other layer keeps to one. Main thread only, except that a Handle may
// be copied and dropped on any thread (its control block is reference counted atomically);
// reading it (get/operator bool) is main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// Shared by an object and all handles to it; `alive` turns false once the object is
// destroyed, which is when every handle starts reading null.
struct ObjectLink {
  bool alive = true;
};

class Object {
 public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  // Bumped by every SetName, so a reader can tell a name it already parsed without comparing it.
  std::uint32_t nameRevision() const { return nameRevision_; }
  // Unique in the process, never reused; 0 is never an id.
  std::int64_t instanceId() const { return id_; }
  bool isDestroyed() const { return !link_->alive; }
  const std::shared_ptr<ObjectLink>& link() const { return link_; }

  // Destroys the object at the end of the frame in which `delaySeconds` of scaled time have
  // passed (0: the end of this frame). A null or destroyed object is ignored.
  static void Destroy(Object* obj, float delaySeconds = 0);
  // Destroys now: OnDisable/OnDestroy run, the object leaves the scene and every handle
  // reads null. The memory is kept until the end of the frame, so a caller in the middle
  // of a callback never sees it freed.
  static void DestroyImmediate(Object* obj);
  // Marks a root node (or the node of a component) to survive scene changes.
  static void DontDestroyOnLoad(Object* obj);

 protected:
  // What destroying this kind of object means; the default only marks it destroyed
  // (assets are owned elsewhere). Nodes and components override it.
  virtual void DestroyNow();
  void MarkDestroyed() { link_->alive = false; }

 private:
  std::string name_;
  std::uint32_t nameRevision_ = 0;
  std::int64_t id_;
  std::shared_ptr<ObjectLink> link_;
};

// A weak reference to an engine object: null once the object is destroyed. Cheap to copy.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: implicit null
  Handle(T* obj) {  // NOLINT: implicit from a live pointer
    if (obj && !obj->isDestroyed()) {
      ptr_ = obj;
      link_ = obj->link();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other)  // NOLINT: implicit upcast
      : ptr_(other.ptr_), link_(other.link_) {}

  T* get() const { return link_ && link_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { ptr_ = nullptr; link_.reset(); }

  // Identity: two handles are equal when they were made from the same object, even after
  // it is destroyed; a handle to a destroyed object also equals null.
  template <class U>
  bool operator==(const Handle<U>& o) const {
    return link_ == o.link_ || (get() == nullptr && o.get() == nullptr);
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class U>
  friend class Handle;
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectLink> link_;
};

// Downcast of a handle; null when the object is not a D or is destroyed.
template <class D, class B>
Handle<D> HandleCast(const Handle<B>& h) {
  return Handle<D>(dynamic_cast<D*>(h.get()));
}

}  // namespace engine
