// The command socket and HostCore.ByteBuffer as scripts use them: SocketClient through its
// binding, "Socket" messages in NotificationToLua.OnSocketMessage at the frame's drain.

#include "script_host/MessageCenter.h"
#include "tests/net/NetFixture.h"
#include "tools/cmdpeer/Peer.h"

namespace {

// Runs Lua snippets against a loopback command peer to check the socket and buffer bindings from
// the script's side. SetUp installs a message handler that appends each "Socket" message to the
// Lua global got, and OpenSocket leaves the connected client in the global s. Since the connect
// message is always got[1], traffic starts at got[2]. Messages reach got only when a frame is
// stepped, so tests wait with StepUntil or call Step before they look. The ByteBuffer tests need
// no connection and use the fixture only to run scripts.
class ScriptSocketTest : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    // The peer's port is known only at run time, so scripts get it as a global instead of a
    // literal.
    Run("CMDPORT = " + std::to_string(cmd_.Port()));
    // hex walks a host array, which counts from 0 and has Length, unlike a Lua table. The handler
    // wraps each message in a table of its own, so a nil payload leaves no hole in got and #got
    // stays the exact message count.
    Run(R"(
      function hex(a)
        local t = {}
        for i = 0, a.Length - 1 do t[#t + 1] = string.format('%02x', a[i]) end
        return table.concat(t)
      end
      got = {}
      NotificationToLua.OnSocketMessage = function(client, code, payload)
        got[#got + 1] = {client = client, code = code, payload = payload}
      end
    )");
  }
  int Got() { return Eval<int>("#got"); }
  void OpenSocket() {
    Run("s = SocketClient.New() s:Connect('127.0.0.1', CMDPORT)");
    ASSERT_TRUE(StepUntil([&] { return Got() >= 1; }));
    ASSERT_EQ(Eval<int>("got[1].code"), -1);
    // The client can report success as soon as the kernel finishes the handshake, before the peer
    // has accepted. Waiting here means that a later cmd_.SendRaw or cmd_.Fin has a connection to
    // act on.
    ASSERT_TRUE(cmd_.WaitConnections(1));
  }

  // Built with the fixture object, so it already listens when SetUp asks for its port.
  cmdpeer::Peer cmd_;
};

TEST_F(ScriptSocketTest, MessagesReachOnSocketMessageInOrderAtTheNextFrame) {
  OpenSocket();
  EXPECT_TRUE(Eval<bool>("got[1].payload == nil and rawequal(got[1].client, SocketClient.GetSocketClient())"));
  // The zero in the middle shows whether the payload travels with its length: treated as a C
  // string it would arrive as 'a' with length 1, not 3.
  cmd_.SendRaw(cmdpeer::Peer::ServerFrame(1, {'a', 0, 'b'}));
  cmd_.SendRaw(cmdpeer::Peer::GameDataFrame(42, {0, 0}));
  // Posted on the socket's thread, handled only by the next frame's drain.
  for (int i = 0; i < 5000 && hostcore::MessageCenter::Count() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(hostcore::MessageCenter::Count(), 2u);
  // Both messages are queued, yet the handler has seen only the connect message: receiving never
  // calls into Lua by itself.
  EXPECT_EQ(Got(), 1);
  // One step must deliver both queued messages, not one per frame.
  Step();
  ASSERT_EQ(Got(), 3);
  EXPECT_TRUE(Eval<bool>("got[2].code == 1 and got[2].payload == 'a\\0b' and #got[2].payload == 3"));
  EXPECT_TRUE(Eval<bool>("got[3].code == 42 and got[3].payload == '\\0\\0'"));
  EXPECT_TRUE(Eval<bool>("rawequal(got[2].client, s) and rawequal(got[3].client, s)"));
  cmd_.Fin();
  ASSERT_TRUE(StepUntil([&] { return Got() >= 4; }));
  // An orderly close by the peer arrives as code -3 without a payload, while ConnectionStatus
  // keeps the 1 it got on connecting.
  EXPECT_TRUE(Eval<bool>("got[4].code == -3 and got[4].payload == nil"));
  EXPECT_EQ(Eval<int>("s.ConnectionStatus"), 1);
}

TEST_F(ScriptSocketTest, ScriptsSendFramesAndTheEchoReadsBack) {
  OpenSocket();
  cmd_.Echo(true);
  // The last argument of Send and SendVoice is the server and may be left out. SendVoice takes a
  // host array from ToBytes as well as a Lua string, and the string keeps its zero byte.
  Run(R"(
    s:Send(7, 'abc', 1, 2)
    s:Send(7, '', 39, 2)
    local b = HostCore.ByteBuffer.New()
    b:WriteShort(513)
    b:WriteString('hi')
    s:SendVoice(8, b:ToBytes(), 1)
    s:SendVoice(9, 'x\0y', 39, 5)
  )");
  ASSERT_TRUE(cmd_.WaitFrames(4));
  const auto frames = cmd_.Frames();
  // The first four bytes count what follows them: 14 is the 11-byte header plus 3 payload bytes.
  // Type 1 stores the server in two bytes (2, 0) and the command in the last two header bytes (7,
  // 0).
  EXPECT_EQ(frames[0].raw, (cmdpeer::Peer::Bytes{14, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 7, 0, 'a', 'b', 'c'}));
  // Type 39 is written as type byte 4 with a four-byte server. The two-byte field holds 15, 4,
  // which is 1039, and the real command follows as four bytes, so an empty payload still gives a
  // length of 15.
  EXPECT_EQ(frames[1].raw, (cmdpeer::Peer::Bytes{15, 0, 0, 0, 4, 2, 0, 0, 0, 0, 0, 0, 0, 15, 4, 7, 0, 0, 0}));
  EXPECT_EQ(frames[2].serverId, 0);  // four values: server 0
  // 513 is 2 * 256 + 1, so its low byte 1 comes first. The string follows as a two-byte length, 2,
  // and its text.
  EXPECT_EQ(frames[2].body, (cmdpeer::Peer::Bytes{1, 2, 2, 0, 'h', 'i'}));
  EXPECT_EQ(frames[3].serverId, 5);
  EXPECT_EQ(frames[3].command, 9);
  EXPECT_EQ(frames[3].body, (cmdpeer::Peer::Bytes{'x', 0, 'y'}));
  // Five messages are the connect plus four echoes, which puts the echoes of the two SendVoice
  // calls at got[4] and got[5].
  ASSERT_TRUE(StepUntil([&] { return Got() >= 5; }));
  Run("local r = HostCore.ByteBuffer.New(got[4].payload) echoed = {r:ReadShort(), r:ReadString()}");
  EXPECT_TRUE(Eval<bool>("got[4].code == 8 and echoed[1] == 513 and echoed[2] == 'hi'"));
  EXPECT_TRUE(Eval<bool>("got[5].code == 9 and got[5].payload == 'x\\0y'"));
}

TEST_F(ScriptSocketTest, BindingSurfaceAndArgumentErrors) {
  Run("c = SocketClient.New()");
  // New also makes the new client the current one, and the binding hands back the same userdata
  // for it, not a second wrapper.
  EXPECT_TRUE(Eval<bool>("rawequal(c, SocketClient.GetSocketClient())"));
  Run("SocketClient.SetSocketClient(nil)");
  EXPECT_TRUE(Eval<bool>("SocketClient.GetSocketClient() == nil"));
  Run("SocketClient.SetSocketClient(c) c.iSocketAddress = 'h' c.iSocketPort = 9 c.ConnectionStatus = 5");
  EXPECT_EQ(Eval<std::string>("c.iSocketAddress .. c.iSocketPort .. c.ConnectionStatus"), "h95");
  // The write through c is visible through the static getter, so both names reach one host object.
  EXPECT_EQ(Eval<int>("SocketClient.GetSocketClient().ConnectionStatus"), 5);
  EXPECT_NE(Eval<std::string>("tostring(c) .. tostring(HostCore.ByteBuffer.New())"), "");
  EXPECT_EQ(ErrorOf("c:Send(1, 'a', 1)"), "");  // not connected: dropped
  EXPECT_EQ(ErrorOf("c:SendVoice(1, 'a', 1, 2)"), "");
  // Arguments are counted, not just tested for nil: New(nil) passes one and is refused. Send and
  // SendVoice take three or four values after the client, so two and five both fail.
  const std::pair<const char*, const char*> errors[] = {
      {"SocketClient.New(1)", "invalid arguments to ctor method: Tebrix_SocketClient.New"},
      {"SocketClient.New(nil)", "invalid arguments to ctor method: Tebrix_SocketClient.New"},
      {"c:Send(1, 'a')", "invalid arguments to method: Tebrix_SocketClient.Send"},
      {"c:Send(1, 'a', 1, 2, 3)", "invalid arguments to method: Tebrix_SocketClient.Send"},
      {"c:SendVoice(1, 'a')", "invalid arguments to method: Tebrix_SocketClient.SendVoice"},
      {"c:SendVoice(1, 'a', 1, 2, 3)", "invalid arguments to method: Tebrix_SocketClient.SendVoice"},
      {"HostCore.ByteBuffer.New(1)", "invalid arguments to ctor method: HostCore.Tebrix_ByteBuffer.New"},
      {"HostCore.ByteBuffer.New('a', 'b')", "invalid arguments to ctor method: HostCore.Tebrix_ByteBuffer.New"},
  };
  for (const auto& [code, text] : errors) EXPECT_NE(ErrorOf(code).find(text), std::string::npos) << code;
}

TEST_F(ScriptSocketTest, ByteBufferEncodingsRoundTrip) {
  // Gives each case a fresh buffer, so bytes from one row cannot leak into the next.
  Run(R"(
    function enc(write) local b = HostCore.ByteBuffer.New() write(b) return b end
  )");
  // Each row writes on b, compares the raw bytes, then reads them back through r. Integers and
  // length prefixes are little-endian (0x1234 gives 3412), but floats and doubles are big-endian
  // (1.0 gives 3f800000). Strings carry a two-byte length, WriteBytes and WriteBuffer a four-byte
  // one. The byte 255 is not valid UTF-8 and becomes the three bytes efbfbd, so 'a\255' is written
  // with length 4. Negative zero is told apart by dividing, as -0.0 == 0.0 holds in Lua.
  struct Case {
    const char* write;  // on b
    const char* hex;    // nullptr: not checked (NaN bits)
    const char* check;  // on r, a reader over what was written
  } cases[] = {
      {"b:WriteByte(255)", "ff", "r:ReadByte() == 255"},
      {"b:WriteShort(65535)", "ffff", "r:ReadShort() == 65535"},
      {"b:WriteShort(0x1234)", "3412", "r:ReadShort() == 0x1234"},
      {"b:WriteInt(-2147483648)", "00000080", "r:ReadInt() == -2147483648"},
      {"b:WriteInt(2147483647)", "ffffff7f", "r:ReadInt() == 2147483647"},
      {"b:WriteLong(-9223372036854775807LL - 1)", "0000000000000080", "r:ReadLong() == -9223372036854775807LL - 1"},
      {"b:WriteLong(9223372036854775807LL)", "ffffffffffffff7f", "r:ReadLong() == 9223372036854775807LL"},
      {"b:WriteLong(-2)", "feffffffffffffff", "type(r:ReadLong()) == 'cdata'"},
      {"b:WriteFloat(1.0)", "3f800000", "r:ReadFloat() == 1.0"},
      {"b:WriteFloat(-0.0)", "80000000", "1 / r:ReadFloat() == -math.huge"},
      {"b:WriteFloat(0/0)", nullptr, "(function(v) return v ~= v end)(r:ReadFloat())"},
      {"b:WriteDouble(0.1)", "3fb999999999999a", "r:ReadDouble() == 0.1"},
      {"b:WriteDouble(-0.0)", "8000000000000000", "1 / r:ReadDouble() == -math.huge"},
      {"b:WriteDouble(0/0)", nullptr, "(function(v) return v ~= v end)(r:ReadDouble())"},
      {"b:WriteString('abc')", "0300616263", "r:ReadString() == 'abc'"},
      {"b:WriteString('中文')", "0600e4b8ade69687", "r:ReadString() == '中文'"},
      {"b:WriteString('')", "0000", "r:ReadString() == ''"},
      {"b:WriteString('a\\255')", "040061efbfbd", "r:ReadString() == 'a\\239\\191\\189'"},
      {"b:WriteBytes('xyz')", "03000000" "78797a", "hex(r:ReadBytes()) == '78797a'"},
      {"b:WriteBytes(HostCore.ByteBuffer.New():ToBytes())", "00000000", "r:ReadBytes().Length == 0"},
      {"b:WriteBuffer('a\\0b')", "03000000" "610062", "r:ReadBuffer() == 'a\\0b'"},
      {"b:WriteByte(1) b:Flush() b:WriteInt(2)", "0102000000", "r:ReadByte() == 1 and r:ReadInt() == 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.write);
    // b stays a global because the hex check calls ToBytes on it again; a repeated ToBytes must
    // return the full content.
    Run(std::string("b = enc(function(b) ") + c.write + " end) r = HostCore.ByteBuffer.New(b:ToBytes())");
    if (c.hex) {
      EXPECT_EQ(Eval<std::string>("hex(b:ToBytes())"), c.hex);
    }
    EXPECT_TRUE(Eval<bool>(c.check));
  }
  // Read mode over a string keeps its zero bytes; reads answer host arrays and strings.
  Run("r = HostCore.ByteBuffer.New('\\3\\0\\0\\0a\\0b\\2\\0\\0\\0\\0c')");
  // The reads run left to right: ReadBytes takes the count 3 and its three bytes, leaving
  // ReadBuffer the count 2 and the bytes 0 and 'c'.
  EXPECT_TRUE(Eval<bool>("type(r:ReadBytes()) == 'userdata' and r:ReadBuffer() == '\\0c'"));
}

TEST_F(ScriptSocketTest, ByteBufferMisuseRaisesScriptErrors) {
  // Counts are checked against the bytes left before use, so an announced 2147483647 fails at
  // once. The string limit is in UTF-8 bytes, not characters: 21846 characters of three bytes make
  // 65538.
  const std::pair<const char*, const char*> cases[] = {
      {"HostCore.ByteBuffer.New(''):ReadByte()", "read past the end: 1 bytes wanted, 0 left"},
      {"HostCore.ByteBuffer.New('\\1'):ReadShort()", "read past the end: 2 bytes wanted, 1 left"},
      {"HostCore.ByteBuffer.New('\\1\\2\\3'):ReadDouble()", "read past the end: 8 bytes wanted, 3 left"},
      {"HostCore.ByteBuffer.New('\\255\\255\\255\\127'):ReadBytes()", "a count of 2147483647 with 0 bytes left"},
      {"HostCore.ByteBuffer.New('\\255\\255\\255\\255x'):ReadBuffer()", "negative count: -1"},
      {"HostCore.ByteBuffer.New('\\5\\0ab'):ReadString()", "a count of 5 with 2 bytes left"},
      {"HostCore.ByteBuffer.New('a'):WriteByte(1)", "read mode: it cannot be written"},
      {"HostCore.ByteBuffer.New('a'):WriteString('x')", "read mode: it cannot be written"},
      {"HostCore.ByteBuffer.New('a'):ToBytes()", "read mode: it has nothing to flush"},
      {"HostCore.ByteBuffer.New('a'):Flush()", "read mode: it has nothing to flush"},
      {"HostCore.ByteBuffer.New():ReadByte()", "write mode: it cannot be read"},
      {"local b = HostCore.ByteBuffer.New() b:Close() b:Close() b:WriteByte(1)", "ByteBuffer is closed"},
      {"local b = HostCore.ByteBuffer.New() b:Close() b:ToBytes()", "ByteBuffer is closed"},
      {"local b = HostCore.ByteBuffer.New('a') b:Close() b:ReadByte()", "ByteBuffer is closed"},
      {"HostCore.ByteBuffer.New():WriteString(string.rep('x', 65536))", "65536 UTF-8 bytes do not fit"},
      {"HostCore.ByteBuffer.New():WriteString(string.rep('中', 21846))", "65538 UTF-8 bytes do not fit"},
  };
  for (const auto& [code, text] : cases) EXPECT_NE(ErrorOf(code).find(text), std::string::npos) << code << ": " << ErrorOf(code);
  // 65535 is the largest length a two-byte prefix can hold, so this call must pass where 65536 is
  // refused. WriteString returns nothing, and "or 1" gives Eval a number to read.
  EXPECT_EQ(Eval<int>("HostCore.ByteBuffer.New():WriteString(string.rep('x', 65535)) or 1"), 1);
  Run("r = HostCore.ByteBuffer.New('\\255\\255\\255\\255x')");
  // ErrorOf absorbs the script error, so the same reader can be used again on the next line.
  ErrorOf("r:ReadBytes()");
  EXPECT_EQ(Eval<int>("r:ReadByte()"), 'x');  // the refused count was read, nothing more
}

}  // namespace
