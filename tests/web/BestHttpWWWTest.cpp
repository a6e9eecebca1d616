// BestHttpWWW, its form and the HTTP client library from scripts, against the loopback peers:
// the error text of every ending, bodies and progress, forms and raw posts, abort and
// dispose, awaiting, pictures, redirections, headers and TLS.

#include "WebFixture.h"
#include <zlib.h>

#include "engine/AssetBundle.h"
#include "engine/ImageCodec.h"
#include "engine/TlsTrust.h"
#include "engine/Time.h"
#include "net/BestHttpWWW.h"
#include "script_runtime/ScriptRoutines.h"
#include "startup/Main.h"
#include "tests/support/TestCa.h"

namespace {

// Runs scripts that use BestHttpWWW and the Http client, with the Lua globals they set as the link
// between Run and the later Eval calls. A request advances only while the test steps frames, so
// each test sends, steps until isDone and then reads the results.
class BestHttpWWWTest : public WebFixture {
 protected:
  void TearDown() override {
    // The trusted CA is process-wide and would otherwise still apply in later tests; it is cleared
    // even when a test stops at a failed ASSERT.
    engine::TlsTrust::SetCaFile("");
    WebFixture::TearDown();
  }
  // Makes `www` for the URL, counts its finished callbacks and sends it.
  void Send(const std::string& url, const std::string& setup = "") {
    // The setup code stands between New and Send so that timeouts are in place before the request
    // starts. The counters are reset first, which lets one test send several times.
    Run("finished, lastResponse = 0, nil; www = BestHttpWWW.New(" + Quote(url) + ");" + setup +
        " www.Callback = function(req, resp) finished = finished + 1; lastResponse = resp end; www:Send()");
  }
};

TEST_F(BestHttpWWWTest, EveryEndingHasItsErrorText) {
  httppeer::NeverAccepting silent;
  httppeer::HttpPeer::Reply stall{200, Body(1000)};
  // The peer sends 10 of 1000 bytes and then stops. The connection therefore succeeds, and only
  // the time limit on the whole request can end it.
  stall.stallAfter = 10;
  peer_.Route("/stall", stall);
  httppeer::HttpPeer::Reply gone{404, "not here"};
  // The reason differs from the usual one for 404, which proves that the error text comes from the
  // status line.
  gone.reason = "Nope Gone";
  peer_.Route("/gone", gone);
  const struct {
    std::string url, setup;
    const char* error;  // nullptr: none
    bool response;
  } cases[] = {
      {peer_.Url("/ok"), "", nullptr, true},
      {silent.Url("/x"), "www.ConnectTimeout = 0.3", "Connection Timed Out!", false},
      {peer_.Url("/stall"), "www.timeout = 0.3", "Processing the request Timed Out!", false},
      {peer_.Url("/gone"), "", "Nope Gone", true},
      {"http://127.0.0.1:1/refused", "", "Request Finished with Error! ", false},
  };
  for (const auto& c : cases) {
    Send(c.url, c.setup);
    // Right after Send nothing has ended yet, even for the refused port: failures too are reported
    // by a later frame.
    EXPECT_TRUE(Eval<bool>("www.error == nil and not www.isDone")) << c.url;
    ASSERT_TRUE(LuaUntil("www.isDone")) << c.url;
    if (c.error) {
      EXPECT_EQ(Eval<std::string>("www.error"), c.error) << c.url;
    } else {
      EXPECT_TRUE(Eval<bool>("www.error == nil")) << c.url;
    }
    // An HTTP failure status still has a response beside its error text; timeouts and refused
    // connections have none.
    EXPECT_EQ(Eval<bool>("lastResponse ~= nil"), c.response) << c.url;
    // Two more frames give a wrongly repeated callback the chance to show.
    Step(2);
    EXPECT_EQ(Eval<int>("finished"), 1) << c.url;
  }
  Send(peer_.Url("/gone"));
  ASSERT_TRUE(LuaUntil("www.isDone"));
  EXPECT_EQ(Eval<std::string>("www.text"), "not here");  // the error page is the body
  EXPECT_EQ(Eval<int>("www.bytes.Length"), 8);
}

TEST_F(BestHttpWWWTest, BodiesReadNilBeforeAResponseAndAsUtf8Text) {
  // The literal is split because b is a hex digit and would join the \xFF escape.
  peer_.Route("/bad-utf8", {200, std::string("a\xFF" "b")});
  Run("www = BestHttpWWW.New(" + Quote(peer_.Url("/bad-utf8")) + ")");
  EXPECT_TRUE(Eval<bool>("www.bytes == nil and www.text == nil and www.texture == nil and www.progress == 0"));
  EXPECT_NE(ErrorOf("www:Reset()").find("not implemented"), std::string::npos);
  EXPECT_TRUE(Eval<bool>("www.Current == nil"));
  Run("www:Send()");
  ASSERT_TRUE(LuaUntil("www.isDone"));
  EXPECT_EQ(Eval<std::string>("www.text"), "a\xEF\xBF\xBD" "b");
  // The count is that of the three bytes received, although the text has five after the stray byte
  // became U+FFFD.
  EXPECT_EQ(Eval<int>("www.bytesDownloaded"), 3);
  EXPECT_FLOAT_EQ(Eval<float>("www.progress"), 1.0f);
}

TEST_F(BestHttpWWWTest, ProgressStaysZeroWithoutALength) {
  // Chunked transfer announces no total. Six pieces with 20 ms pauses spread the body over several
  // frames, so the loop can see bytes arriving before the end.
  httppeer::HttpPeer::Reply chunked{200, Body(60000)};
  chunked.chunked = true;
  chunked.pieceBytes = 10000;
  chunked.pieceDelayMs = 20;
  peer_.Route("/chunked", chunked);
  Send(peer_.Url("/chunked"));
  bool sawBytes = false;
  ASSERT_TRUE(StepUntil([&] {
    if (Eval<int>("www.bytesDownloaded") > 0 && !Eval<bool>("www.isDone")) sawBytes = true;
    // Progress stays 0 even in the frame where the request is done, since there is no length to
    // divide by.
    EXPECT_EQ(Eval<float>("www.progress"), 0.0f);
    return Eval<bool>("www.isDone");
  }));
  EXPECT_TRUE(sawBytes);
  EXPECT_EQ(Eval<int>("www.bytesDownloaded"), 60000);
}

TEST_F(BestHttpWWWTest, TheFormSendsItsPartsInOrderWithTheirEncodingsAndTypes) {
  // The parts cover the optional arguments: a field with a charset, a repeated name, binary data
  // with both file name and type, with a type only, and with a file name only.
  Run("form = BestHttpWWWForm.New();"
      "form:AddField('name', '中文', 'gb2312');"
      "form:AddField('plain', 'x y');"
      "form:AddField('plain', 'again');"
      "form:AddBinaryData('pic', 'PNG\\0data', 'a.png', 'image/png');"
      "form:AddBinaryData('blob', 'raw', nil, 'application/x-raw');"
      "form:AddBinaryData('doc', 'text', 'b.txt');"
      "www = BestHttpWWW.New(" + Quote(peer_.Url("/ok")) + ", form); www:Send()");
  ASSERT_TRUE(LuaUntil("www.isDone"));
  const auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_EQ(r.method, "POST");
  const std::string type = r.Header("Content-Type");
  ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
  // The boundary is chosen by the client, so the expected body is built from the one in the
  // header. Each delimiter is that boundary with two more dashes in front, and the last one has
  // two behind it as well.
  const std::string b = "--" + type.substr(type.find('=') + 1);
  // Only the field with an explicit charset and the picture carry a Content-Type. The type given
  // for blob is missing because that part has no file name, and doc gets no default type. Both
  // plain parts remain, in the order they were added.
  const std::string want =
      b + "\r\nContent-Disposition: form-data; name=\"name\"\r\nContent-Type: text/plain; charset=gb2312\r\n\r\n"
          "\xD6\xD0\xCE\xC4\r\n" +
      b + "\r\nContent-Disposition: form-data; name=\"plain\"\r\n\r\nx y\r\n" +
      b + "\r\nContent-Disposition: form-data; name=\"plain\"\r\n\r\nagain\r\n" +
      b + "\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"a.png\"\r\nContent-Type: image/png\r\n\r\n" +
      std::string("PNG\0data", 8) + "\r\n" +
      b + "\r\nContent-Disposition: form-data; name=\"blob\"\r\n\r\nraw\r\n" +
      b + "\r\nContent-Disposition: form-data; name=\"doc\"; filename=\"b.txt\"\r\n\r\ntext\r\n" + b + "--\r\n";
  EXPECT_EQ(r.body, want);
  EXPECT_TRUE(Eval<bool>("www.uploadProgress == 1"));
}

TEST_F(BestHttpWWWTest, RawPostsAndTheEngineFormArriveAsGiven) {
  // The doubled backslashes leave the escapes to Lua, which makes a zero byte and 0xFF of them.
  // The body must arrive with all four bytes, neither cut at the zero nor re-encoded.
  Run("www = BestHttpWWW.New(" + Quote(peer_.Url("/ok")) + ", 'a\\0b\\255'); www:Send()");
  ASSERT_TRUE(LuaUntil("www.isDone"));
  Run("ef = Engine.Web.WebForm.New(); ef:AddField('k', 'v');"
      "www = BestHttpWWW.New(" + Quote(peer_.Url("/ok")) + ", ef); www:Send()");
  ASSERT_TRUE(LuaUntil("www.isDone"));
  const auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, std::string("a\0b\xFF", 4));
  EXPECT_EQ(requests[1].method, "POST");
  // The engine form's boundary is not known here, so only the part's own text is looked for.
  EXPECT_NE(requests[1].body.find("name=\"k\"\r\n\r\nv\r\n"), std::string::npos);
}

