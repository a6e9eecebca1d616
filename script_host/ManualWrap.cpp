/*
 * Adds functions and properties written by hand to the script classes Transform, Button and
 * Component. Three tables of entries are flattened into one static list of records, and Register
 * walks that list in the same order, handing Lua a pointer to a record with each closure or
 * accessor. When a script calls one, Run wraps the Lua stack in a ManualCall and invokes the
 * record's body, which reads arguments by logical position and answers through Out. The table
 * order in MakeRecords and the class order in Register therefore have to agree.
 */
#include "script_host/ManualWrap.h"

#include <stdexcept>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "script_host/LuaCallback.h"
#include "script_runtime/Bindings.h"
#include "startup/ResourceManager.h"
#include "startup/Util.h"
#include "ui/input/BaseEventListener.h"
#include "ui/input/PointerEventListener.h"

namespace hostcore {

using engine::Component;
using engine::Node;
using engine::Transform;
using Form = TryCatchInfo::Form;

// ---- the call record ----

ManualCall::ManualCall(lua_State* L, const TryCatchInfo& info) : L_(L), info_(info), top_(lua_gettop(L)) {
  // A getter sees (self) or (self, key), a setter (self, key, value): the key is no argument.
  switch (info.form) {
    // Self is counted: t:SetText("hi") gives 2.
    case Form::Function: count_ = top_; break;
    // The key may lie on the stack at position 2, but it is left out of the count.
    case Form::Getter: count_ = top_ > 0 ? 1 : 0; break;
    // Self and the value; Index hides the key that lies between them.
    case Form::Setter: count_ = 2; break;
  }
}

// Turns a logical position into a stack position, with negatives counted from the last argument.
// In a function called with self and three numbers, -1 becomes 4 + -1 + 1 = 4. In a setter, -1
// becomes 2 and then 3, stepping over the key to the value.
int ManualCall::Index(int pos) const {
  if (pos < 0) pos = count_ + pos + 1;
  if (info_.form == Form::Setter && pos == 2) return 3;
  return pos;
}

std::string ManualCall::Vstring(int pos) const { return script::Check<std::string>(L_, Index(pos)); }
bool ManualCall::Vbool(int pos) const { return script::Check<bool>(L_, Index(pos)); }
float ManualCall::Vfloat(int pos) const { return script::Check<float>(L_, Index(pos)); }
script::LuaFunction ManualCall::Vfunction(int pos) const { return script::Check<script::LuaFunction>(L_, Index(pos)); }
engine::Vector2 ManualCall::Vvector2(int pos) const { return script::Check<engine::Vector2>(L_, Index(pos)); }
engine::Color ManualCall::Vcolor(int pos) const { return script::Check<engine::Color>(L_, Index(pos)); }

// Gives null for an argument that is no proxy or whose object is gone, and throws for a live
// object of an unrelated class. Callers can thus tell "nothing there" from "wrong kind".
template <class T>
T* ManualCall::Vobject(int pos) const {
  const script::Proxy* p = script::ClassRegistry::ToProxy(L_, Index(pos));
  if (!p || !p->alive()) return nullptr;
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    // Engine objects are tested by their real C++ type, so a proxy registered under a base class
    // still converts to the derived class the object has. Other types go through the registry's
    // cast below.
    if (p->cls->toObject) {
      if (T* t = dynamic_cast<T*>(p->cls->toObject(p->ptr))) return t;
    }
  } else {
    if (script::ClassInfo* cls = script::ClassRegistry::Of<T>(L_))
      if (void* ptr = script::ClassRegistry::Cast(p, cls)) return static_cast<T*>(ptr);
  }
  throw std::runtime_error("invalid cast from " + p->cls->fullName);
}

// A body that answers calls this once. After a second call ret_ would still be 1, and Lua would
// take only the value pushed last.
template <class V>
void ManualCall::Out(const V& value) {
  script::Push(L_, value);
  ret_ = 1;
}

