#include <gtest/gtest.h>

#include "TestUtil.h"

using namespace script;
using script::test::ErrorOf;
using script::test::Eval;

namespace {

int g_live = 0;

struct Shape {
  Shape() { ++g_live; }
  explicit Shape(std::string n) : name(std::move(n)) { ++g_live; }
  Shape(int w, int h) : name("rect"), area(w * h) { ++g_live; }
  virtual ~Shape() { --g_live; }
  std::string Describe() const { return "shape " + name; }
  int Size() const { return area; }
  void SetSize(int v) { area = v; }
  std::string Mix(int) const { return "int"; }
  std::string Mix(const std::string&) const { return "string"; }
  std::string Mix(int, int) const { return "int,int"; }
  Shape* Self() { return this; }
  static int Twice(int v) { return 2 * v; }
  std::string name = "plain";
  int area = 0;
};

struct Circle : Shape {
  Circle() : Shape("circle") {}
  double radius = 1.5;
};

enum class Mode { Off = 0, On = 1, Auto = 7 };

Shape g_static;  // a host-owned object scripts see by pointer
int g_counter = 0;
int Counter() { return g_counter; }
void SetCounter(int v) { g_counter = v; }
Shape* HostShape() { return &g_static; }

void BindShapes(LuaState& s) {
  Binder b(s);
  b.BeginModule("");
  b.BeginModule("Geo");
  b.BeginClass<Shape>("Shape")
      .Ctor<>()
      .Ctor<std::string>()
      .Ctor<int, int>()
      .Method("Describe", &Shape::Describe)
      .Method("Mix", static_cast<std::string (Shape::*)(int) const>(&Shape::Mix))
      .Method("Mix", static_cast<std::string (Shape::*)(const std::string&) const>(&Shape::Mix))
      .Method("Mix", static_cast<std::string (Shape::*)(int, int) const>(&Shape::Mix))
      .Method("Self", &Shape::Self)
      .Static("Twice", &Shape::Twice)
      .Static("Host", &HostShape)
      .Property("size", &Shape::Size, &Shape::SetSize)
      .Getter("readOnlyName", &Shape::name)
      .Field("name", &Shape::name)
      .StaticProperty("counter", &Counter, &SetCounter)
      .Constant("Sides", 4)
      .BeginEnum<Mode>("Mode")
      .Value("Off", Mode::Off)
      .Value("On", Mode::On)
      .Value("Auto", Mode::Auto)
      .End();
  b.BeginClass<Circle, Shape>("Circle").Ctor<>().Field("radius", &Circle::radius);
  b.EndModule();
  b.EndModule();
  b.Finish();
}

}  // namespace

TEST(Classes, ConstructorsMethodsAndVariables) {
  LuaState s;
  BindShapes(s);
  EXPECT_EQ(Eval<std::string>(s, "Geo.Shape.New():Describe()"), "shape plain");
  EXPECT_EQ(Eval<std::string>(s, "Geo.Shape.New('tri'):Describe()"), "shape tri");
  EXPECT_EQ(Eval<int>(s, "Geo.Shape.New(3, 4).size"), 12);
  EXPECT_EQ(Eval<int>(s, "(function() local x = Geo.Shape.New() x.size = 9 x.name = 'n' return x.size end)()"), 9);
  EXPECT_EQ(Eval<int>(s, "Geo.Shape.Twice(21)"), 42);
  s.DoString("Geo.Shape.counter = 5");
  EXPECT_EQ(g_counter, 5);
  EXPECT_EQ(Eval<int>(s, "Geo.Shape.counter"), 5);
  EXPECT_EQ(Eval<int>(s, "Geo.Shape.Sides + Geo.Shape.Mode.Auto"), 11);
  EXPECT_EQ(Eval<std::string>(s, "tostring(Geo.Shape)"), "Geo.Shape");
}

