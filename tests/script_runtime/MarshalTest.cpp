/*
 * Checks how values are converted between C++ and Lua: numbers of different widths, strings,
 * engine value types, host arrays, variants and callbacks. Simple types go through RoundTrip,
 * which pushes a value and reads it back on the same stack. The others go through a bound Holder
 * object whose methods and properties are called from script text, so that the binding layer is
 * exercised together with the conversions. Many of the chosen values sit at a limit where a
 * conversion through double, int32 or a C string would lose data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "TestUtil.h"

using namespace script;
using script::test::ErrorOf;
using script::test::Eval;

namespace {

// Pushes v, checks that the type test accepts what was just pushed, then copies the value out
// before popping it. The stack ends at the height it started from, so calls can follow one another
// on one state.
template <class T>
T RoundTrip(LuaState& s, const T& v) {
  Stack<T>::Push(s.L(), v);
  EXPECT_TRUE(Stack<T>::Is(s.L(), -1));
  T out = Stack<T>::Get(s.L(), -1);
  lua_pop(s.L(), 1);
  return out;
}

struct Holder {
  std::vector<int> values{10, 20, 30};
  std::vector<std::uint8_t> bytes{1, 0, 2};
  std::int64_t big = 0;
  std::vector<int> Values() const { return values; }
  std::vector<std::uint8_t> Bytes() const { return bytes; }
  int TakeBytes(const std::vector<std::uint8_t>& b) {
    bytes = b;
    return static_cast<int>(b.size());
  }
  LuaByteBuffer Payload() const { return LuaByteBuffer(bytes); }
  std::int64_t Big() const { return big; }
  void SetBig(std::int64_t v) { big = v; }
  // Names the first kind that matches, so the order of the tests matters. int64.new(1) gets past
  // the double, string and table tests and is named only by the last one.
  std::string Kind(const Value& v) const {
    if (v.isNil()) return "nil";
    if (v.as<double>()) return "number";
    if (v.as<std::string>()) return "string";
    if (v.as<LuaTable>()) return "table";
    if (v.as<std::int64_t>()) return "int64";
    return "other";
  }
  std::function<int(int)> callback;
  // Returns -1 while no callback is set, since calling an empty std::function would throw. The
  // tests use that value to tell an unset callback from one that ran.
  int Fire(int v) { return callback ? callback(v) : -1; }
};

void BindHolder(LuaState& s) {
  Binder b(s);
  b.BeginModule("");
  b.BeginClass<Holder>("Holder")
      .Ctor<>()
      .Method("Values", &Holder::Values)
      .Method("Bytes", &Holder::Bytes)
      .Method("TakeBytes", &Holder::TakeBytes)
      .Method("Payload", &Holder::Payload)
      .Method("Kind", &Holder::Kind)
      .Method("Fire", &Holder::Fire)
      .Property("big", &Holder::Big, &Holder::SetBig)
      .Field("callback", &Holder::callback);
  b.EndModule();
  b.Finish();
}

}  // namespace

TEST(Marshal, IntegersOfEveryWidthAndFloats) {
  LuaState s;
  EXPECT_EQ(RoundTrip<std::int8_t>(s, -7), -7);
  EXPECT_EQ(RoundTrip<std::uint16_t>(s, 65535), 65535);
  EXPECT_EQ(RoundTrip<std::int32_t>(s, std::numeric_limits<std::int32_t>::min()), std::numeric_limits<std::int32_t>::min());
  // 4000000000 is above the int32 maximum of 2147483647, so a path through a signed 32-bit integer
  // would bring it back negative.
  EXPECT_EQ(RoundTrip<std::uint32_t>(s, 4000000000u), 4000000000u);
  EXPECT_EQ(RoundTrip<std::int64_t>(s, std::numeric_limits<std::int64_t>::min()), std::numeric_limits<std::int64_t>::min());
  // 2^64 - 1 has no exact double; it would round to 2^64, so the value has to travel in a 64-bit
  // form.
  EXPECT_EQ(RoundTrip<std::uint64_t>(s, std::numeric_limits<std::uint64_t>::max()), std::numeric_limits<std::uint64_t>::max());
  EXPECT_FLOAT_EQ(RoundTrip<float>(s, 1.25f), 1.25f);
  EXPECT_EQ(RoundTrip<bool>(s, true), true);
  // The explicit length 3 keeps the zero byte in the middle; code that treated the value as a C
  // string would return just "a".
  EXPECT_EQ(RoundTrip<std::string>(s, std::string("a\0b", 3)), std::string("a\0b", 3));
  // nullopt has to pass the type check inside RoundTrip as well as come back empty.
  EXPECT_EQ(RoundTrip<std::optional<int>>(s, std::nullopt), std::nullopt);
  // Numbers read into integers truncate toward zero; unsigned ones wrap; NaN and huge give 0.
  struct Case {
    const char* expr;
    std::int64_t i32;
    std::uint32_t u32;
  };
  // For -2.9 the fraction is cut to give -2, which as an unsigned value is 2^32 - 2 = 4294967294.
  // NaN and 1e300 fit neither type, and converting them with a plain cast would be undefined in
  // C++.
  const Case cases[] = {{"2.9", 2, 2}, {"-2.9", -2, 4294967294u}, {"0/0", 0, 0}, {"1e300", 0, 0}};
  for (const Case& c : cases) {
    s.DoString(std::string("v = ") + c.expr);
    lua_getglobal(s.L(), "v");
    EXPECT_EQ(Stack<std::int32_t>::Get(s.L(), -1), c.i32) << c.expr;
    EXPECT_EQ(Stack<std::uint32_t>::Get(s.L(), -1), c.u32) << c.expr;
    lua_pop(s.L(), 1);
  }
  // Unchecked reads of values that are no number give 0 rather than reading through null.
  for (const char* expr : {"nil", "true", "{}", "'x'"}) {
    s.DoString(std::string("v = ") + expr);
    lua_getglobal(s.L(), "v");
    EXPECT_EQ(Stack<std::int32_t>::Get(s.L(), -1), 0) << expr;
    EXPECT_EQ(Stack<std::int64_t>::Get(s.L(), -1), 0) << expr;
    lua_pop(s.L(), 1);
  }
}

TEST(Marshal, Int64ValuesMixWithPlainNumbersInScripts) {
  LuaState s;
  BindHolder(s);
  const std::int64_t big = 9007199254740993LL;  // 2^53 + 1: not exact as a double
  s.DoString("h = Holder.New()");
  lua_getglobal(s.L(), "h");
  // The pointer is borrowed from the userdata. It stays valid after the pop because the global h
  // still refers to the object.
  Holder* h = ToObject<Holder>(s.L(), -1);
  lua_pop(s.L(), 1);
  ASSERT_NE(h, nullptr);
  h->big = big;
  EXPECT_TRUE(Eval<bool>(s, "h.big == 9007199254740993LL"));
  // In doubles this would fail: 2^53 + 1 rounds to 2^53, and adding 1 rounds back to 2^53 again.
  // The sum 2^53 + 2 comes out only with 64-bit integer arithmetic.
  EXPECT_TRUE(Eval<bool>(s, "h.big + 1 == 9007199254740994LL"));
  EXPECT_TRUE(Eval<bool>(s, "h.big > 5"));
  EXPECT_EQ(Eval<std::string>(s, "int64.tostring(h.big)"), "9007199254740993");
  // The product is 2^54 + 2, which no double holds exactly, so the setter must also receive the
  // full 64 bits.
  s.DoString("h.big = h.big * 2");
  EXPECT_EQ(h->big, big * 2);
  // An int64 property takes a plain Lua number too, so scripts need no special literal for small
  // values.
  s.DoString("h.big = 12");
  EXPECT_EQ(h->big, 12);
  // Unsigned arithmetic wraps: 0 - 1 gives 2^64 - 1.
  EXPECT_EQ(Eval<std::uint64_t>(s, "int64.unsigned(0) - 1"), std::numeric_limits<std::uint64_t>::max());
  EXPECT_NE(ErrorOf(s, "h.big = 'x'").find("int64 expected, got string"), std::string::npos);
}

TEST(Marshal, ValueTypesUseTheLibraryMetatables) {
  LuaState s;
  lua_State* L = s.L();
  Stack<engine::Vector3>::Push(L, engine::Vector3(1, 2, 3));
  lua_setglobal(L, "v");
  EXPECT_EQ(Eval<std::string>(s, "tostring(v + Vector3.New(1, 1, 1))"), "(2.00, 3.00, 4.00)");
  // The magnitude of (1, 2, 3) is the square root of 14, about 3.74. The metatable comparison
  // shows that a pushed vector is the same kind of object as one made by the script library.
  EXPECT_TRUE(Eval<bool>(s, "getmetatable(v) == Vector3 and v:Magnitude() > 3.7"));
  const engine::Vector3 back = Eval<engine::Vector3>(s, "v * 2");
  EXPECT_FLOAT_EQ(back.x, 2);
  EXPECT_FLOAT_EQ(back.z, 6);
  // A bare table with x, y and z fields is enough; no Vector3 metatable is required for reading.
  const engine::Vector3 plain = Eval<engine::Vector3>(s, "{x = 4, y = 5, z = 6}");
  EXPECT_FLOAT_EQ(plain.y, 5);
  // Half of 90 degrees is 45, and its sine, 0.7071, is the y part of a turn about the y axis.
  const engine::Quaternion q = RoundTrip(s, engine::Quaternion::Euler(0, 90, 0));
  EXPECT_NEAR(q.y, 0.7071f, 1e-4f);
  Stack<engine::Quaternion>::Push(L, engine::Quaternion::Euler(10, 20, 30));
  lua_setglobal(L, "q");
  const engine::Quaternion lq = Eval<engine::Quaternion>(s, "Quaternion.Euler(10, 20, 30)");
  // q and -q describe the same rotation, so the dot product of two matching unit quaternions may
  // be 1 or -1; hence the absolute value.
  EXPECT_NEAR(std::abs(engine::Quaternion::Dot(lq, engine::Quaternion::Euler(10, 20, 30))), 1.0f, 1e-5f)
      << "the library and the engine agree on Euler order";
  const engine::Color c = RoundTrip(s, engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_FLOAT_EQ(c.b, 0.3f);
  EXPECT_EQ(RoundTrip(s, engine::Color32(1, 2, 3, 4)), engine::Color32(1, 2, 3, 4));
  // The channels become 0 from NaN, 0 from -5, 255 from 300 and 254 from 254.9, which is cut and
  // not rounded.
  EXPECT_EQ(Eval<engine::Color32>(s, "{r = 0/0, g = -5, b = 300, a = 254.9}"), engine::Color32(0, 0, 255, 254))
      << "channels clamp, NaN reads as 0";
  const engine::Rect r = RoundTrip(s, engine::Rect(1, 2, 3, 4));
  EXPECT_FLOAT_EQ(r.height, 4);
  EXPECT_FALSE(Stack<engine::Vector3>::Is(L, 1));
}

TEST(Marshal, HostArraysAreZeroBasedWithLengthAndToTable) {
  LuaState s;
  BindHolder(s);
  s.DoString("h = Holder.New() a = h:Values()");
  EXPECT_EQ(Eval<int>(s, "a.Length"), 3);
  // With the values 10, 20 and 30, a[0] + a[2] is 40. Index 0 is the first element, unlike in a
  // Lua table.
  EXPECT_EQ(Eval<int>(s, "a[0] + a[2]"), 40);
  EXPECT_EQ(Eval<int>(s, "#a:ToTable()"), 3);
  // ToTable shifts to Lua's base of one: the value 10 is at a[0] in the host array but at [1] in
  // the table.
  EXPECT_EQ(Eval<int>(s, "a:ToTable()[1]"), 10);
  // Length is 3, so 2 is the last valid index; reading one past it raises an error and does not
  // answer nil.
  EXPECT_NE(ErrorOf(s, "return a[3]").find("outside the array"), std::string::npos);
  // Indexes that fit no integer are out of range too, and the message names them as given.
  EXPECT_NE(ErrorOf(s, "return a[3e9]").find("index 3000000000 is outside the array (Length 3)"), std::string::npos);
  // Covers reads and writes, because NaN and huge indexes must be rejected in both before any
  // conversion to an integer.
  for (const char* code : {"return a[0/0]", "return a[-1e300]", "a[1e300] = 1", "a[0/0] = 1"})
    EXPECT_NE(ErrorOf(s, code).find("outside the array"), std::string::npos) << code;
  EXPECT_EQ(Eval<int>(s, "a[1.9]"), 20) << "a fractional index truncates";
  EXPECT_EQ(Eval<std::string>(s, "type(h:Bytes())"), "userdata") << "byte arrays stay host arrays";
  EXPECT_EQ(Eval<std::string>(s, "type(h:Payload())"), "string") << "LuaByteBuffer arrives as a string";
  EXPECT_EQ(Eval<int>(s, "#h:Payload()"), 3);
  EXPECT_EQ(Eval<int>(s, "h:TakeBytes('a\\0b\\0')"), 4) << "a string passes as a byte array, zeros kept";
  // The call above replaced the stored bytes, so Bytes() now returns four of them and not the
  // initial three. Here the argument is a host array and no longer a string.
  EXPECT_EQ(Eval<int>(s, "h:TakeBytes(h:Bytes())"), 4);
}

TEST(Marshal, VariantValuesAndCallbackVariables) {
  LuaState s;
  BindHolder(s);
  s.DoString("h = Holder.New()");
  // Concatenating the five answers checks each kind in one comparison; a wrong branch in Kind
  // changes the joined text.
  EXPECT_EQ(Eval<std::string>(s, "h:Kind(nil) .. h:Kind(1) .. h:Kind('s') .. h:Kind({}) .. h:Kind(int64.new(1))"),
            "nilnumberstringtableint64");
  EXPECT_EQ(Eval<int>(s, "h:Fire(1)"), -1);
  s.DoString("h.callback = function(v) return v * 10 end");
  EXPECT_EQ(Eval<int>(s, "h:Fire(4)"), 40);
  EXPECT_EQ(Eval<int>(s, "h.callback(5)"), 5 * 10) << "a host callback reaches Lua as a callable";
  // The error starts in a Lua function, passes through the C++ frame of Fire and must reach the
  // outer script call with its text intact.
  s.DoString("h.callback = function(v) error('inside callback') end");
  EXPECT_NE(ErrorOf(s, "h:Fire(1)").find("inside callback"), std::string::npos);
  // Assigning nil empties the std::function, so Fire takes its -1 path again and does not call the
  // old Lua function.
  s.DoString("h.callback = nil");
  EXPECT_EQ(Eval<int>(s, "h:Fire(1)"), -1);
}
