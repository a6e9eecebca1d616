// The location routine on the service stand-in, the map queries against the loopback HTTP
// peer, and the surface distance.

#include <cmath>
#include <numbers>

#include "SdkFixture.h"
#include "platform/sdk/BaiduUtil.h"
#include "tools/httppeer/HttpPeer.h"

namespace {

using device::LocationService;
using hostcore::BaiduUtil;
using Status = LocationService::Status;

class LocationTest : public SdkFixture {
 protected:
  void SetUp() override {
    SdkFixture::SetUp();
    Add();
    Run("Tebrix_NotificationToLua.OnPhoneLocationResponseResult = function(a, b, s) add(a .. ',' .. b .. ',' .. s) end");
  }
  void Add() {
    node = engine::Node::New("Baidu");
    baidu = node->AddComponent<BaiduUtil>();
    Run("baidu = Engine.Node.Find('Baidu'):GetComponent(BaiduUtil)");
  }
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(1.0f);
  }
  engine::Node* node = nullptr;
  BaiduUtil* baidu = nullptr;
};

TEST_F(LocationTest, EachEndingIsReportedOnceAndStopsTheService) {
  LocationService& s = LocationService::Get();
  s.SetEnabled(false);
  Run("baidu:GetGPS()");
  EXPECT_EQ(Got(), ",,LocationServiceDisable");
  EXPECT_EQ(s.starts(), 0);

  struct Row {
    double seconds;
    Status ends;
    const char* got;
  };
  const std::vector<Row> rows = {
      {-1, Status::Running, ",,LocationServiceTimeOut"},  // still starting after the 20th wait
      {19.5, Status::Running, "3.1,101.7,Success"},       // came up during the 20th wait
      {2, Status::Failed, ",,NotGetLocation"},
      {0, Status::Running, "3.1,101.7,Success"},
  };
  for (const Row& row : rows) {
    s.Reset();
    s.SetScript(row.seconds, row.ends);
    s.SetPosition({3.1f, 101.7f, 12, 5, 3, 1700000000});
    Run("got = {} baidu:GetGPS()");
    Seconds(22);
    EXPECT_EQ(Got(), row.got) << row.seconds;
    EXPECT_EQ(s.starts(), 1) << row.seconds;
    EXPECT_EQ(s.stops(), 1) << row.seconds;
  }
  EXPECT_EQ(Logged("Initializing>>>20"), 3);
}

TEST_F(LocationTest, TheLastWaitingRoutineStopsTheServiceAlsoWhenItsComponentGoes) {
  LocationService& s = LocationService::Get();
  s.SetScript(-1, Status::Running);
  Run("baidu:GetGPS() baidu:GetGPS()");
  Seconds(3);
  EXPECT_EQ(BaiduUtil::waiting(), 2);
  engine::Object::Destroy(node);
  Seconds(1);
  EXPECT_EQ(BaiduUtil::waiting(), 0);
  EXPECT_EQ(s.stops(), 1);
  EXPECT_EQ(Got(), "");
}

TEST(BaiduDistance, SurfaceDistances) {
  const double R = BaiduUtil::EARTH_RADIUS;
  EXPECT_EQ(BaiduUtil::LantitudeLongitudeDist(101.7, 3.1, 101.7, 3.1), 0.0);
  EXPECT_NEAR(BaiduUtil::LantitudeLongitudeDist(0, 0, 1, 0), 111319.49, 0.01);
  EXPECT_NEAR(BaiduUtil::LantitudeLongitudeDist(10, 20, 30, 40), BaiduUtil::LantitudeLongitudeDist(10, -20, 30, -40),
              1e-6);
  EXPECT_NEAR(BaiduUtil::LantitudeLongitudeDist(-10, 5, -11, 5), BaiduUtil::LantitudeLongitudeDist(10, 5, 11, 5), 1e-6);
  const double antipodes = BaiduUtil::LantitudeLongitudeDist(0, 0, 180, 0);
  EXPECT_FALSE(std::isnan(antipodes));
  EXPECT_NEAR(antipodes, std::numbers::pi * R, 1e-3);
  EXPECT_NEAR(BaiduUtil::LantitudeLongitudeDist(0, 90, 0, -90), std::numbers::pi * R, 1e-3);
}

class MapQueryTest : public LocationTest {
 protected:
  void SetUp() override {
    peer.emplace();
    BaiduUtil::apiBase = peer->Url("");
    BaiduUtil::queryTimeoutSeconds = 10;
    LocationTest::SetUp();
    Run(R"(local function r(tag) return function(body, state) add(tag .. ':' .. body .. ':' .. state) end end
           Tebrix_NotificationToLua.OnBaiduLocationResponseResult = r('geo')
           Tebrix_NotificationToLua.OnBaiduCDTansformResponseResult = r('conv')
           Tebrix_NotificationToLua.OnBaiduDistanceResponseResult = r('walk')
           baidu:SetBaiduAK('KEY'))");
  }
  void TearDown() override {
    LocationTest::TearDown();
    peer.reset();
  }
  std::string LastTarget() { return peer->Requests().back().target; }
  std::optional<httppeer::HttpPeer> peer;
};

