#pragma once
// StateBehaviour: code an animator runs as one of its states is entered, updated each frame
// and left. Controllers name behaviours by registered type name with field values; each
// animator makes its own instance per state that lists one. Registration:
//   StateBehaviours::Declare<MySmb>("MySmb").Field("conditionName", &MySmb::conditionName);
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "engine/Reflection.h"

namespace engine {

class Animator;

// What a state behaviour is told about its state.
struct AnimatorStateInfo {
  std::string_view name;  // the state's name (lives as long as the controller)
  int layer = 0;
  float normalizedTime = 0;  // 1 at the end of the first play, 2 after the second loop, ...
  float length = 0;           // of the state's clip (1 s without one)
  float speed = 1;            // the state's speed times its multiplier
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  // The registered type name this instance was made under.
  const std::string& typeName() const { return typeName_; }

 private:
  friend class StateBehaviours;
  std::string typeName_;
};

class StateBehaviours {
 public:
  StateBehaviours() = delete;
  struct Field {
    std::string name;
    std::function<bool(StateBehaviour&, const Json&)> set;
  };
  struct Type {
    std::string name;
    std::function<std::unique_ptr<StateBehaviour>()> make;
    std::vector<Field> fields;
  };

  template <class T>
  class Builder {
   public:
    explicit Builder(Type& t) : type_(t) {}
    template <class V>
    Builder& Field(std::string name, V T::*member) {
      type_.fields.push_back({std::move(name), [member](StateBehaviour& b, const Json& j) {
                                V v = static_cast<T&>(b).*member;
                                if (!FieldCodec<V>::From(j, v, AssetResolver{})) return false;
                                static_cast<T&>(b).*member = std::move(v);
                                return true;
                              }});
      return *this;
    }

   private:
    Type& type_;
  };

  template <class T>
  static Builder<T> Declare(std::string name) {
    static_assert(std::is_base_of_v<StateBehaviour, T>, "only state behaviours");
    Type& t = Register(std::move(name));
    t.make = [] { return std::unique_ptr<StateBehaviour>(new T()); };
    t.fields.clear();
    return Builder<T>(t);
  }
  static const Type* Find(std::string_view name);
  // A new instance with `fields` applied; null (with `error` set) for an unknown type. A field
  // the type lacks or whose value does not fit is named in `warning` and left as it was.
  static std::unique_ptr<StateBehaviour> Make(std::string_view type, const Json& fields, std::string& error,
                                              std::string& warning);

 private:
  static Type& Register(std::string name);
};

}  // namespace engine