TEST_F(BestHttpWWWTest, AbortEndsOnceAndDisposedRequestsDoNothing) {
  httppeer::HttpPeer::Reply stall{200, Body(1000)};
  stall.stallAfter = 10;
  peer_.Route("/stall", stall);
  Send(peer_.Url("/stall"));
  // Waiting for the first bytes makes sure the abort hits a transfer that is under way.
  ASSERT_TRUE(LuaUntil("www.bytesDownloaded > 0"));
  Run("www:Abort(); www:Abort()");
  ASSERT_TRUE(LuaUntil("www.isDone"));
  EXPECT_EQ(Eval<std::string>("www.error"), "Request Aborted!");
  // The second Abort, and the end of the transfer itself, must not call the callback again.
  Step(3);
  EXPECT_EQ(Eval<int>("finished"), 1);
  EXPECT_TRUE(Eval<bool>("lastResponse == nil"));
  // After Dispose, Send returns nil and the object reads like one that was not sent; repeated
  // Abort and Dispose calls raise nothing.
  Run("www:Dispose(); sent = www:Send(); www:Abort(); www:Dispose()");
  EXPECT_TRUE(Eval<bool>("sent == nil and not www.isDone and www.error == nil and www.bytes == nil"));
}

TEST_F(BestHttpWWWTest, ARoutineAwaitingItResumesTheFrameAfterItEnds) {
  // Script routines run on a host object, which has to be set before Routine.Start.
  Lua().routines().SetHost(hostcore::Main::Inst());
  Run("resumedAt = nil; www = BestHttpWWW.New(" + Quote(peer_.Url("/ok")) + "); www:Send();"
      "Routine.Start(function() Routine.Await(www); resumedAt = Engine.Time.frameCount end)");
  std::int64_t doneAt = -1;
  ASSERT_TRUE(StepUntil([&] {
    // Records the first frame in which the request was seen as done, for comparison with the frame
    // in which the routine went on.
    if (doneAt < 0 && Eval<bool>("www.isDone")) doneAt = engine::Time::frameCount();
    return Eval<bool>("resumedAt ~= nil");
  }));
  EXPECT_TRUE(Eval<bool>("www.text == 'hello 世界'"));
  // Done at a frame's rebuild phase, the wait ends in the next frame.
  EXPECT_TRUE(Eval<bool>("tonumber(resumedAt) == " + std::to_string(doneAt + 1)));
  // A C++ routine waits the same way.
  auto www = std::make_shared<hostcore::BestHttpWWW>(peer_.Url("/ok"));
  www->Send();
  bool resumed = false;
  // The request and the flag are parameters because a coroutine keeps its parameters in its own
  // frame, while the captures of this temporary lambda would be gone after the first suspension.
  // The flag is a reference to a local, so the test must not leave before the routine has set it,
  // except by failing.
  hostcore::Main::Inst()->StartRoutine([](std::shared_ptr<hostcore::BestHttpWWW> w, bool& flag) -> engine::Routine {
    co_await engine::WaitWhile(w);
    flag = true;
  }(www, resumed));
  ASSERT_TRUE(StepUntil([&] { return resumed; }));
  EXPECT_TRUE(www->isDone());
}