namespace {

[[noreturn]] void NullReference(const char* what) { throw std::runtime_error(std::string("null reference: ") + what); }

// Turns a null pointer into an exception that Run logs, so bodies can use the result without
// another check.
template <class T>
T& Need(T* p, const char* what) {
  if (!p) NullReference(what);
  return *p;
}

// The target of a call with `params` own parameters: self, or the child at the path in
// argument 2 when more arguments than that were given (nil: none; a number gives its text).
Transform* ChildParam(ManualCall& c, int params) {
  Transform* self = c.Self<Transform>();
  // Arguments beyond self and the function's own parameters mean that a path was given. With
  // params 1, t:SetText("hi") has 2 arguments and targets t, while t:SetText("a/b", "hi") has 3
  // and targets the child "a/b". Property access never counts more than 2, so with params 1 it
  // always targets self.
  if (!self || c.ArgsCount() <= params + 1) return self;
  lua_State* L = c.L();
  const int idx = c.Index(2);
  if (lua_isnil(L, idx)) return self;
  std::string path;
  if (lua_type(L, idx) == LUA_TNUMBER || lua_type(L, idx) == LUA_TSTRING) {
    size_t n = 0;
    lua_pushvalue(L, idx);  // lua_tolstring turns a number into text in place: keep the argument
    const char* s = lua_tolstring(L, -1, &n);
    path.assign(s, n);
    lua_pop(L, 1);
  }
  // An argument that is neither text nor number leaves the path empty and so selects self as well.
  // The result of Find goes back unchecked, so callers must allow for null.
  return path.empty() ? self : self->Find(path);
}
// For the bodies that take one parameter of their own.
Transform* Child(ManualCall& c) { return ChildParam(c, 1); }

// The target's text label, else its input field: written when a text is given, else read.
std::string TextOf(ManualCall& c, const std::string* text) {
  // A target that is not found reads as empty text and ignores a write, without an exception. The
  // same holds for a node with neither a label nor an input field. When both are present, only the
  // label is used.
  Transform* target = Child(c);
  if (!target) return "";
  Node* n = target->node();
  if (auto* label = n->GetComponent<engine::Text>()) {
    if (!text) return label->text();
    label->SetText(*text);
  } else if (auto* field = n->GetComponent<engine::InputField>()) {
    if (!text) return field->text();
    field->SetText(*text);
  }
  return "";
}

hostui::PointerEventListener* ListenerOf(ManualCall& c) {
  Component& self = Need(c.Self<Component>(), "self");
  return hostui::PointerEventListener::Get(self.node());
}

// The transform itself has to be a RectTransform; no component is looked up on the node.
engine::RectTransform& RectOf(ManualCall& c) {
  Transform& t = Need(c.Self<Transform>(), "self");
  return Need(dynamic_cast<engine::RectTransform*>(&t), "rect transform");
}

// Picks the first component in the node's list that is a Behaviour, so the order of components
// decides what "enabled" reads and switches.
engine::Behaviour& SwitchOf(ManualCall& c) {
  Transform& t = Need(c.Self<Transform>(), "self");
  for (Component* k : t.node()->components())
    if (auto* b = dynamic_cast<engine::Behaviour*>(k)) return *b;
  NullReference("component that can be enabled");
}

engine::Selectable& SelectableOf(ManualCall& c) {
  Transform& t = Need(c.Self<Transform>(), "self");
  return Need(t.node()->GetComponent<engine::Selectable>(), "selectable control");
}

// Sets one local position component, keeping the other two.
template <int Axis>
void SetAxis(ManualCall& c) {
  Transform& t = Need(c.Self<Transform>(), "self");
  // Axis 0, 1 or 2 selects x, y or z by indexing from x, which relies on the three floats lying
  // side by side in Vector3.
  engine::Vector3 p = t.localPosition();
  (&p.x)[Axis] = c.Vfloat(2);
  t.SetLocalPosition(p);
}
template <int Axis>
void GetAxis(ManualCall& c) {
  const engine::Vector3 p = Need(c.Self<Transform>(), "self").localPosition();
  c.Out((&p.x)[Axis]);
}

// Reads the last three arguments: t:SetPosition(1, 2, 3) has a count of 4, so -3, -2 and -1 become
// stack positions 2, 3 and 4. The target is always self; no child path is taken here.
template <void (Transform::*Set)(engine::Vector3)>
void SetVector(ManualCall& c) {
  Transform& t = Need(c.Self<Transform>(), "self");
  (t.*Set)({c.Vfloat(-3), c.Vfloat(-2), c.Vfloat(-1)});
}

// Hide and Show pass params 0, so t:Hide("panel") with its 2 arguments already names a child.
// SetActive passes 1 and needs a third argument for that.
void SetActiveTarget(ManualCall& c, int params, bool on) { Need(ChildParam(c, params), "target").node()->SetActive(on); }

template <void (hostui::PointerEventListener::*Set)(script::LuaFunction)>
void SetListener(ManualCall& c) {
  // Read before the listener is fetched, so an argument of the wrong type raises its error with
  // the node untouched.
  script::LuaFunction fn = c.Vfunction(2);
  (ListenerOf(c)->*Set)(std::move(fn));
}

// The image's new texture: a texture object, or an asset of the "image" bundle by name.
std::shared_ptr<engine::Texture2D> ImageTexture(ManualCall& c) {
  lua_State* L = c.L();
  const int idx = c.Index(-1);
  // A string is no proxy, so Vobject gives null and the name lookup below takes over. A live
  // object that is not a texture throws here instead.
  if (auto* tex = c.Vobject<engine::Texture2D>(-1)) return engine::Asset::SharedFrom(tex);
  // Tests the exact type, because lua_tostring would also accept a number and turn the argument
  // into text in place.
  if (lua_type(L, idx) != LUA_TSTRING) return nullptr;
  const std::string name = lua_tostring(L, idx);
  if (name.empty()) return nullptr;
  engine::Asset* a = ResourceManager::LoadAsset("image", name, engine::Texture2D::kKind);
  return engine::Asset::SharedFrom(a ? a->As<engine::Texture2D>() : nullptr);
}

// A sprite over the whole texture, pivot in the middle, on the target's image.
void SetImage(ManualCall& c) {
  Transform* target = Child(c);
  std::shared_ptr<engine::Texture2D> tex = ImageTexture(c);
  // The texture is resolved and checked before the target, so a bad texture is the failure
  // reported even when the child is missing too.
  if (!tex) NullReference("texture");
  engine::Image& image = Need(Need(target, "target").node()->GetComponent<engine::Image>(), "image");
  // A 64 by 32 texture gives the rectangle (0, 0, 64, 32).
  const engine::Rect whole(0, 0, float(tex->width()), float(tex->height()));
  image.SetSprite(std::make_shared<engine::Sprite>(tex->name(), "", tex, whole, engine::Vector2{0.5f, 0.5f}));
}

// Answers a component of the class that the node already has and adds one only when there is none,
// so repeated calls do not pile up components. The class is the last argument, after an optional
// child path.
void AddComponent(ManualCall& c) {
  Transform& t = Need(Child(c), "target");
  const script::ClassInfo* kind = script::Check<const script::ClassInfo*>(c.L(), c.Index(-1));
  Node* n = t.node();
  Component* found = nullptr;
  // A class without fromObject cannot be searched for, so each call goes on to the adding step.
  if (kind->fromObject)
    found = n->GetComponentIf([kind](const Component& k) {
      // The conversion serves only as a type test; the const_cast is there because fromObject
      // takes a mutable pointer.
      return kind->fromObject(const_cast<Component*>(&k)) != nullptr;
    });
  if (!found) {
    if (!kind->addComponent) throw std::runtime_error(kind->fullName + " cannot be added to a node");
    found = kind->addComponent(n);
  }
  c.Out(found);
}

// Finds a component by the script name of its class, short or full, so "Text" and "Engine.UI.Text"
// both match. The lookup uses the component's exact C++ type: a base class name does not match a
// derived component, and a component of an unregistered type is passed over.
void SubGet(ManualCall& c) {
  Transform& t = Need(Child(c), "target");
  const std::string name = c.Vstring(-1);
  script::ClassRegistry& reg = script::ClassRegistry::Current(c.L());
  Component* found = t.node()->GetComponentIf([&](const Component& k) {
    const script::ClassInfo* ci = reg.Find(typeid(k));
    return ci && (ci->name == name || ci->fullName == name);
  });
  c.Out(found);
}

// With two arguments the search goes in two steps: t:FindChild("a", "b") finds "a" under t and
// then "b" under that. A missing first step throws, while a missing last one is passed to Out as
// null.
void FindChild(ManualCall& c) {
  Transform& t = Need(Child(c), "target");
  c.Out(t.Find(c.Vstring(-1)));
}

engine::Graphic& GraphicOf(ManualCall& c) { return Need(c.Self<engine::Graphic>(), "graphic"); }

// Takes three kinds of value: true installs an empty handler, false destroys the node's OnMoveFunc
// component if it has one, and a function becomes the handler. Booleans must be sorted out first,
// because Vfunction accepts only a function.
void SetOnMove(ManualCall& c) {
  lua_State* L = c.L();
  const int idx = c.Index(2);
  if (lua_isboolean(L, idx)) {
    if (lua_toboolean(L, idx)) {
      ListenerOf(c)->SetOnMove({});
      return;
    }
    Component& self = Need(c.Self<Component>(), "self");
    if (auto* move = self.node()->GetComponent<hostui::OnMoveFunc>()) engine::Object::Destroy(move);
    return;
  }
  script::LuaFunction fn = c.Vfunction(2);
  ListenerOf(c)->SetOnMove(std::move(fn));
}

// ---- the tables, in registration order ----

struct Entry {
  const char* name;
  ManualFunction get;  // the function itself for a function
  // Null for a function and for a read-only property; get is null for a write-only one.
  ManualFunction set;
  // Needed because a function and a read-only property look the same otherwise: get filled and set
  // null.
  bool function;
};

Entry Fn(const char* name, ManualFunction f) { return {name, f, nullptr, true}; }
Entry Var(const char* name, ManualFunction get, ManualFunction set) { return {name, get, set, false}; }

// The position of an entry fixes the position of its records, which Register later counts through.
// Entries can be added or moved freely within this table, provided that names stay unique.
const std::vector<Entry>& TransformTable() {
  static const std::vector<Entry> t = {
      Fn("SetLocalEulerAngles", &SetVector<&Transform::SetLocalEulerAngles>),
      Fn("SetEulerAngles", &SetVector<&Transform::SetEulerAngles>),
      Fn("SetLocalPosition", &SetVector<&Transform::SetLocalPosition>),
      Fn("SetPosition", &SetVector<&Transform::SetPosition>),
      Fn("SetLocalScale", &SetVector<&Transform::SetLocalScale>),
      Fn("SetActive", [](ManualCall& c) { SetActiveTarget(c, 1, c.Vbool(-1)); }),
      Fn("AddComponent", &AddComponent),
      Fn("FindChild", &FindChild),
      Fn("SubGet", &SubGet),
      Fn("Hide", [](ManualCall& c) { SetActiveTarget(c, 0, false); }),
      Fn("Show", [](ManualCall& c) { SetActiveTarget(c, 0, true); }),
      Fn("SetText",
         [](ManualCall& c) {
           // Passing a pointer selects writing in TextOf; null selects reading.
           const std::string text = c.Vstring(-1);
           TextOf(c, &text);
         }),
      Fn("SetImage", &SetImage),
      Var("text", [](ManualCall& c) { c.Out(TextOf(c, nullptr)); },
          [](ManualCall& c) {
            const std::string text = c.Vstring(2);
            TextOf(c, &text);
          }),
      Var("interactable", [](ManualCall& c) { c.Out(SelectableOf(c).interactable()); },
          [](ManualCall& c) { SelectableOf(c).SetInteractable(c.Vbool(2)); }),
      Var("enabled", [](ManualCall& c) { c.Out(SwitchOf(c).enabled()); },
          [](ManualCall& c) { SwitchOf(c).SetEnabled(c.Vbool(2)); }),
      Var("x", &GetAxis<0>, &SetAxis<0>),
      Var("y", &GetAxis<1>, &SetAxis<1>),
      Var("z", &GetAxis<2>, &SetAxis<2>),
      Var("width", [](ManualCall& c) { c.Out(RectOf(c).sizeDelta().x); },
          [](ManualCall& c) {
            // Keeps the other component: a width of 200 on a size delta of (100, 40) gives (200,
            // 40).
            engine::RectTransform& r = RectOf(c);
            r.SetSizeDelta({c.Vfloat(2), r.sizeDelta().y});
          }),
      Var("height", [](ManualCall& c) { c.Out(RectOf(c).sizeDelta().y); },
          [](ManualCall& c) {
            engine::RectTransform& r = RectOf(c);
            r.SetSizeDelta({r.sizeDelta().x, c.Vfloat(2)});
          }),
      Var("size", [](ManualCall& c) { c.Out(RectOf(c).sizeDelta()); },
          [](ManualCall& c) { RectOf(c).SetSizeDelta(c.Vvector2(2)); }),
      Var("rect", [](ManualCall& c) { c.Out(RectOf(c).rect()); }, nullptr),
  };
  return t;
}

const std::vector<Entry>& ButtonTable() {
  static const std::vector<Entry> t = {
      Fn("SetBtnEnable", [](ManualCall& c) { Need(c.Self<engine::Button>(), "self").SetInteractable(c.Vbool(-1)); }),
  };
  return t;
}

// Unlike the Transform versions, SetActive, Hide and Show here act on the component's own node and
// ignore a child path. The handler properties have no getter and can only be assigned.
const std::vector<Entry>& ComponentTable() {
  using L = hostui::PointerEventListener;
  static const std::vector<Entry> t = {
      Fn("SetActive", [](ManualCall& c) { Need(c.Self<Component>(), "self").node()->SetActive(c.Vbool(-1)); }),
      Fn("Hide", [](ManualCall& c) { Need(c.Self<Component>(), "self").node()->SetActive(false); }),
      Fn("Show", [](ManualCall& c) { Need(c.Self<Component>(), "self").node()->SetActive(true); }),
      Var("activeSelf", [](ManualCall& c) { c.Out(Need(c.Self<Component>(), "self").node()->activeSelf()); },
          nullptr),
      Var("onClick", nullptr, &SetListener<&L::SetOnClick>),
      Var("onDown", nullptr, &SetListener<&L::SetOnDown>),
      Var("onUp", nullptr, &SetListener<&L::SetOnUp>),
      Var("onExit", nullptr, &SetListener<&L::SetOnExit>),
      Var("onBeginDrag", nullptr, &SetListener<&L::SetOnBeginDrag>),
      Var("onDrag", nullptr, &SetListener<&L::SetOnDrag>),
      Var("onEndDrag", nullptr, &SetListener<&L::SetOnEndDrag>),
      Var("onMove", nullptr, &SetOnMove),
      Var("callback", nullptr,
          [](ManualCall& c) {
            Component& self = Need(c.Self<Component>(), "self");
            script::LuaFunction fn = c.Vfunction(2);
            // The LuaCallback component must already be on the node; assigning the property does
            // not add one, and its absence throws.
            Need(self.node()->GetComponent<LuaCallback>(), "LuaCallback").func = std::move(fn);
          }),
      Var("material", [](ManualCall& c) { c.Out(GraphicOf(c).material()); },
          [](ManualCall& c) {
            engine::Graphic& g = GraphicOf(c);
            lua_State* L = c.L();
            // Nil has to be tested first: Vobject gives null both for nil and for a destroyed
            // material, and only nil is meant to clear the material.
            if (lua_isnil(L, c.Index(2))) return g.SetMaterial(nullptr);
            engine::Material* m = c.Vobject<engine::Material>(2);
            g.SetMaterial(engine::Asset::SharedFrom(&Need(m, "material")));
          }),
      Var("color", [](ManualCall& c) { c.Out(GraphicOf(c).color()); },
          [](ManualCall& c) { GraphicOf(c).SetColor(c.Vcolor(2)); }),
  };
  return t;
}

// ---- entry points ----

// Runs one record's body on this call's own stack. A host exception becomes one log line;
// a script error (a typed read) unwinds to the caller as usual.
int Run(lua_State* L, const ManualWrap::Record& r) {
  ManualCall call(L, r.info);
  // Taken before the body runs, so a failure can drop whatever the body had pushed.
  const int top = lua_gettop(L);
  std::string failure;
  bool failed = false;
  try {
    r.body(call);
  } catch (const std::exception& e) {
    // Copied because the exception ends with the handler, and the Lua calls that build the log
    // line run after it.
    failure = e.what();
    failed = true;
  }
  if (!failed) return call.ret();
  lua_settop(L, top);
  if (script::PushArgErrorText(L, 1, failure.c_str())) {
    std::string line = lua_tostring(L, -1);
    // Names the member that failed, for example "(Engine.Transform.SetImage)".
    line += "(" + r.info.type + "." + r.info.name + ")";
    lua_pop(L, 1);
    Util::Log(line);
  }
  // The script receives no result and carries on after a host failure.
  return 0;
}

const ManualWrap::Record& RecordAt(void* p) { return *static_cast<const ManualWrap::Record*>(p); }

// Upvalue 1 carries the record pointer that Declare handed to RawClosure, so this one C function
// serves every function entry.
int CallFunction(lua_State* L) { return Run(L, RecordAt(lua_touserdata(L, lua_upvalueindex(1)))); }

// The accessor keeps the pointer as raw bytes; memcpy reads it back without assuming alignment.
const ManualWrap::Record& RecordOf(const unsigned char* bytes) {
  const void* p = nullptr;
  std::memcpy(&p, bytes, sizeof p);
  return *static_cast<const ManualWrap::Record*>(p);
}
int CallGetter(lua_State* L, const script::Accessor& a) { return Run(L, RecordOf(a.getter)); }
int CallSetter(lua_State* L, const script::Accessor& a) { return Run(L, RecordOf(a.setter)); }

// A property yields one or two records, getter first: "x" gives two, while "rect" and "onClick"
// give one each. Declare pairs the two halves by their being neighbours, so nothing may come
// between them.
std::vector<ManualWrap::Record> MakeRecords() {
  std::vector<ManualWrap::Record> out;
  const auto add = [&out](const char* type, const std::vector<Entry>& table) {
    for (const Entry& e : table) {
      if (e.function) {
        out.push_back({{type, e.name, Form::Function, false}, e.get});
        continue;
      }
      if (e.get) out.push_back({{type, e.name, Form::Getter, false}, e.get});
      if (e.set) out.push_back({{type, e.name, Form::Setter, false}, e.set});
    }
  };
  // Same order as the classes in Register, which finds each table's records by counting alone.
  add("Engine.Transform", TransformTable());
  add("Engine.UI.Button", ButtonTable());
  add("Engine.Component", ComponentTable());
  return out;
}

// Declares `table`'s records (from `next` on) in the open class.
template <class T, class Base>
std::size_t Declare(script::ClassBuilder<T, Base> cls, std::size_t next, std::size_t count) {
  const auto& records = ManualWrap::Records();
  // No step in the loop header, because a property may consume two records.
  for (std::size_t i = next; i < next + count;) {
    const ManualWrap::Record& r = records[i];
    if (r.info.form == Form::Function) {
      // The pointer goes into the static list, which outlives the closure's use of it. The
      // const_cast only fits the parameter type; RecordAt reads the record as const again.
      cls.RawClosure(r.info.name, &CallFunction, const_cast<ManualWrap::Record*>(&r));
      ++i;
      continue;
    }
    const ManualWrap::Record* get = r.info.form == Form::Getter ? &r : nullptr;
    const ManualWrap::Record* set = nullptr;
    // A getter takes the next record as its setter when the names match. The bound keeps the last
    // getter of one class from pairing with the first record of the next. A record that is a
    // setter on its own stands for a write-only property.
    if (get && i + 1 < next + count && records[i + 1].info.name == r.info.name) set = &records[i + 1];
    else if (!get) set = &r;
    cls.RawVariable(r.info.name, get ? &CallGetter : nullptr, set ? &CallSetter : nullptr, get, set);
    i += (get && set) ? 2 : 1;
  }
  return next + count;
}

// Must count exactly as MakeRecords emits; a difference would shift every class declared
// afterwards onto the wrong records.
std::size_t RecordCount(const std::vector<Entry>& table) {
  std::size_t n = 0;
  for (const Entry& e : table) n += e.function ? 1 : (e.get ? 1 : 0) + (e.set ? 1 : 0);
  return n;
}

}  // namespace

// Built on the first call and never changed afterwards. Lua holds pointers to the elements, so the
// vector must not grow or be rebuilt once Register has run.
const std::vector<ManualWrap::Record>& ManualWrap::Records() {
  static const std::vector<Record> records = MakeRecords();
  return records;
}

void ManualWrap::Register(script::LuaState& state) {
  script::Binder b(state);
  b.BeginModule("").BeginModule("Engine");
  // Running start of the next class's records: Transform takes 32 (0 to 31), Button takes 1 (32)
  // and Component takes the last 17 (33 to 49).
  std::size_t next = 0;
  next = Declare(b.BeginClass<Transform, Component>("Transform"), next, RecordCount(TransformTable()));
  b.BeginModule("UI");
  next = Declare(b.BeginClass<engine::Button, engine::Selectable>("Button"), next, RecordCount(ButtonTable()));
  b.EndModule();
  Declare(b.BeginClass<Component, engine::Object>("Component"), next, RecordCount(ComponentTable()));
  b.EndModule().EndModule();
  b.Finish();
}

}  // namespace hostcore
