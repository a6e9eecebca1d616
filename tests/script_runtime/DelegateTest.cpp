#include <gtest/gtest.h>

#include "TestUtil.h"

using namespace script;
using script::test::Eval;

TEST(Delegates, AdapterCallsWithSelfFirstAndReadsTypedResults) {
  LuaState s;
  s.DoString("obj = {base = 100} function add(self, v) return self.base + v end function plain(a, b) return a - b end");
  DelegateAdapter withSelf(s.GetFunction("add"), s.GetTable("obj"));
  EXPECT_EQ(withSelf.Invoke<int>(5), 105);
  DelegateAdapter plain(s.GetFunction("plain"));
  EXPECT_EQ(plain.Invoke<int>(9, 4), 5);
  LuaCall call(plain.func());
  plain.Begin(call);
  call.Push(1).Push(2);
  call.Run();
  EXPECT_EQ(call.Result<int>(), -1);
}

TEST(Delegates, KeysAndEqualityFollowFunctionAndSelf) {
  LuaState s;
  s.DoString("function f() end a = {} b = {}");
  LuaFunction f = s.GetFunction("f");
  DelegateAdapter none(f), noSelf(f, LuaTable()), withA(f, s.GetTable("a")), withB(f, s.GetTable("b"));
  const std::int64_t keys[] = {none.Key(), noSelf.Key(), withA.Key(), withB.Key()};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(keys[i], keys[j]) << i << " " << j;
  EXPECT_EQ(keys[1], static_cast<std::int64_t>(f.Ref()) << 32);
  EXPECT_TRUE(withA == DelegateAdapter(f, s.GetTable("a")));
  EXPECT_FALSE(withA == withB);
}

TEST(Delegates, MapHoldsAdaptersWeaklyAndPrunesAtCollect) {
  LuaState s;
  s.DoString("function f() end");
  AdapterMap& map = s.adapters();
  auto adapter = std::make_shared<DelegateAdapter>(s.GetFunction("f"));
  map.Put(adapter->Key(), adapter);
  EXPECT_EQ(map.Find(adapter->Key()), adapter);
  const auto key = adapter->Key();
  adapter.reset();
  EXPECT_EQ(map.size(), 1u);
  s.Collect();
  EXPECT_EQ(map.size(), 0u);
  EXPECT_EQ(map.Find(key), nullptr);
}

TEST(Delegates, FactoryHooksReplaceTheDefaultConversion) {
  LuaState s;
  using D = std::function<int(int)>;
  int created = 0;
  DelegateHooks<D>::create = [&](const LuaFunction& f, const LuaTable&, bool) -> D {
    ++created;
    auto adapter = std::make_shared<DelegateAdapter>(f);
    return [adapter](int v) { return adapter->Invoke<int>(v) + 1; };
  };
  s.DoString("function triple(v) return v * 3 end");
  lua_getglobal(s.L(), "triple");
  D d = Stack<D>::Get(s.L(), -1);
  lua_pop(s.L(), 1);
  EXPECT_EQ(d(2), 7);
  EXPECT_EQ(created, 1);
  DelegateHooks<D>::create = nullptr;
}
