#pragma once
// Interop by name with the phone's Java side: values, objects with methods and fields looked
// up by name, classes registered by name with static members and a no-argument
// constructor. Matching is strict, as on the phone: the caller names the result kind, and
// int, long and boolean never convert into one another. A missing class, method or field, a
// kind that does not match and anything the Java side throws raise JavaException, whose
// text names what failed. Stand-ins (the host activity, plug-ins, SDKs) derive from
// JavaObject and declare their members; tests register classes and read what was called.
// Objects guard their own members, so a stand-in may be called from a worker thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace device {

class JavaObject;

class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JavaValue {
 public:
  enum class Kind { None, Null, Bool, Int, Long, Double, String, Bytes, StringArray, Object };

  JavaValue() = default;                         // none: the result of a void method
  static JavaValue Null() { return JavaValue(std::nullptr_t{}); }
  JavaValue(bool v) : v_(v) {}
  JavaValue(std::int32_t v) : v_(v) {}
  static JavaValue Long(std::int64_t v) { JavaValue j; j.v_ = v; return j; }
  JavaValue(double v) : v_(v) {}
  JavaValue(std::string v) : v_(std::move(v)) {}
  JavaValue(const char* v) : v_(std::string(v)) {}
  JavaValue(std::vector<std::uint8_t> v) : v_(std::move(v)) {}
  JavaValue(std::vector<std::string> v) : v_(std::move(v)) {}
  JavaValue(std::shared_ptr<JavaObject> v) : v_(std::move(v)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  // Java's null fits every reference kind (string, bytes, arrays, objects).
  bool Fits(Kind declared) const;

  // Each throws JavaException when the value is of another kind.
  bool AsBool() const;
  std::int32_t AsInt() const;
  std::int64_t AsLong() const;
  double AsDouble() const;
  const std::string& AsString() const;
  const std::vector<std::uint8_t>& AsBytes() const;
  const std::vector<std::string>& AsStringArray() const;
  const std::shared_ptr<JavaObject>& AsObject() const;  // null for Java's null
  // The string itself, moved out; throws as AsString does.
  std::string TakeString() &&;

  // Same kind and value; objects by identity.
  bool operator==(const JavaValue&) const = default;

  // The Java type name of a kind, for error texts and records.
  static const char* KindName(Kind k);
  // A readable text of the value ("null", "true", "42", "\"a\"", "byte[3]", ...).
  std::string Describe() const;

 private:
  explicit JavaValue(std::nullptr_t) : v_(nullptr) {}
  std::variant<std::monostate, std::nullptr_t, bool, std::int32_t, std::int64_t, double, std::string,
               std::vector<std::uint8_t>, std::vector<std::string>, std::shared_ptr<JavaObject>>
      v_;
};

using JavaArgs = std::vector<JavaValue>;

// Methods and fields by name; the members of an object or the statics of a class.
class JavaMembers {
 public:
  using Body = std::function<JavaValue(const JavaArgs&)>;
  struct Method {
    std::vector<JavaValue::Kind> params;
    JavaValue::Kind result = JavaValue::Kind::None;
    Body body;
  };

  // Declares (or replaces) a method; a body answering none for a non-void result answers the
  // kind's zero.
  void Declare(std::string name, std::vector<JavaValue::Kind> params, JavaValue::Kind result, Body body);
  void SetField(std::string name, JavaValue::Kind kind, JavaValue value);
  void Remove(std::string_view name);

  // `owner` names the class in error texts.
  JavaValue Call(std::string_view owner, std::string_view name, const JavaArgs& args, JavaValue::Kind result) const;
  JavaValue Get(std::string_view owner, std::string_view name, JavaValue::Kind kind) const;
  bool HasMethod(std::string_view name) const;

 private:
  struct FieldSlot {
    JavaValue::Kind kind;
    JavaValue value;
  };
  // Looked up by a view of the name, without making a string of it.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  mutable std::recursive_mutex mutex_;
  // Shared, so a call takes the method out of the lock without copying its body; hashed, as
  // every bridge call looks its method up by name.
  std::unordered_map<std::string, std::shared_ptr<const Method>, NameHash, std::equal_to<>> methods_;
  std::map<std::string, FieldSlot, std::less<>> fields_;
};

class JavaObject {
 public:
  explicit JavaObject(std::string className) : className_(std::move(className)) {}
  virtual ~JavaObject() = default;

  const std::string& className() const { return className_; }
  JavaValue Call(std::string_view method, const JavaArgs& args, JavaValue::Kind result) {
    return members_.Call(className_, method, args, result);
  }
  JavaValue Get(std::string_view field, JavaValue::Kind kind) const { return members_.Get(className_, field, kind); }
  JavaMembers& members() { return members_; }

 private:
  std::string className_;
  JavaMembers members_;
};

class JavaClass {
 public:
  using Factory = std::function<std::shared_ptr<JavaObject>()>;

  explicit JavaClass(std::string name, Factory construct = {}) : name_(std::move(name)), construct_(std::move(construct)) {}

  // The class registered under `name`; throws JavaException (ClassNotFoundException) when
  // there is none.
  static std::shared_ptr<JavaClass> Find(std::string_view name);
  static void Register(std::shared_ptr<JavaClass> cls);
  static void Unregister(std::string_view name);
  static void UnregisterAll();

  const std::string& name() const { return name_; }
  // The no-argument constructor; throws when the class has none.
  std::shared_ptr<JavaObject> New() const;
  JavaValue CallStatic(std::string_view method, const JavaArgs& args, JavaValue::Kind result) {
    return statics_.Call(name_, method, args, result);
  }
  JavaValue GetStatic(std::string_view field, JavaValue::Kind kind) const { return statics_.Get(name_, field, kind); }
  JavaMembers& statics() { return statics_; }

 private:
  std::string name_;
  Factory construct_;
  JavaMembers statics_;
};

// The class of the player whose static field "currentActivity" holds the host activity.
inline constexpr std::string_view kPlayerClass = "com.hall.player.HallPlayerActivity";

}  // namespace device
