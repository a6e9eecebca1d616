/*
 * Answers calls made by Java name with C++ functions and checks kinds on the way in and out. A
 * JavaValue's kind is the index of its variant, so the enum and the variant list must keep the
 * same order. JavaMembers::Call finds a method under the lock, compares the passed kinds with the
 * declared ones, runs the body unlocked and checks what it returned. Classes sit in one
 * process-wide registry with its own mutex, apart from the mutex of each member table. Failures
 * leave as JavaException, its text opening with the matching Java error name.
 */
#include "device/Java.h"

#include <utility>

namespace device {

using Kind = JavaValue::Kind;

namespace {

[[noreturn]] void WrongKind(Kind want, Kind have) {
  throw JavaException(std::string("java.lang.ClassCastException: ") + JavaValue::KindName(have) + " is not " +
                      JavaValue::KindName(want));
}

bool IsReference(Kind k) {
  return k == Kind::String || k == Kind::Bytes || k == Kind::StringArray || k == Kind::Object;
}

// Stands in for a body that returned nothing. Reference kinds give Java's null, not an empty
// string or array, and None stays None, so a void call still returns none.
JavaValue ZeroOf(Kind k) {
  switch (k) {
    case Kind::Bool: return JavaValue(false);
    case Kind::Int: return JavaValue(std::int32_t{0});
    case Kind::Long: return JavaValue::Long(0);
    case Kind::Double: return JavaValue(0.0);
    case Kind::None: return JavaValue();
    default: return JavaValue::Null();
  }
}

// Lists the kinds actually passed, not the declared ones: owner a.B, method run, an int and a null
// give "a.B.run(int, null)".
std::string Signature(std::string_view owner, std::string_view name, const JavaArgs& args) {
  std::string s = std::string(owner) + "." + std::string(name) + "(";
  for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + std::string(JavaValue::KindName(args[i].kind()));
  return s + ")";
}

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes;
};
// The registry is built on first use, so static initialisers in other source files can register
// classes whatever order they run in.
Registry& Classes() {
  static Registry r;
  return r;
}

}  // namespace

// An Int does not fit a declared Long, while Null fits String but not Int.
bool JavaValue::Fits(Kind declared) const {
  return kind() == declared || (kind() == Kind::Null && IsReference(declared));
}

bool JavaValue::AsBool() const {
  if (kind() != Kind::Bool) WrongKind(Kind::Bool, kind());
  return std::get<bool>(v_);
}
std::int32_t JavaValue::AsInt() const {
  if (kind() != Kind::Int) WrongKind(Kind::Int, kind());
  return std::get<std::int32_t>(v_);
}
std::int64_t JavaValue::AsLong() const {
  if (kind() != Kind::Long) WrongKind(Kind::Long, kind());
  return std::get<std::int64_t>(v_);
}
double JavaValue::AsDouble() const {
  if (kind() != Kind::Double) WrongKind(Kind::Double, kind());
  return std::get<double>(v_);
}
const std::string& JavaValue::AsString() const {
  if (kind() != Kind::String) WrongKind(Kind::String, kind());
  return std::get<std::string>(v_);
}
const std::vector<std::uint8_t>& JavaValue::AsBytes() const {
  if (kind() != Kind::Bytes) WrongKind(Kind::Bytes, kind());
  return std::get<std::vector<std::uint8_t>>(v_);
}
const std::vector<std::string>& JavaValue::AsStringArray() const {
  if (kind() != Kind::StringArray) WrongKind(Kind::StringArray, kind());
  return std::get<std::vector<std::string>>(v_);
}
const std::shared_ptr<JavaObject>& JavaValue::AsObject() const {
  // The function returns a reference, so Java's null needs an empty pointer that outlives the
  // call.
  static const std::shared_ptr<JavaObject> kNull;
  if (kind() == Kind::Null) return kNull;
  if (kind() != Kind::Object) WrongKind(Kind::Object, kind());
  return std::get<std::shared_ptr<JavaObject>>(v_);
}

// The value keeps its kind String afterwards, but its text is unspecified once moved out.
std::string JavaValue::TakeString() && {
  if (kind() != Kind::String) WrongKind(Kind::String, kind());
  return std::move(std::get<std::string>(v_));
}

const char* JavaValue::KindName(Kind k) {
  switch (k) {
    case Kind::None: return "void";
    case Kind::Null: return "null";
    case Kind::Bool: return "boolean";
    case Kind::Int: return "int";
    case Kind::Long: return "long";
    case Kind::Double: return "double";
    case Kind::String: return "String";
    case Kind::Bytes: return "byte[]";
    case Kind::StringArray: return "String[]";
    case Kind::Object: return "Object";
  }
  return "?";
}