TEST_F(BestHttpWWWTest, TextureDecodesAPictureAndIsNilForGarbage) {
  // Width 4, height 3 and four channels make 48 bytes.
  const std::vector<std::uint8_t> pixels(4 * 3 * 4, 200);
  const auto png = engine::ImageCodec::EncodePng(4, 3, 4, pixels.data());
  peer_.Route("/pic", {200, std::string(png.begin(), png.end())});
  // The junk opens with the first four bytes of a PNG signature, so looking at those alone would
  // wrongly take it for a picture.
  peer_.Route("/junk", {200, "\x89PNG not really"});
  Run("pic = BestHttpWWW.New(" + Quote(peer_.Url("/pic")) + "); pic:Send();"
      "junk = BestHttpWWW.New(" + Quote(peer_.Url("/junk")) + "); junk:Send()");
  ASSERT_TRUE(LuaUntil("pic.isDone and junk.isDone"));
  EXPECT_TRUE(Eval<bool>("pic.texture.width == 4 and pic.texture.height == 3"));
  EXPECT_TRUE(Eval<bool>("junk.texture == nil"));
}

TEST_F(BestHttpWWWTest, RedirectionsPassTheCallbackWhichMayStopThem) {
  peer_.Route("/hop", {302, "moved", "/to-ok"});
  // Go builds a new request whose callback notes the status and the target path, then returns the
  // given answer.
  Run("seen = {}; function Go(allow)"
      "  req = Http.Request.New(" + Quote(peer_.Url("/hop")) + ");"
      "  req.OnBeforeRedirection = function(r, resp, uri) seen[#seen + 1] = resp.statusCode .. ' ' .. uri.path; return allow end;"
      "  req:Send() end");
  Run("Go(false)");
  // With the redirection refused, the 302 reply itself becomes the response, its body included.
  ASSERT_TRUE(LuaUntil("req.isDone"));
  EXPECT_EQ(Eval<int>("req.response.statusCode"), 302);
  EXPECT_EQ(Eval<std::string>("req.response.dataAsText"), "moved");
  EXPECT_EQ(Eval<std::string>("seen[1]"), "302 /to-ok");
  Run("seen = {}; Go(true)");
  ASSERT_TRUE(LuaUntil("req.isDone"));
  EXPECT_EQ(Eval<std::string>("req.response.dataAsText"), "hello 世界");
  // The callback runs once per hop: /hop leads to /to-ok, which leads to /ok.
  EXPECT_EQ(Eval<std::string>("table.concat(seen, ',')"), "302 /to-ok,302 /ok");
  EXPECT_EQ(Eval<std::string>("req.currentUri"), peer_.Url("/ok"));
  // A loop ends after ten hops.
  peer_.Route("/loop", {302, "", "/loop"});
  Run("loop = Http.Request.New(" + Quote(peer_.Url("/loop")) + "); loop:Send()");
  ASSERT_TRUE(LuaUntil("loop.isDone"));
  EXPECT_EQ(Eval<std::string>("loop.exception"), "Too many redirections");
}

