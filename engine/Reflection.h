#pragma once
// Reflection of components: each component type declares once, by name, the fields that
// node templates and scenes may set (and that a live copy carries over). The declaration
// serves every later component type the same way:
//   Reflection::Declare<AudioSource>("AudioSource")
//       .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
//       .Field("label", &Badge::label);
// Values are JSON: numbers, booleans, strings, [x, y(, z(, w))] for vectors, [r, g, b(, a)]
// for colours, [x, y, w, h] for rects, Euler degrees [x, y, z] for rotations, and the asset's
// name for an asset (looked up in the template's own bundle). Main thread only.

#include <any>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Math.h"

namespace engine {

// Finds an asset by name and kind for an asset-valued field; may answer null.
using AssetResolver = std::function<Asset*(std::string_view name, AssetKind kind)>;

// JSON conversion of a field value type; specialised below for the supported types.
template <class V, class = void>
struct FieldCodec;

class Reflection {
 public:
  struct Field {
    std::string name;
    // False when the JSON value does not fit the field (the field is left as it was).
    std::function<bool(Component&, const Json&, const AssetResolver&)> set;
    std::function<Json(const Component&)> get;
    // Copies the value from one component of the type to another (live copies).
    std::function<void(Component& to, const Component& from)> copy;
    // The kind of asset the field refers to; none for a plain value.
    std::optional<AssetKind> asset;
  };
  // A method that named messages (Node::SendByName) reach.
  struct Message {
    std::string name;
    std::function<void(Component&, const std::any&)> call;
  };
  struct Type {
    std::string name;
    std::type_index id = typeid(void);
    std::function<Component*(Node&)> add;
    std::vector<Field> fields;
    std::vector<Message> messages;
    const Field* FindField(std::string_view field) const;
    const Message* FindMessage(std::string_view message) const;
  };

  template <class T>
  class Builder {
   public:
    explicit Builder(Type& type) : type_(type) {}
    // A public data member.
    template <class V>
    Builder& Field(std::string name, V T::*member);
    // A getter and a setter (the setter takes the value or a const reference to it).
    template <class G, class S>
    Builder& Property(std::string name, G getter, S setter);
    // The fields of the declared type `base`, one of T's bases (its accessors reach any object
    // derived from it); nothing when it is not declared.
    Builder& Inherit(std::string_view base) {
      if (const Type* b = Reflection::Find(base)) type_.fields.insert(type_.fields.end(), b->fields.begin(), b->fields.end());
      return *this;
    }
    // A message receiver: a method taking nothing, or the message's argument.
    Builder& Message(std::string name, void (T::*method)()) {
      type_.messages.push_back({std::move(name), [method](Component& c, const std::any&) { (static_cast<T&>(c).*method)(); }});
      return *this;
    }
    Builder& Message(std::string name, void (T::*method)(const std::any&)) {
      type_.messages.push_back(
          {std::move(name), [method](Component& c, const std::any& arg) { (static_cast<T&>(c).*method)(arg); }});
      return *this;
    }

    // A free function over the component (adapters, such as text receivers).
    Builder& Message(std::string name, void (*fn)(T&, const std::any&)) {
      type_.messages.push_back({std::move(name), [fn](Component& c, const std::any& arg) { fn(static_cast<T&>(c), arg); }});
      return *this;
    }

   private:
    Type& type_;
  };

  // Declares (or re-declares, replacing the fields) the type T under `name`.
  template <class T>
  static Builder<T> Declare(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are reflected");
    Type& t = Register(std::move(name), typeid(T));
    t.add = [](Node& node) -> Component* { return node.AddComponent<T>(); };
    t.fields.clear();
    t.messages.clear();
    return Builder<T>(t);
  }

  static const Type* Find(std::string_view name);
  // The declared type of exactly this component's class; null when it was never declared.
  static const Type* TypeOf(const Component& c);

