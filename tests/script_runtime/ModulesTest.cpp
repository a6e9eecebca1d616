/*
 * Checks the native modules that scripts reach through require: lpeg, cjson, bit, socket.core and
 * pb, plus the error given for modules that are not built in. Most tests run short Lua snippets
 * and compare one result. The pb tests first load a descriptor file into the state, because
 * encoding and decoding look message types up by name. The last test also redirects the process's
 * stderr, to show that library messages go to the engine log instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "TestUtil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace script;
using script::test::ErrorOf;
using script::test::Eval;

namespace {

// Reads the descriptor set named by a build-time macro. Binary mode keeps the bytes unchanged, and
// a file that cannot be opened gives an empty string, so the trouble shows only when pb.load runs
// on it.
std::string ReadDescriptor() {
  std::ifstream in(HALL_TEST_DESCRIPTOR, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(Modules, LpegCjsonAndBitFromScripts) {
  LuaState s;
  // Eval takes an expression, so several statements are wrapped in a function that is called at
  // once. The pattern matches one or more digits and stops at the first letter, which captures
  // 12345 out of 12345abc.
  EXPECT_EQ(Eval<int>(s, "(function() local lpeg = require('lpeg')\n"
                         "local digits = lpeg.C(lpeg.R('09') ^ 1)\n"
                         "return tonumber(digits:match('12345abc')) end)()"),
            12345);
  EXPECT_EQ(Eval<std::string>(s, "require('cjson').encode({a = {1, 2, 3}})"), "{\"a\":[1,2,3]}");
  EXPECT_EQ(Eval<int>(s, "require('cjson').decode('{\"n\": 5}').n"), 5);
  EXPECT_NE(ErrorOf(s, "require('cjson').decode('{bad')").find("Expected"), std::string::npos);
  // The safe variant reports bad input by returning nil, where the plain module above raises an
  // error.
  EXPECT_TRUE(Eval<bool>(s, "require('cjson.safe').decode('{bad') == nil"));
  EXPECT_EQ(Eval<int>(s, "require('bit').band(0xff, 0x0f)"), 15);
}

TEST(Modules, SocketCoreOpensAndIsPreloaded) {
  LuaState s;
  EXPECT_EQ(Eval<std::string>(s, "type(package.preload['socket.core'])"), "function");
  EXPECT_EQ(Eval<std::string>(s, "type(require('socket.core').gettime())"), "number");
  // A loopback TCP server on an ephemeral port, accepting one client.
  EXPECT_EQ(Eval<std::string>(s,
                              "(function() local socket = require('socket.core')\n"
                              "local server = assert(socket.tcp())\n"
                              "assert(server:bind('127.0.0.1', 0)) assert(server:listen(1))\n"
                              "local _, port = server:getsockname()\n"
                              "local client = socket.tcp() client:settimeout(2)\n"
                              "assert(client:connect('127.0.0.1', port))\n"
                              "server:settimeout(2) local peer = assert(server:accept())\n"
                              "client:send('ping\\n') peer:settimeout(2)\n"
                              "local line = peer:receive('*l')\n"
                              "client:close() peer:close() server:close()\n"
                              "return line end)()"),
            "ping");
}

TEST(Modules, AbsentModulesRaiseNotAvailable) {
  LuaState s;
  // The expression covers both the require and the first call, so it does not matter which of the
  // two raises the error.
  EXPECT_NE(ErrorOf(s, "require('sproto.core').newproto('x')").find("sproto.core is not available in this build"),
            std::string::npos);
  EXPECT_NE(ErrorOf(s, "require('protobuf.c').decode()").find("protobuf.c is not available in this build"),
            std::string::npos);
}

TEST(Modules, PbEnumNumbersBeyondInt32WrapAsInt32FieldsDo) {
  LuaState s;
  Stack<std::string>::Push(s.L(), ReadDescriptor());
  lua_setglobal(s.L(), "descriptor");
  s.DoString("pb = require('pb') assert(pb.load(descriptor))");
  // 2^32 + 2 is 4294967298; its low 32 bits are 2. The enum field suit and the number field rank
  // must both wrap to this value.
  s.DoString("card = pb.decode('hall.test.Card', pb.encode('hall.test.Card', {suit = 2^32 + 2, rank = 2^32 + 2}))");
  EXPECT_EQ(Eval<int>(s, "card.rank"), 2);
  EXPECT_EQ(Eval<int>(s, "card.suit"), 2);
  // NaN has no integer value; the enum field takes it as 0 and raises no error.
  s.DoString("card = pb.decode('hall.test.Card', pb.encode('hall.test.Card', {suit = 0/0}))");
  EXPECT_EQ(Eval<int>(s, "card.suit"), 0);
}

TEST(Modules, PbEncodesAndDecodesByTypeName) {
  LuaState s;
  Stack<std::string>::Push(s.L(), ReadDescriptor());
  lua_setglobal(s.L(), "descriptor");
  s.DoString("pb = require('pb') assert(pb.load(descriptor))");
  EXPECT_TRUE(Eval<bool>(s, "pb.load(descriptor)")) << "loading the same set again is harmless";
  // One card gives its suit by name and the other by number, so both input forms are covered.
  // chips is above 2^53 and token holds a zero byte, so neither survives a path through double or
  // a C string.
  s.DoString(
      "bytes = pb.encode('hall.test.Hand', {player = 'ann', chips = 9007199254740993LL,\n"
      "  cards = {{suit = 'SPADES', rank = 12}, {suit = 1, rank = 3}}, scores = {a = 1, b = 2},\n"
      "  token = 'x\\0y', folded = true, ratio = 0.5})\n"
      "hand = pb.decode('hall.test.Hand', bytes)");
  EXPECT_EQ(Eval<std::string>(s, "hand.player"), "ann");
  EXPECT_TRUE(Eval<bool>(s, "hand.chips == 9007199254740993LL"));
  EXPECT_EQ(Eval<int>(s, "#hand.cards"), 2);
  // An enum is decoded to its number even if it was encoded by name: SPADES is 2 and the rank is
  // 12, so 2 * 100 + 12 = 212.
  EXPECT_EQ(Eval<int>(s, "hand.cards[1].suit * 100 + hand.cards[1].rank"), 212);
  EXPECT_EQ(Eval<int>(s, "hand.scores.a + hand.scores.b"), 3);
  EXPECT_EQ(Eval<int>(s, "#hand.token"), 3);
  EXPECT_TRUE(Eval<bool>(s, "hand.folded and hand.ratio == 0.5"));
  // No bytes at all is a valid message in which every field is absent.
  EXPECT_EQ(Eval<int>(s, "pb.decode('hall.test.Card', '').rank"), 0) << "proto3 defaults";

  struct Case {
    const char* code;
    const char* error;
  };
  // Each entry pairs a failing call with a part of its message. Only a substring is compared, so a
  // chunk position in front of the text does not matter.
  const Case cases[] = {
      {"pb.encode('hall.test.Nope', {})", "pb: unknown message type 'hall.test.Nope'"},
      {"pb.decode('hall.test.Nope', '')", "pb: unknown message type 'hall.test.Nope'"},
      {"pb.decode('hall.test.Hand', '\\255\\255\\255')", "pb.decode: invalid bytes for 'hall.test.Hand'"},
      {"pb.encode('hall.test.Card', {rank = 'high'})", "field 'hall.test.Card.rank': number expected"},
      {"pb.encode('hall.test.Card', {suit = 'CLUBS'})", "unknown enum name"},
      {"pb.encode('hall.test.Hand', {cards = 5})", "array table expected"},
  };
  for (const Case& c : cases) EXPECT_NE(ErrorOf(s, c.code).find(c.error), std::string::npos) << c.code;
  // Bytes that cannot be parsed make load answer false, unlike encode and decode, which raise.
  EXPECT_FALSE(Eval<bool>(s, "pb.load('not a descriptor set')"));
}

// libprotobuf's own complaints (invalid UTF-8 in a string field) reach the engine log as one
// warning per pb call, never stderr, however many fields complain.
TEST(Modules, PbLibraryMessagesBecomeOneEngineWarningPerCall) {
  LuaState s;
  Stack<std::string>::Push(s.L(), ReadDescriptor());
  lua_setglobal(s.L(), "descriptor");
  s.DoString("pb = require('pb') assert(pb.load(descriptor))");
  halltest::TempDir dir("hall-pb-log-");
  const std::string errPath = dir.str() + "/stderr";
  // Writes out pending text before the switch, so that it does not end up in the captured file.
  std::fflush(stderr);
  // Keeps a second descriptor for the real stderr; without it there would be nothing to restore
  // after freopen.
  const int savedErr = ::dup(2);
  ASSERT_TRUE(std::freopen(errPath.c_str(), "w", stderr));
  halltest::LogCapture log;
  // Two string fields with bytes that are no UTF-8, in both directions.
  s.DoString("pcall(pb.decode, 'hall.test.Hand', '\\10\\1\\255\\34\\5\\10\\1\\254\\16\\1')");
  const auto afterDecode = log.Texts(engine::LogLevel::Warning);
  s.DoString("pcall(pb.encode, 'hall.test.Hand', {player = '\\255', scores = {['\\254'] = 1}})");
  // The capture accumulates, so this list holds the decode warning at index 0 and the encode
  // warning at index 1.
  const auto afterEncode = log.Texts(engine::LogLevel::Warning);
  // The real stderr is put back before the checks below, because a failing ASSERT returns at once
  // and would otherwise leave it redirected for later tests.
  std::fflush(stderr);
  ::dup2(savedErr, 2);
  ::close(savedErr);
  std::ifstream err(errPath);
  std::stringstream errText;
  errText << err.rdbuf();
  EXPECT_EQ(errText.str().find("libprotobuf"), std::string::npos) << errText.str();
  ASSERT_EQ(afterDecode.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(afterDecode[0].rfind("pb.decode: libprotobuf: ", 0), 0u) << afterDecode[0];
  EXPECT_NE(afterDecode[0].find("UTF-8"), std::string::npos) << afterDecode[0];
  ASSERT_EQ(afterEncode.size(), 2u);
  EXPECT_EQ(afterEncode[1].rfind("pb.encode: libprotobuf: ", 0), 0u) << afterEncode[1];
  // Two fields complain in this call: the first complaint is quoted and the other is only counted.
  EXPECT_NE(afterEncode[1].find("(and 1 more)"), std::string::npos) << afterEncode[1];
}