// Text for people, not for parsing back: strings are not escaped, a long 42 reads 42L to tell it
// from an int, and a double 1.5 reads 1.500000.
std::string JavaValue::Describe() const {
  switch (kind()) {
    case Kind::None: return "void";
    case Kind::Null: return "null";
    case Kind::Bool: return AsBool() ? "true" : "false";
    case Kind::Int: return std::to_string(AsInt());
    case Kind::Long: return std::to_string(AsLong()) + "L";
    case Kind::Double: return std::to_string(AsDouble());
    case Kind::String: return "\"" + AsString() + "\"";
    case Kind::Bytes: return "byte[" + std::to_string(AsBytes().size()) + "]";
    case Kind::StringArray: {
      std::string s = "{";
      for (std::size_t i = 0; i < AsStringArray().size(); ++i) s += (i ? ", \"" : "\"") + AsStringArray()[i] + "\"";
      return s + "}";
    }
    case Kind::Object: return AsObject()->className();
  }
  return "?";
}

// Methods are keyed by name alone, so there are no overloads: a second Declare swaps in a new
// Method object. A call already running holds the old one through its shared pointer.
void JavaMembers::Declare(std::string name, std::vector<Kind> params, Kind result, Body body) {
  std::lock_guard lock(mutex_);
  methods_[std::move(name)] = std::make_shared<const Method>(Method{std::move(params), result, std::move(body)});
}

// Replaces both kind and value of an existing field. The value is not compared with the kind here.
void JavaMembers::SetField(std::string name, Kind kind, JavaValue value) {
  std::lock_guard lock(mutex_);
  fields_[std::move(name)] = FieldSlot{kind, std::move(value)};
}

// Touches methods only; a field of that name stays. An unknown name changes nothing.
void JavaMembers::Remove(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (auto it = methods_.find(name); it != methods_.end()) methods_.erase(it);
}

bool JavaMembers::HasMethod(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return methods_.find(name) != methods_.end();
}

JavaValue JavaMembers::Call(std::string_view owner, std::string_view name, const JavaArgs& args, Kind result) const {
  std::shared_ptr<const Method> held;
  {
    std::lock_guard lock(mutex_);
    auto it = methods_.find(name);
    if (it == methods_.end())
      throw JavaException("java.lang.NoSuchMethodError: " + Signature(owner, name, args));
    // The copied pointer keeps the method alive after the lock is gone, even when the body removes
    // or redeclares itself.
    held = it->second;
  }
  const Method& m = *held;
  // The result kind must be equal, with no null rule: asking for Long from a method declared Int
  // fails as a missing method. The size test comes first, and the loop stops on a false match, so
  // params is never indexed past its end.
  bool match = m.params.size() == args.size() && m.result == result;
  for (std::size_t i = 0; match && i < args.size(); ++i) match = args[i].Fits(m.params[i]);
  if (!match)
    throw JavaException("java.lang.NoSuchMethodError: " + Signature(owner, name, args) + " returning " +
                        JavaValue::KindName(result));
  // The body runs unlocked: it may call back into this object or answer from a worker.
  JavaValue out = m.body ? m.body(args) : JavaValue();
  // Must come before the Fits test, which would reject none for a non-void result. A void method
  // whose body does return a value fails that test and throws.
  if (out.kind() == Kind::None) return ZeroOf(result);
  if (!out.Fits(result)) WrongKind(result, out.kind());
  return out;
}

JavaValue JavaMembers::Get(std::string_view owner, std::string_view name, Kind kind) const {
  std::lock_guard lock(mutex_);
  auto it = fields_.find(name);
  if (it == fields_.end())
    throw JavaException("java.lang.NoSuchFieldError: " + std::string(owner) + "." + std::string(name));
  // Compares the declared kind, not that of the stored value, so a String field holding null is
  // still read as String and returns Null.
  if (it->second.kind != kind)
    throw JavaException("java.lang.NoSuchFieldError: " + std::string(owner) + "." + std::string(name) + " is " +
                        JavaValue::KindName(it->second.kind) + ", not " + JavaValue::KindName(kind));
  return it->second.value;
}

// The caller shares ownership, so a class found here stays usable after it is unregistered.
std::shared_ptr<JavaClass> JavaClass::Find(std::string_view name) {
  Registry& r = Classes();
  std::lock_guard lock(r.mutex);
  auto it = r.classes.find(name);
  if (it == r.classes.end()) throw JavaException("java.lang.ClassNotFoundException: " + std::string(name));
  return it->second;
}

// A class already registered under the same name is replaced. The pointer must not be null, as its
// name is read here.
void JavaClass::Register(std::shared_ptr<JavaClass> cls) {
  Registry& r = Classes();
  std::lock_guard lock(r.mutex);
  std::string name = cls->name();
  r.classes[std::move(name)] = std::move(cls);
}

void JavaClass::Unregister(std::string_view name) {
  Registry& r = Classes();
  std::lock_guard lock(r.mutex);
  if (auto it = r.classes.find(name); it != r.classes.end()) r.classes.erase(it);
}

void JavaClass::UnregisterAll() {
  Registry& r = Classes();
  std::lock_guard lock(r.mutex);
  r.classes.clear();
}

// Runs the factory on each call; nothing is cached here.
std::shared_ptr<JavaObject> JavaClass::New() const {
  if (!construct_) throw JavaException("java.lang.NoSuchMethodException: " + name_ + ".<init>()");
  return construct_();
}

}  // namespace device
