// BaiduUtil (global table): the position and the map queries, called on a component;
// ipadress as a variable.
#include "engine/Behaviour.h"
#include "platform/sdk/BaiduUtil.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

namespace {
double Dist(BaiduUtil*, double lon1, double lat1, double lon2, double lat2) {
  return BaiduUtil::LantitudeLongitudeDist(lon1, lat1, lon2, lat2);
}
}  // namespace

void Tebrix_BaiduUtilWrap::Register(script::Binder& b) {
  using B = BaiduUtil;
  b.BeginClass<BaiduUtil, engine::Behaviour>("BaiduUtil")
      .Method("SetBaiduAK", &B::SetBaiduAK)
      .Method("GetGPS", &B::GetGPS)
      .Method("HttpRuquestBaiduWeb", &B::HttpRuquestBaiduWeb)
      .Method("HttpRuquestBaiduWebCDTranform", &B::HttpRuquestBaiduWebCDTranform)
      .Method("HttpRuquestBaiduWebDistance", &B::HttpRuquestBaiduWebDistance)
      .Method("LantitudeLongitudeDist", &Dist)
      .Field("ipadress", &B::ipadress);
}

}  // namespace hostcore