TEST_F(BestHttpWWWTest, HeadersAreEnumeratedWithAllTheirValues) {
  httppeer::HttpPeer::Reply r{200, "x"};
  // Two spellings of one name, with another header between them, show that values are gathered
  // without regard to case, under the first spelling and in order of first arrival.
  r.headers = {{"X-Tag", "one"}, {"X-Other", "o"}, {"x-tag", "two"}};
  peer_.Route("/h", r);
  Run("req = Http.Request.New(" + Quote(peer_.Url("/h")) + "); req:SetHeader('X-Ask', 'please'); req:Send()");
  ASSERT_TRUE(LuaUntil("req.isDone"));
  // The prefix test drops the headers the peer adds on its own. The values are a zero-based array,
  // unlike the Lua table that collects the lines.
  Run("got = {}; req.response:EnumerateHeaders(function(name, values)"
      "  if name:lower():sub(1, 2) == 'x-' then got[#got + 1] = name .. '=' .. values[0] .. (values.Length > 1 and ('+' .. values[1]) or '') end end)");
  EXPECT_EQ(Eval<std::string>("table.concat(got, ';')"), "X-Tag=one+two;X-Other=o");
  EXPECT_EQ(peer_.Requests().back().Header("X-Ask"), "please");
  EXPECT_TRUE(Eval<bool>("req.response.isSuccess and req.response.message == 'OK'"));
  // A line break in a header name would start a new header line in the request, so SetHeader
  // raises.
  EXPECT_NE(ErrorOf("req:SetHeader('Bad\\r\\nName', 'v')"), "");
}