TEST_F(MapQueryTest, EachTemplateSendsItsExactTargetAndHandsOnTheBody) {
  peer->Route("/geocoder/v2/", {200, "{\"city\":\"KL\"}"});
  peer->Route("/geoconv/v1/", {200, "{\"x\":1}"});
  peer->Route("/routematrix/v2/walking", {200, std::string("bad \xff byte")});
  Run("baidu:HttpRuquestBaiduWeb('3.1', '101.7')");
  EXPECT_EQ(LastTarget(), "/geocoder/v2/?&location=3.1,101.7&output=json&pois=1&ak=KEY");
  Run("baidu:HttpRuquestBaiduWebCDTranform('3.1', '101.7')");
  EXPECT_EQ(LastTarget(), "/geoconv/v1/?coords=101.7,3.1&from=1&to=5&ak=KEY");
  Run("baidu:HttpRuquestBaiduWebDistance('3.1,101.7|3.2,101.8', '3.15,101.75')");
  EXPECT_EQ(LastTarget(), "/routematrix/v2/walking?output=json&origins=3.1,101.7|3.2,101.8&destinations=3.15,101.75&ak=KEY");
  EXPECT_EQ(Got(), "geo:{\"city\":\"KL\"}:Success|conv:{\"x\":1}:Success|walk:bad \xEF\xBF\xBD byte:Success");
  EXPECT_EQ(Logged("百度坐标转换成功"), 1);
  EXPECT_EQ(Logged("BaiduWeb BaiduWebInfoCallBack"), 3);
  // An argument cannot add a parameter or change the path.
  Run("baidu:HttpRuquestBaiduWeb('3.1&ak=evil', '1/../x y')");
  EXPECT_EQ(LastTarget(), "/geocoder/v2/?&location=3.1%26ak%3Devil,1%2F..%2Fx%20y&output=json&pois=1&ak=KEY");
  for (const auto& l : log_->Lines()) EXPECT_EQ(l.text.find("KEY"), std::string::npos) << l.text;
  EXPECT_EQ(Eval<double>("baidu:LantitudeLongitudeDist(0, 0, 1, 0)"), BaiduUtil::LantitudeLongitudeDist(0, 0, 1, 0));
  Run("baidu.ipadress = '10.0.0.1'");
  EXPECT_EQ(baidu->ipadress, "10.0.0.1");
}

TEST_F(MapQueryTest, FailuresGiveTheEmptyBodyAndTheQuerysFailureState) {
  peer->Route("/geocoder/v2/", {500, "server sad"});
  httppeer::HttpPeer::Reply slow{200, "late"};
  slow.pieceBytes = 1;
  slow.pieceDelayMs = 1500;
  peer->Route("/geoconv/v1/", slow);
  httppeer::HttpPeer::Reply big{200, ""};
  big.generated = (std::uint64_t{1} << 20) + 1;
  peer->Route("/routematrix/v2/walking", big);
  BaiduUtil::queryTimeoutSeconds = 1;
  Run(R"(baidu:HttpRuquestBaiduWeb('1', '2') baidu:HttpRuquestBaiduWebCDTranform('1', '2')
         baidu:HttpRuquestBaiduWebDistance('1', '2'))");
  EXPECT_EQ(Got(), "geo::BaiduLocationError|conv::BaiduCDTransformError|walk::BaidDistanceError");
  EXPECT_EQ(Logged("百度位置定位请求异常！"), 1);
  EXPECT_EQ(Logged("百度坐标转换请求异常！"), 1);
  EXPECT_EQ(Logged("百度距离计算请求异常！"), 1);

  Run("got = {}");
  peer->Route("/geocoder/v2/", {200, ""});
  Run("baidu:HttpRuquestBaiduWeb('1', '2')");
  EXPECT_EQ(Got(), "geo::Success");
}

TEST_F(MapQueryTest, ARefusedConnectionFails) {
  const std::string base = peer->Url("");
  peer->Stop();
  engine::Object::DestroyImmediate(node);
  BaiduUtil::apiBase = base;  // nothing listens there any more
  Add();
  Run("got = {} baidu:HttpRuquestBaiduWebDistance('1', '2')");
  EXPECT_EQ(Got(), "walk::BaidDistanceError");
}

}  // namespace
