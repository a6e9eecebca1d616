/*
 * Finds the phone's position and asks a map web service about coordinates, reporting each outcome
 * to scripts as a NotificationToLua slot call with a state name. Positions come from a routine
 * that polls the location service once a second, while g_waiting counts such routines so that they
 * can share the service. The web queries fill a URL pattern and go through Query, which blocks
 * until the answer or a failure. The distance function is pure arithmetic and uses neither.
 */
#include "platform/sdk/BaiduUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "device/LocationService.h"
#include "engine/Version.h"
#include "script_host/NotificationToLua.h"
#include "startup/HttpGet.h"
#include "startup/TextCodec.h"
#include "startup/Util.h"

namespace hostcore {

namespace {

using Location = device::LocationService;

// With two GetGPS calls under way this is 2; the first to finish leaves the service running for
// the other.
int g_waiting = 0;  // main thread only

// Counts a routine that started the service; the last to leave, by any road, stops it.
struct Waiter {
  Waiter() { ++g_waiting; }
  ~Waiter() {
    if (--g_waiting == 0) Location::Get().Stop();
  }
  Waiter(const Waiter&) = delete;
  Waiter& operator=(const Waiter&) = delete;
};

// Comma and bar stay as they are, so coordinate lists such as "lat,lon|lat,lon" keep their
// separators.
bool KeptByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '~' || c == ',' || c == '|' || c == '-';
}

std::string Encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The bytes must be unsigned: a negative char would index outside hex. A space (0x20) becomes
  // %20, and UTF-8 text is escaped byte by byte.
  for (unsigned char c : s) {
    if (KeptByte(c)) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Shared by the three queries: fetches the URL, then raises the slot with either the body and
// "Success" or an empty body and the failure's name. The body is not parsed, so "Success" speaks
// only for the HTTP exchange.
template <class Slot>
void Query(const std::string& url, const char* okLine, const char* failLine, BaiduUtil::ErrorType failure,
           const Slot& slot) {
  HttpGetLimits limits;
  // The lower bound keeps the rounded limit at 1 ms or more, never 0. A setting of 10 gives 10000
  // ms in total and 5000 ms to connect; a setting of 3 gives 3000 ms for both.
  const double seconds = std::clamp(BaiduUtil::queryTimeoutSeconds, 0.001, 3600.0);
  limits.totalMs = std::lround(seconds * 1000);
  limits.connectMs = std::lround(std::min(seconds, BaiduUtil::kMaxConnectSeconds) * 1000);
  limits.maxBodyBytes = std::size_t{1} << 20;
  std::string body;
  bool ok = false;
  try {
    const HttpGetResponse r = HttpGet(url, limits);
    ok = r.status < 400;
    body = TextCodec::SanitizeUtf8(r.body);
  } catch (const std::exception&) {
    ok = false;  // the reason may carry the address; only the failure line is logged
  }
  if (!ok) {
    Util::Log(failLine);
    NotificationToLua::Raise(slot, std::string(), std::string(BaiduUtil::ErrorName(failure)));
    return;
  }
  Util::Log(okLine);
  Util::Log("BaiduWeb BaiduWebInfoCallBack");
  NotificationToLua::Raise(slot, body, std::string(BaiduUtil::ErrorName(BaiduUtil::ErrorType::Success)));
}

}  // namespace

// These texts are the state argument scripts receive, so their spelling is part of the script
// interface.
const char* BaiduUtil::ErrorName(ErrorType e) {
  switch (e) {
    case ErrorType::Success: return "Success";
    case ErrorType::LocationServiceDisable: return "LocationServiceDisable";
    case ErrorType::LocationServiceTimeOut: return "LocationServiceTimeOut";
    case ErrorType::NotGetLocation: return "NotGetLocation";
    case ErrorType::BaiduLocationError: return "BaiduLocationError";
    case ErrorType::BaiduCDTransformError: return "BaiduCDTransformError";
    case ErrorType::BaidDistanceError: return "BaidDistanceError";
  }
  return "Success";
}

// The patterns take apiBase as it is at construction; later changes to it do not reach existing
// objects. The key stays as {2} until a query is made, so SetBaiduAK applies from the next query
// on.
BaiduUtil::BaiduUtil()
    : baiduAK(defaultKey),
      baiduLoationURL(apiBase + "/geocoder/v2/?&location={0},{1}&output=json&pois=1&ak={2}"),
      cdTransformURL(apiBase + "/geoconv/v1/?coords={0},{1}&from=1&to=5&ak={2}"),
      distanceURL(apiBase + "/routematrix/v2/walking?output=json&origins={0}&destinations={1}&ak={2}") {}

int BaiduUtil::waiting() { return g_waiting; }

std::string BaiduUtil::Fill(const std::string& pattern, const std::string& a0, const std::string& a1,
                            const std::string& a2) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Only {0} to {2} are replaced; a text such as {3} is copied unchanged. Arguments are not
    // scanned again for placeholders.
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
        pattern[i + 1] <= '2') {
      const std::string& arg = pattern[i + 1] == '0' ? a0 : pattern[i + 1] == '1' ? a1 : a2;
      out += Encode(arg);
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::string BaiduUtil::FloatText(float v) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void BaiduUtil::GetGPS() { StartRoutine(LocationRoutine()); }

// Raises exactly one result on every path that runs to its end; failures carry empty coordinates.
engine::Routine BaiduUtil::LocationRoutine() {
  using ET = ErrorType;
  auto raise = [](const std::string& lat, const std::string& lon, ET state) {
    NotificationToLua::Raise(NotificationToLua::OnPhoneLocationResponseResult, lat, lon, std::string(ErrorName(state)));
  };
  Location& service = Location::Get();
  if (!service.isEnabledByUser()) {
    Util::Log("位置服务不可用");
    raise("", "", ET::LocationServiceDisable);
    co_return;
  }
  service.Start();
  // Lives in the routine's frame, so it keeps counting across the waits. The return above comes
  // before Start() and therefore needs no count.
  Waiter waiter;
  // Twenty waits of one second each, so the time-out comes after about 20 seconds.
  int budget = 20;
  while (service.status() == Location::Status::Initializing && budget > 0) {
    Util::Log(std::string(Location::StatusName(service.status())) + ">>>" + std::to_string(budget));
    co_await engine::WaitSeconds{1};
    --budget;
  }
  // Read again after the loop instead of judging by the budget: a service that became ready during
  // the last wait still counts as a success.
  const Location::Status status = service.status();
  if (status == Location::Status::Initializing) {
    Util::Log("服务初始化超时");
    raise("", "", ET::LocationServiceTimeOut);
    co_return;
  }
  if (status == Location::Status::Failed || status == Location::Status::Stopped) {
    Util::Log("无法确定设备位置");
    raise("", "", ET::NotGetLocation);
    co_return;
  }
  const Location::Position p = service.lastData();
  Util::Log(std::string(engine::kEngineShortName) + "定位成功");
  Util::Log("Location: \r\n纬度：" + FloatText(p.latitude) + "\r\n经度：" + FloatText(p.longitude) + "\r\n海拔：" +
            FloatText(p.altitude) + "\r\n水平精度：" + FloatText(p.horizontalAccuracy) + "\r\n垂直精度：" +
            FloatText(p.verticalAccuracy) + "\r\n时间戳：" + std::to_string(p.timestamp));
  raise(FloatText(p.latitude), FloatText(p.longitude), ET::Success);
}

void BaiduUtil::HttpRuquestBaiduWeb(const std::string& latitude, const std::string& longitude) {
  Query(Fill(baiduLoationURL, latitude, longitude, baiduAK), "百度定位成功", "百度位置定位请求异常！",
        ErrorType::BaiduLocationError, NotificationToLua::OnBaiduLocationResponseResult);
}

void BaiduUtil::HttpRuquestBaiduWebCDTranform(const std::string& latitude, const std::string& longitude) {
  // Longitude goes first here, unlike the geocoding query: latitude 39.9 and longitude 116.4 give
  // coords=116.4,39.9.
  Query(Fill(cdTransformURL, longitude, latitude, baiduAK), "百度坐标转换成功", "百度坐标转换请求异常！",
        ErrorType::BaiduCDTransformError, NotificationToLua::OnBaiduCDTansformResponseResult);
}

void BaiduUtil::HttpRuquestBaiduWebDistance(const std::string& originsLatAndLng,
                                            const std::string& destinationsLatAndLng) {
  Query(Fill(distanceURL, originsLatAndLng, destinationsLatAndLng, baiduAK), "百度距离计算成功",
        "百度距离计算请求异常！", ErrorType::BaidDistanceError, NotificationToLua::OnBaiduDistanceResponseResult);
}

// Takes degrees and returns the great-circle distance in the unit of EARTH_RADIUS, treating the
// earth as a sphere. Both points become x, y, z, and the angle between them follows from the
// straight chord by the law of cosines.
double BaiduUtil::LantitudeLongitudeDist(double lon1, double lat1, double lon2, double lat2) {
  constexpr double pi = std::numbers::pi;
  const double R = EARTH_RADIUS;
  auto place = [&](double lon, double lat, double& x, double& y, double& z) {
    double radLon = lon * pi / 180, radLat = lat * pi / 180;
    // Maps a western longitude to its equal positive angle: -90 degrees becomes 270.
    if (radLon < 0) radLon = 2 * pi - std::fabs(radLon);
    // The angle down from the north pole: latitude 90 gives 0, the equator gives a quarter turn.
    const double polar = pi / 2 - radLat;
    x = R * std::cos(radLon) * std::sin(polar);
    y = R * std::sin(radLon) * std::sin(polar);
    z = R * std::cos(polar);
  };
  double x1, y1, z1, x2, y2, z2;
  place(lon1, lat1, x1, y1, z1);
  place(lon2, lat2, x2, y2, z2);
  const double d2 = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2);
  // Rounding can push the cosine just past ±1 (antipodes, one point twice).
  const double cosine = std::clamp((2 * R * R - d2) / (2 * R * R), -1.0, 1.0);
  // Longitudes 0 and 90 on the equator give d2 = 2R², cosine 0 and so a quarter circle, about
  // 10018754.
  return std::acos(cosine) * R;
}

}  // namespace hostcore