TEST_F(BestHttpWWWTest, SecureRequestsVerifyTheirServer) {
  halltest::TestCa ca;
  // Trust in the test CA comes first, so that the good certificate can pass at all; the other
  // kinds must still be refused.
  engine::TlsTrust::SetCaFile(ca.WriteCert(root_ / "ca.pem"));
  using Kind = halltest::TestCa::Kind;
  const struct {
    Kind kind;
    bool ok;
  } cases[] = {{Kind::Good, true}, {Kind::Untrusted, false}, {Kind::Expired, false}, {Kind::WrongHost, false}};
  for (const auto& c : cases) {
    const halltest::TlsIdentity id = ca.Issue(c.kind);
    httppeer::HttpPeer secure(httppeer::HttpPeer::Tls{id.certPem, id.keyPem});
    // The same server is asked in three ways: a plain get, a post with the engine's form, and a
    // request with its own certificate check. That check returns true regardless, which must not
    // rescue a server that failed the standard one.
    Run("get = BestHttpWWW.New(" + Quote(secure.Url("/ok")) + "); get:Send();"
        "ef = Engine.Web.WebForm.New(); ef:AddField('k', 'v');"
        "post = BestHttpWWW.New(" + Quote(secure.Url("/ok")) + ", ef); post:Send();"
        "checked = 0; req = Http.Request.New(" + Quote(secure.Url("/ok")) + ");"
        "req.OnCertificateCheck = function(r, cert, chain) checked = chain.Count; return true end; req:Send()");
    ASSERT_TRUE(LuaUntil("get.isDone and post.isDone and req.isDone"));
    for (const char* www : {"get", "post"}) {
      if (c.ok) {
        EXPECT_TRUE(Eval<bool>(std::string(www) + ".error == nil and " + www + ".text == 'hello 世界'")) << www;
      } else {
        // A failed handshake reports the same general text as a refused connection.
        EXPECT_EQ(Eval<std::string>(std::string(www) + ".error"), "Request Finished with Error! ") << www;
      }
    }
    EXPECT_EQ(Eval<bool>("req.response ~= nil"), c.ok);
    EXPECT_EQ(Eval<int>("checked") > 0, c.ok);  // asked only after the standard check passed
  }
  // The check can refuse a server the standard check took.
  const halltest::TlsIdentity good = ca.Issue(Kind::Good);
  // With a good certificate the standard check passes, so the refusal can only come from the
  // script's callback.
  httppeer::HttpPeer secure(httppeer::HttpPeer::Tls{good.certPem, good.keyPem});
  Run("req = Http.Request.New(" + Quote(secure.Url("/ok")) + ");"
      "req.OnCertificateCheck = function() return false end; req:Send()");
  ASSERT_TRUE(LuaUntil("req.isDone"));
  EXPECT_TRUE(Eval<bool>("req.response == nil and req.exception == 'The certificate check refused the server'"));
}

