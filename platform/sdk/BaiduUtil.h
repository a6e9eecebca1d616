#pragma once
// BaiduUtil: the phone's position through the location service, three map web queries
// (reverse geocoding, coordinate conversion, walking distance) and the surface distance of
// two points. Results reach scripts through NotificationToLua slots with a state text. The
// queries block the main thread for at most the query time-out. The key and the query
// address are never logged. Main thread only.

#include <string>

#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace hostcore {

class BaiduUtil : public engine::Behaviour {
 public:
  enum class ErrorType { Success, LocationServiceDisable, LocationServiceTimeOut, NotGetLocation, BaiduLocationError,
                         BaiduCDTransformError, BaidDistanceError };
  static const char* ErrorName(ErrorType e);

  // Deployment settings (settings.json "mapApiKey", "mapApiBase", "mapQueryTimeout").
  static inline std::string defaultKey = "00000000000000000000000000000000";
  static inline std::string apiBase = "https://api.map.baidu.com";
  static inline double queryTimeoutSeconds = 10;
  static constexpr double kMaxConnectSeconds = 5;

  BaiduUtil();

  std::string baiduAK;
  std::string baiduLoationURL;
  std::string cdTransformURL;
  std::string distanceURL;
  static constexpr double EARTH_RADIUS = 6378137;
  std::string ipadress;

  void SetBaiduAK(const std::string& AK_Baidu) { baiduAK = AK_Baidu; }
  void GetGPS();
  void HttpRuquestBaiduWeb(const std::string& latitude, const std::string& longitude);
  void HttpRuquestBaiduWebCDTranform(const std::string& latitude, const std::string& longitude);
  void HttpRuquestBaiduWebDistance(const std::string& originsLatAndLng, const std::string& destinationsLatAndLng);
  static double LantitudeLongitudeDist(double lon1, double lat1, double lon2, double lat2);

  // `pattern` with {0}, {1}, {2} replaced by the encoded arguments (letters, digits and
  // ". _ ~ , | -" stay; every other byte becomes %XX).
  static std::string Fill(const std::string& pattern, const std::string& a0, const std::string& a1,
                          const std::string& a2);
  // The shortest text that reads back as the same float.
  static std::string FloatText(float v);

  // GetGPS routines waiting on the service (the last one out stops it).
  static int waiting();

 private:
  engine::Routine LocationRoutine();
};

}  // namespace hostcore