 private:
  static Type& Register(std::string name, std::type_index id);
};

// A data member of a base class as a property of the derived type a builder declares:
//   Declare<Sphere>("Sphere").Property("isTrigger", BaseMember<Sphere>(&Shape::isTrigger),
//                                      BaseMember<Sphere>(&Shape::isTrigger));
template <class T, class V, class B>
struct BaseMemberAccess {
  V B::*member;
  V operator()(const T& t) const { return t.*member; }
  void operator()(T& t, V v) const { t.*member = std::move(v); }
};
template <class T, class V, class B>
BaseMemberAccess<T, V, B> BaseMember(V B::*member) {
  return {member};
}

// ---- value codecs ----

template <>
struct FieldCodec<bool> {
  static bool From(const Json& j, bool& v, const AssetResolver&) { return j.IsBool() ? (v = j.AsBool(), true) : false; }
  static Json To(bool v) { return Json(v); }
};
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
  static bool From(const Json& j, V& v, const AssetResolver&) {
    if (!j.IsNumber()) return false;
    const double d = j.AsNumber();
    // A number beyond what the field holds does not fit (converting it would be undefined).
    if constexpr (std::is_integral_v<V>) {
      if (!(d >= double(std::numeric_limits<V>::lowest()) && d < double(std::numeric_limits<V>::max()) + 1.0))
        return false;
    } else if (std::fabs(d) > double(std::numeric_limits<V>::max())) {
      return false;
    }
    v = static_cast<V>(d);
    return true;
  }
  static Json To(V v) {
    const double d = static_cast<double>(v);
    return std::is_integral_v<V> ? Json::Integer(d) : Json(d);
  }
};
template <>
struct FieldCodec<std::string> {
  static bool From(const Json& j, std::string& v, const AssetResolver&) {
    return j.IsString() ? (v = j.AsString(), true) : false;
  }
  static Json To(const std::string& v) { return Json(v); }
};

template <>
struct FieldCodec<std::vector<std::string>> {
  // An array of strings, all or nothing.
  static bool From(const Json& j, std::vector<std::string>& v, const AssetResolver&) {
    if (!j.IsArray()) return false;
    std::vector<std::string> out;
    for (const Json& item : j.items()) {
      if (!item.IsString()) return false;
      out.push_back(item.AsString());
    }
    v = std::move(out);
    return true;
  }
  static Json To(const std::vector<std::string>& v) {
    Json a = Json::Array();
    for (const auto& s : v) a.Push(Json(s));
    return a;
  }
};

// Reads an array of `min` to `max` numbers into `out`; missing trailing ones keep their value.
bool ReadNumbers(const Json& j, size_t min, size_t max, float* out);
Json WriteNumbers(std::initializer_list<float> values);