TEST_F(BestHttpWWWTest, LegacyEscapesFollowTheFormRules) {
  // A space becomes a plus sign, and - _ . * stay while ~ and / are escaped. When reading back, a
  // cut-off %4 or a non-hex %zz stays as it is. The optional encoding decides which bytes a
  // character stands for: 中 is %E4%B8%AD by default and %D6%D0 in gb2312.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"BestHttpWWW.EscapeURL('a b-_.*~/')", "a+b-_.*%7E%2F"},
      {"BestHttpWWW.EscapeURL('中')", "%E4%B8%AD"},
      {"BestHttpWWW.EscapeURL('中', 'gb2312')", "%D6%D0"},
      {"BestHttpWWW.UnEscapeURL('a+b%41%4')", "a bA%4"},
      {"BestHttpWWW.UnEscapeURL('%zz%E4%B8%AD')", "%zz中"},
      {"BestHttpWWW.UnEscapeURL('%D6%D0', 'gb2312')", "中"},
  };
  for (const auto& [code, want] : cases) EXPECT_EQ(Eval<std::string>(code), want) << code;
}

}  // namespace

namespace {

// Adds nothing to WebFixture; it gives the cache tests a suite name of their own.
class BundleCacheTest : public WebFixture {};

TEST_F(BundleCacheTest, ABundleIsFetchedOnceAndCheckedAgainstItsCrc) {
  const auto bytes = halltest::Zip({{"assets/cached/note.txt", std::vector<std::uint8_t>{'h', 'i'}}});
  const std::string zip(bytes.begin(), bytes.end());
  peer_.Route("/b.u3d", {200, zip});
  // The checksum covers the whole archive as served, not the files packed in it.
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
  const std::string url = Quote(peer_.Url("/b.u3d"));
  const std::string hash = "'00112233445566778899AABBCCDDEEFF'";
  // The key is a version number, a hash, or a name with a hash, and an optional CRC follows. The
  // fourth row repeats the third's key with a wrong CRC and must fail although the bundle is
  // already cached.
  const struct {
    std::string args;
    bool ok;
  } cases[] = {
      {url + ", 1", true},
      {url + ", 2, " + std::to_string(crc), true},
      {url + ", " + hash, true},
      {url + ", " + hash + ", 12345", false},
      {url + ", {name = 'b', hash = " + hash + "}, " + std::to_string(crc), true},
  };
  for (const auto& c : cases) {
    Run("op = BestHttpWWW.LoadFromCacheOrDownload(" + c.args + ")");
    ASSERT_TRUE(LuaUntil("op.isDone")) << c.args;
    EXPECT_EQ(Eval<bool>("op.assetBundle ~= nil and op.error == ''"), c.ok) << c.args << ": " << Eval<std::string>("op.error");
    // Unloading after each row keeps a bundle loaded by one case from being still in use in the
    // next.
    engine::AssetBundle::UnloadAllAssetBundles(true);
  }
  const int fetched = peer_.RequestCount();
  EXPECT_EQ(fetched, 4);  // the CRC refusal's key was the third's: cached, no second fetch
  // Version 1 was stored by the first row, so the repeat must succeed without a further request
  // reaching the peer.
  Run("op = BestHttpWWW.LoadFromCacheOrDownload(" + url + ", 1)");
  ASSERT_TRUE(LuaUntil("op.isDone"));
  EXPECT_TRUE(Eval<bool>("op.fromCache and op.assetBundle ~= nil"));
  EXPECT_EQ(peer_.RequestCount(), fetched);
  // Cache files are named by a digest, never by the URL's text.
  for (const auto& e : std::filesystem::directory_iterator(root_ / "data" / "BundleCache"))
    EXPECT_EQ(e.path().filename().string().find("b.u3d"), std::string::npos);
  // Text in place of a version is taken as a hash and raises at once when it does not have the
  // right form.
  EXPECT_NE(ErrorOf("BestHttpWWW.LoadFromCacheOrDownload(" + url + ", 'not a hash')").find("32 hexadecimal"),
            std::string::npos);
}

}  // namespace