TEST(Classes, OverloadsResolveByCountAndTypeWithUniformErrors) {
  LuaState s;
  BindShapes(s);
  struct Case {
    const char* call;
    const char* result;
  };
  const Case cases[] = {
      {"Geo.Shape.New():Mix(1)", "int"},
      {"Geo.Shape.New():Mix('a')", "string"},
      {"Geo.Shape.New():Mix(1, 2)", "int,int"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval<std::string>(s, c.call), c.result) << c.call;
  EXPECT_NE(ErrorOf(s, "Geo.Shape.New():Mix(true)").find("invalid arguments to method: Geo.Shape.Mix"),
            std::string::npos);
  EXPECT_NE(ErrorOf(s, "Geo.Shape.New():Mix(1, 2, 3)").find("invalid arguments to method: Geo.Shape.Mix"),
            std::string::npos);
  EXPECT_NE(ErrorOf(s, "Geo.Shape.New(true)").find("invalid arguments to ctor method: Geo.Shape.New"),
            std::string::npos);
}

TEST(Classes, ReadOnlyAndMissingMembersRaise) {
  LuaState s;
  BindShapes(s);
  EXPECT_NE(ErrorOf(s, "Geo.Shape.New().readOnlyName = 'x'").find("property 'readOnlyName' of 'Shape' is read-only"),
            std::string::npos);
  EXPECT_NE(ErrorOf(s, "Geo.Shape.Sides = 5").find("read-only"), std::string::npos);
  EXPECT_NE(ErrorOf(s, "Geo.Shape.Mode.On = 5").find("enum 'Mode' is read-only"), std::string::npos);
  EXPECT_NE(ErrorOf(s, "Geo.Shape.New().nothing = 1").find("does not exist on 'Shape'"), std::string::npos);
  EXPECT_TRUE(Eval<bool>(s, "Geo.Shape.New().nothing == nil"));
}

TEST(Classes, OneProxyPerObjectAndLuaOwnedObjectsFreedByGc) {
  LuaState s;
  BindShapes(s);
  EXPECT_TRUE(Eval<bool>(s, "Geo.Shape.Host() == Geo.Shape.Host()"));
  EXPECT_TRUE(Eval<bool>(s, "rawequal(Geo.Shape.Host(), Geo.Shape.Host())"));
  EXPECT_TRUE(Eval<bool>(s, "(function() local t = {} local x = Geo.Shape.New() t[x] = 1 return t[x:Self()] == 1 end)()"));
  s.FullGC();
  s.FullGC();
  const int before = g_live;
  s.DoString("for i = 1, 50 do Geo.Shape.New() end");
  EXPECT_EQ(g_live, before + 50);
  s.FullGC();
  s.FullGC();
  EXPECT_EQ(g_live, before);
}

TEST(Classes, AHandOverAfterAPointerPushCoOwnsTheObject) {
  LuaState s;
  BindShapes(s);
  auto shared = std::make_shared<Shape>("handed");
  Stack<Shape*>::Push(s.L(), shared.get());  // seen by pointer first: the proxy owns nothing
  lua_setglobal(s.L(), "byPointer");
  Stack<std::shared_ptr<Shape>>::Push(s.L(), shared);
  lua_setglobal(s.L(), "handed");
  EXPECT_TRUE(Eval<bool>(s, "rawequal(byPointer, handed)"));
  shared.reset();
  s.FullGC();
  EXPECT_EQ(Eval<std::string>(s, "handed:Describe()"), "shape handed");
}

TEST(Classes, BaseChainAndReopenMerge) {
  LuaState s;
  BindShapes(s);
  EXPECT_EQ(Eval<std::string>(s, "Geo.Circle.New():Describe()"), "shape circle");
  EXPECT_EQ(Eval<double>(s, "Geo.Circle.New().radius"), 1.5);
  EXPECT_EQ(Eval<int>(s, "Geo.Circle.Twice(2)"), 4);
  {
    // Re-open the base later: the new entry is seen from the derived kind, old ones stay.
    Binder b(s);
    b.BeginModule("").BeginModule("Geo");
    b.BeginClass<Shape>("Shape").Method("Shout", +[](Shape* sh) { return sh->name + "!"; });
    b.EndModule().EndModule();
    b.Finish();
  }
  EXPECT_EQ(Eval<std::string>(s, "Geo.Circle.New():Shout()"), "circle!");
  EXPECT_EQ(Eval<std::string>(s, "Geo.Shape.New():Describe()"), "shape plain");
  EXPECT_TRUE(Eval<bool>(s, "Geo.Circle.New():Self() ~= nil"));
}

TEST(Classes, ModuleNamedAfterClassReusesItAndModulesBalance) {
  LuaState s;
  BindShapes(s);
  Binder b(s);
  b.BeginModule("").BeginModule("Geo").BeginModule("Shape");
  b.Function("Inner", +[]() { return std::string("nested"); });
  b.EndModule().EndModule();
  EXPECT_THROW(b.Finish(), std::logic_error);
  b.EndModule();
  b.Finish();
  EXPECT_THROW(b.EndModule(), std::logic_error);
  EXPECT_EQ(Eval<std::string>(s, "Geo.Shape.Inner()"), "nested");
  EXPECT_EQ(Eval<std::string>(s, "Geo.Shape.New():Describe()"), "shape plain");
}

TEST(Classes, RegistryListsTypesAndLiveObjects) {
  LuaState s;
  BindShapes(s);
  ClassInfo* circle = s.classes().FindByName("Geo.Circle");
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle, s.classes().FindByName("Circle"));
  EXPECT_TRUE(circle->IsA(s.classes().FindByName("Geo.Shape")));
  s.DoString("keep = {Geo.Circle.New(), Geo.Circle.New(), Geo.Shape.New()}");
  auto live = s.classes().CountLive(s.L());
  EXPECT_EQ(live["Geo.Circle"], 2);
  EXPECT_EQ(live["Geo.Shape"], 1);
}