template <>
struct FieldCodec<Vector2> {
  static bool From(const Json& j, Vector2& v, const AssetResolver&) {
    float f[2] = {0, 0};
    return ReadNumbers(j, 2, 2, f) ? (v = {f[0], f[1]}, true) : false;
  }
  static Json To(Vector2 v) { return WriteNumbers({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
  static bool From(const Json& j, Vector3& v, const AssetResolver&) {
    float f[3] = {0, 0, 0};
    return ReadNumbers(j, 2, 3, f) ? (v = {f[0], f[1], f[2]}, true) : false;
  }
  static Json To(Vector3 v) { return WriteNumbers({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vector4> {
  static bool From(const Json& j, Vector4& v, const AssetResolver&) {
    float f[4] = {0, 0, 0, 0};
    return ReadNumbers(j, 4, 4, f) ? (v = {f[0], f[1], f[2], f[3]}, true) : false;
  }
  static Json To(Vector4 v) { return WriteNumbers({v.x, v.y, v.z, v.w}); }
};
template <>
struct FieldCodec<Quaternion> {
  static bool From(const Json& j, Quaternion& v, const AssetResolver&) {
    float f[3] = {0, 0, 0};
    return ReadNumbers(j, 3, 3, f) ? (v = Quaternion::Euler(f[0], f[1], f[2]), true) : false;
  }
  static Json To(Quaternion v) {
    Vector3 e = v.eulerAngles();
    return WriteNumbers({e.x, e.y, e.z});
  }
};
template <>
struct FieldCodec<Color> {
  static bool From(const Json& j, Color& v, const AssetResolver&) {
    float f[4] = {0, 0, 0, 1};
    return ReadNumbers(j, 3, 4, f) ? (v = {f[0], f[1], f[2], f[3]}, true) : false;
  }
  static Json To(Color v) { return WriteNumbers({v.r, v.g, v.b, v.a}); }
};
template <>
struct FieldCodec<Rect> {
  static bool From(const Json& j, Rect& v, const AssetResolver&) {
    float f[4] = {0, 0, 0, 0};
    return ReadNumbers(j, 4, 4, f) ? (v = {f[0], f[1], f[2], f[3]}, true) : false;
  }
  static Json To(Rect v) { return WriteNumbers({v.x, v.y, v.width, v.height}); }
};
// An asset reference held as a raw pointer (the usual setter argument) or a shared_ptr.
template <class A>
struct FieldCodec<A*, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static bool From(const Json& j, A*& v, const AssetResolver& resolve) {
    if (j.IsNull()) return (v = nullptr), true;
    if (!j.IsString() || !resolve) return false;
    Asset* a = resolve(j.AsString(), A::kKind);
    v = a ? a->template As<A>() : nullptr;
    return v != nullptr;
  }
  static Json To(const A* v) { return v && !v->isDestroyed() ? Json(v->name()) : Json(); }
};
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static bool From(const Json& j, std::shared_ptr<A>& v, const AssetResolver& resolve) {
    A* raw = nullptr;
    if (!FieldCodec<A*>::From(j, raw, resolve)) return false;
    v = Asset::SharedFrom(raw);
    return true;
  }
  static Json To(const std::shared_ptr<A>& v) { return FieldCodec<A*>::To(v.get()); }
};

// A list (integer arrays, lists of references or of records): a JSON array whose every item
// fits the item type; one that does not leaves the list as it was.
template <class V>
struct FieldCodec<std::vector<V>> {
  static bool From(const Json& j, std::vector<V>& v, const AssetResolver& r) {
    if (!j.IsArray()) return false;
    std::vector<V> out;
    out.reserve(j.size());
    for (const Json& item : j.items()) {
      V x{};
      if (!FieldCodec<V>::From(item, x, r)) return false;
      out.push_back(std::move(x));
    }
    v = std::move(out);
    return true;
  }
  static Json To(const std::vector<V>& v) {
    Json a = Json::Array();
    for (const V& x : v) a.Push(FieldCodec<V>::To(x));
    return a;
  }
};

// The asset kind a field type refers to, if any.
template <class V>
struct FieldAssetKind {
  static std::optional<AssetKind> Get() { return std::nullopt; }
};
template <class A>
struct FieldAssetKind<A*> {
  static std::optional<AssetKind> Get() {
    if constexpr (std::is_base_of_v<Asset, A>) return A::kKind;
    else return std::nullopt;
  }
};
template <class A>
struct FieldAssetKind<std::shared_ptr<A>> : FieldAssetKind<A*> {};

// ---- builder templates ----

template <class T>
template <class V>
Reflection::Builder<T>& Reflection::Builder<T>::Field(std::string name, V T::*member) {
  type_.fields.push_back(Reflection::Field{
      std::move(name),
      [member](Component& c, const Json& j, const AssetResolver& r) {
        V v = static_cast<T&>(c).*member;
        if (!FieldCodec<V>::From(j, v, r)) return false;
        static_cast<T&>(c).*member = std::move(v);
        return true;
      },
      [member](const Component& c) { return FieldCodec<V>::To(static_cast<const T&>(c).*member); },
      [member](Component& to, const Component& from) {
        static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
      },
      FieldAssetKind<V>::Get()});
  return *this;
}

template <class T>
template <class G, class S>
Reflection::Builder<T>& Reflection::Builder<T>::Property(std::string name, G getter, S setter) {
  using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
  type_.fields.push_back(Reflection::Field{
      std::move(name),
      [getter, setter](Component& c, const Json& j, const AssetResolver& r) {
        V v = std::invoke(getter, static_cast<const T&>(c));
        if (!FieldCodec<V>::From(j, v, r)) return false;
        std::invoke(setter, static_cast<T&>(c), v);
        return true;
      },
      [getter](const Component& c) { return FieldCodec<V>::To(std::invoke(getter, static_cast<const T&>(c))); },
      [getter, setter](Component& to, const Component& from) {
        std::invoke(setter, static_cast<T&>(to), std::invoke(getter, static_cast<const T&>(from)));
      },
      FieldAssetKind<V>::Get()});
  return *this;
}

}  // namespace engine