namespace {

// Tests the engine's own request type and the threaded download; like the fixture above, it clears
// the process-wide CA file afterwards.
class WebRequestTlsTest : public WebFixture {
 protected:
  void TearDown() override {
    engine::TlsTrust::SetCaFile("");
    WebFixture::TearDown();
  }
};

TEST_F(WebRequestTlsTest, EngineRequestsAndThreadedDownloadsVerifyTheirServer) {
  halltest::TestCa ca;
  engine::TlsTrust::SetCaFile(ca.WriteCert(root_ / "ca.pem"));
  using Kind = halltest::TestCa::Kind;
  for (const Kind kind : {Kind::Good, Kind::Untrusted, Kind::WrongHost}) {
    const halltest::TlsIdentity id = ca.Issue(kind);
    httppeer::HttpPeer secure(httppeer::HttpPeer::Tls{id.certPem, id.keyPem});
    const std::string target = DataPath("tls/file.txt");
    // The good round leaves a file behind, so it is removed before each round; otherwise the check
    // at the end could find the old one.
    std::filesystem::remove(target);
    // The request carries a certificate handler, and the untrusted and wrong-host servers must
    // fail even so.
    Run("r = Engine.Web.WebRequest.New(" + Quote(secure.Url("/ok")) + ");"
        "r.downloadHandler = Engine.Web.DownloadHandlerBuffer.New();"
        "r.certificateHandler = WebRequestCertificate.New(); r:Send();"
        "t = HostCore.Tebrix_ThreadDownloadFile.New(" + Quote(secure.Url("/ok")) + ", " + Quote(target) + ")");
    ASSERT_TRUE(LuaUntil("r.isDone and t.isComplete"));
    const bool good = kind == Kind::Good;
    EXPECT_EQ(Eval<bool>("r.error == '' and r.downloadHandler.text == 'hello 世界'"), good);
    EXPECT_EQ(Eval<bool>("t.error == nil"), good);
    // A refused server must leave no file at the target path.
    EXPECT_EQ(std::filesystem::exists(target), good);
  }
}

TEST_F(WebRequestTlsTest, ProgressCallbacksReportCountsAndLengths) {
  peer_.Route("/f", {200, Body(50000)});
  // Both directions are recorded as done/total text. The upload counts reach the script as 64-bit
  // integers, which tostring prints with an LL suffix, so they are converted before being joined.
  Run("downs, ups = {}, {}; req = Http.Request.New(" + Quote(peer_.Url("/f")) + ", 2);"
      "req:SetRawData(string.rep('u', 3000));"
      "req.OnDownloadProgress = function(r, done, total) downs[#downs + 1] = done .. '/' .. total end;"
      "req.OnUploadProgress = function(r, done, total) ups[#ups + 1] = tostring(done) .. '/' .. tostring(total) end;"
      "req:Send()");
  ASSERT_TRUE(LuaUntil("req.isDone"));
  // Only the last report is compared, because how many come before it depends on how the data was
  // split up.
  EXPECT_EQ(Eval<std::string>("downs[#downs]"), "50000/50000");
  EXPECT_EQ(Eval<std::string>("ups[#ups]"), "3000LL/3000LL");
  EXPECT_EQ(peer_.Requests().back().body, std::string(3000, 'u'));
}

}  // namespace
