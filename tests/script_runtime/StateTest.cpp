/*
 * Checks the Lua state as a whole: running chunks, looking up dotted names, refusing bytecode,
 * reading files through a replaceable source, and finding modules. Most tests use a new LuaState
 * with default options and compare either a result or an error text. Some also compare the stack
 * height, since a failed run or lookup must leave it unchanged. Two tests write temporary files,
 * and one of them changes the working folder and environment of the whole process and then
 * restores them.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "TestUtil.h"
#include "tests/support/TempDir.h"

using namespace script;
using script::test::ErrorOf;
using script::test::Eval;
using script::test::MapSource;

TEST(State, ChunkErrorCarriesMessageAndTracebackAndRestoresStack) {
  LuaState s;
  const int top = lua_gettop(s.L());
  try {
    // The leading = makes Lua use the rest of the chunk name as it stands, so the error reads
    // chunk:1: with no quoting. The functions are named so that the traceback can be checked for
    // both.
    s.DoString("local function inner() error('boom') end\nlocal function outer() inner() end\nouter()", "=chunk");
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "chunk:1: boom");
    EXPECT_NE(e.traceback().find("stack traceback:"), std::string::npos);
    EXPECT_NE(e.traceback().find("inner"), std::string::npos);
    EXPECT_NE(e.traceback().find("outer"), std::string::npos);
  }
  EXPECT_EQ(lua_gettop(s.L()), top);
  // A chunk that does not compile takes the same route: an error text and an unchanged stack.
  EXPECT_NE(ErrorOf(s, "this is not lua").find("near"), std::string::npos);
  EXPECT_EQ(lua_gettop(s.L()), top);
}

TEST(State, StandardLibrariesAndJitOff) {
  LuaState s;
  EXPECT_EQ(Eval<std::string>(s, "type(string.format) .. type(table.insert) .. type(math.floor) .. type(bit.band)"),
            "functionfunctionfunctionfunction");
  EXPECT_FALSE(Eval<bool>(s, "jit.status()"));
}

TEST(State, DottedLookupFindsOnlyTheRightKind) {
  LuaState s;
  s.DoString("a = {b = {c = function() return 7 end, t = {}}, n = 3}");
  EXPECT_EQ(s.GetFunction("a.b.c").Invoke<int>(), 7);
  EXPECT_FALSE(s.GetTable("a.b.t").IsNone());
  // The path exists but ends at a table, so asking for a function gives an empty handle, not an
  // error.
  EXPECT_TRUE(s.GetFunction("a.b.t").IsNone());
  EXPECT_TRUE(s.GetTable("a.n").IsNone());
  // Here the walk has to go through a number, which cannot be indexed; that too answers none.
  EXPECT_TRUE(s.GetFunction("a.n.x").IsNone());
  EXPECT_TRUE(s.GetFunction("missing.path").IsNone());
  s.Close();
  EXPECT_TRUE(s.GetFunction("a.b.c").IsNone());
}

TEST(State, DottedLookupThroughARaisingIndexAnswersNone) {
  LuaState s;
  // Both tables now raise on a missing key, as scripts with strict globals do. Existing keys do
  // not trigger __index, so strict.inner must still be found.
  s.DoString(
      "strict = setmetatable({inner = {}}, {__index = function(_, k) error('undeclared ' .. k, 2) end})\n"
      "setmetatable(_G, {__index = function(_, k) error('undeclared global ' .. k, 2) end})");
  const int top = lua_gettop(s.L());
  EXPECT_TRUE(s.GetFunction("Missing.fn").IsNone());
  EXPECT_TRUE(s.GetTable("strict.nope").IsNone());
  EXPECT_FALSE(s.GetTable("strict.inner").IsNone());
  EXPECT_EQ(lua_gettop(s.L()), top);
}

TEST(State, BytecodeRefusedByDefault) {
  LuaState s;
  // loadstring reports the refusal as nil plus a message. Raising that message again with level 0
  // hands it to ErrorOf without a position in front.
  const std::string err = ErrorOf(s, "local bc = string.dump(function() return 1 end)\n"
                                     "local f, msg = loadstring(bc)\n"
                                     "assert(f == nil) error(msg, 0)");
  EXPECT_NE(err.find("precompiled bytecode is not accepted"), std::string::npos) << err;
  // Feeds the same bytecode through a reader function in two pieces, the first only three bytes
  // long, so the refusal cannot depend on seeing the whole chunk at once. The third call returns
  // nil, which ends the input. An empty result means the assert held.
  EXPECT_EQ(ErrorOf(s, "local bc = string.dump(function() return 1 end)\n"
                       "local parts = {bc:sub(1, 3), bc:sub(4)}\n"
                       "local i = 0\n"
                       "assert(load(function() i = i + 1 return parts[i] end) == nil)"),
            "");
  // string.dump still works; only loading is refused. This passes the dumped bytes in through the
  // host's own entry point.
  std::string bytecode = Eval<std::string>(s, "string.dump(function() return 1 end)");
  EXPECT_THROW(s.DoString(bytecode, "bc"), ScriptError);
}

// The stock file searcher behind the script loader's slot reads package.path from disk; a
// precompiled module file there is refused like a precompiled string.
TEST(State, ModulesFoundOnPackagePathAreSourceTextOnly) {
  halltest::TempDir dir("hall-path-searcher-");
  LuaState s;
  std::string bytecode = Eval<std::string>(s, "string.dump(function() return 'from bytecode' end)");
  std::ofstream(dir.path() / "compiled.lua", std::ios::binary) << bytecode;
  std::ofstream(dir.path() / "plain.lua", std::ios::binary) << "return 'from source'";
  s.DoString("package.path = '" + dir.str() + "/?.lua'", "=setup");
  EXPECT_EQ(Eval<std::string>(s, "require('plain')"), "from source");
  // The file is found, so the error must speak of loading it. A module that does not exist gives
  // the different text checked last.
  const std::string err = ErrorOf(s, "require('compiled')");
  EXPECT_NE(err.find("error loading module 'compiled'"), std::string::npos) << err;
  EXPECT_NE(err.find("precompiled bytecode is not accepted"), std::string::npos) << err;
  EXPECT_NE(ErrorOf(s, "require('absent')").find("module 'absent' not found"), std::string::npos);
}

// Neither the working folder nor LUA_PATH / LUA_CPATH can bring code in: the default paths
// are empty and the stock C searchers are gone.
TEST(State, NoModuleComesFromTheWorkingFolderOrTheEnvironmentPaths) {
  halltest::TempDir dir("hall-default-paths-");
  std::ofstream(dir.path() / "Main.lua") << "return 'from the folder'";
  std::ofstream(dir.path() / "native.so") << "not a library";
  // The working folder and the environment belong to the whole process, so the old folder is saved
  // and all three changes are undone at the end.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  ::setenv("LUA_PATH", (dir.str() + "/?.lua").c_str(), 1);
  ::setenv("LUA_CPATH", (dir.str() + "/?.so").c_str(), 1);
  {
    // The state is created only after the variables are set, since a Lua state would pick them up
    // while opening its libraries.
    LuaState s;
    EXPECT_EQ(Eval<std::string>(s, "'[' .. package.path .. '][' .. package.cpath .. ']'"), "[][]");
    EXPECT_EQ(Eval<int>(s, "#package.loaders"), 3);  // preload, the script loader's slot, package.path
    for (const char* name : {"Main", "native"}) {
      const std::string err = ErrorOf(s, std::string("require('") + name + "')");
      EXPECT_NE(err.find(std::string("module '") + name + "' not found"), std::string::npos) << err;
      // require lists the places it tried, so the absence of the folder name shows that it was not
      // searched.
      EXPECT_EQ(err.find(dir.str()), std::string::npos) << err;
    }
    EXPECT_EQ(Eval<std::string>(s, "type(require('lpeg'))"), "table");  // the native modules stay
  }
  ::unsetenv("LUA_PATH");
  ::unsetenv("LUA_CPATH");
  // Leaves the temporary folder before dir goes out of scope at the end of the test.
  std::filesystem::current_path(before);
}

TEST(State, BytecodeAcceptedWhenTheSettingAllowsIt) {
  LuaStateOptions options;
  options.allowBytecode = true;
  // The option is passed to the constructor, so it applies from the moment the state exists.
  LuaState s(options);
  EXPECT_EQ(Eval<int>(s, "loadstring(string.dump(function() return 41 end))() + 1"), 42);
}

TEST(State, FileFunctionsReadThroughTheSource) {
  LuaState s;
  MapSource source;
  // Returns a fixed value plus its arguments, so the file can be run both directly and through the
  // function that loadfile gives.
  source.files["lib/a.lua"] = "return 10, ...";
  source.files["lib/b.lua"] = "value_from_b = 5";
  s.SetSource(&source);
  EXPECT_EQ(Eval<int>(s, "dofile('lib/a.lua')"), 10);
  EXPECT_EQ(Eval<int>(s, "loadfile('lib/a.lua')()"), 10);
  s.DoFile("lib/b.lua");
  EXPECT_EQ(Eval<int>(s, "value_from_b"), 5);
  // The text has two parts: the fixed open failure and the lines that the source adds through
  // FindFileError. dofile raises it, loadfile below returns it as a second value, and DoFile turns
  // it into a ScriptError.
  EXPECT_EQ(ErrorOf(s, "dofile('nope.lua')"),
            "cannot open nope.lua: No such file or directory\n\tno file 'nope.lua' in the test map");
  EXPECT_EQ(Eval<std::string>(s, "select(2, loadfile('nope.lua'))"),
            "cannot open nope.lua: No such file or directory\n\tno file 'nope.lua' in the test map");
  try {
    s.DoFile("nope.lua");
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message().rfind("cannot open nope.lua: No such file or directory", 0), 0u);
  }
}

TEST(State, SearcherSlotSitsAfterPreloadAndCanBeReplaced) {
  LuaState s;
  MapSource source;
  source.files["game/util.lua"] = "return {name = 'util'}";
  s.SetSource(&source);
  // The dotted module name is looked up as a path: game.util becomes game/util.lua.
  EXPECT_EQ(Eval<std::string>(s, "require('game.util').name"), "util");
  EXPECT_EQ(Eval<std::string>(s, "type(package.loaders[1]) .. #package.loaders"), "function3");
  // A searcher gets the module name and answers with a loader function. The name is stored as the
  // loader's upvalue, and what the loader returns becomes the module, so no file is needed. This
  // searcher accepts every name.
  s.SetSearcher([](lua_State* L) -> int {
    lua_pushstring(L, luaL_checkstring(L, 1));
    lua_pushcclosure(L, [](lua_State* S) -> int {
      lua_pushfstring(S, "loaded %s", lua_tostring(S, lua_upvalueindex(1)));
      return 1;
    }, 1);
    return 1;
  });
  EXPECT_EQ(Eval<std::string>(s, "require('Hall.Main')"), "loaded Hall.Main");
  // Since the searcher above would accept pre as well, getting the preload result proves that
  // preload is asked first.
  s.DoString("package.preload['pre'] = function() return 'from preload' end");
  EXPECT_EQ(Eval<std::string>(s, "require('pre')"), "from preload");
}

#ifndef NDEBUG
TEST(StateDeathTest, UseFromAnotherThreadAssertsInDebugBuilds) {
  // The threadsafe style starts the test program anew for the child instead of only forking, which
  // matters because the statement creates a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The state is created inside the statement, so it lives only in the child process that is
  // expected to die.
  EXPECT_DEATH(
      {
        LuaState s;
        std::thread([&] { s.DoString("x = 1"); }).join();
      },
      "main thread only");
}
#endif
