// The SDK bridges against their floors: classifying and cleaning an "Unhandled Exception"
// line with a 40-line stack beside a bare PCRE2 match of the same pattern, and a map query
// over the loopback peer beside a bare libcurl GET of the same address.

#define PCRE2_CODE_UNIT_WIDTH 8
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <pcre2.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "platform/sdk/BaiduUtil.h"
#include "platform/sdk/BuglyAgent.h"
#include "tools/httppeer/HttpPeer.h"

namespace {

std::string UnhandledLine() {
  std::string line = "Unhandled Exception: System.InvalidOperationException: the pool is empty";
  for (int i = 0; i < 40; ++i)
    line += " at Game.Pool:Take" + std::to_string(i) + " (System.Int32 n) [0x00000] in <filename unknown>:0";
  return line;
}

// As a report takes it: the frames rewritten and cleaned in one pass.
void BM_ClassifyAndClean(benchmark::State& state) {
  using hostcore::BuglyAgent;
  const std::string line = UnhandledLine();
  for (auto _ : state) benchmark::DoNotOptimize(BuglyAgent::ClassifyAndClean(BuglyAgent::LogSeverity::LogError, line, ""));
}
BENCHMARK(BM_ClassifyAndClean);

// The same through the two separate steps, the frame text made whole and then cleaned.
void BM_ClassifyThenCleanStack(benchmark::State& state) {
  using hostcore::BuglyAgent;
  const std::string line = UnhandledLine();
  for (auto _ : state) {
    auto c = BuglyAgent::Classify(BuglyAgent::LogSeverity::LogError, line, "");
    benchmark::DoNotOptimize(BuglyAgent::CleanStack(c.stack));
  }
}
BENCHMARK(BM_ClassifyThenCleanStack);

void BM_BarePcre2Match(benchmark::State& state) {
  const std::string line = UnhandledLine();
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(
      reinterpret_cast<PCRE2_SPTR>("^Unhandled\\s+Exception:\\s*(?<exceptionName>\\S+):\\s*(?<exceptionDetail>.*)"),
      PCRE2_ZERO_TERMINATED, PCRE2_DOTALL, &error, &offset, nullptr);
  for (auto _ : state) {
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
    benchmark::DoNotOptimize(
        pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(line.data()), line.size(), 0, 0, md, nullptr));
    pcre2_match_data_free(md);
  }
  pcre2_code_free(code);
}
BENCHMARK(BM_BarePcre2Match);

const char* kQueryPath = "/geoconv/v1/";

void BM_MapQuery(benchmark::State& state) {
  httppeer::HttpPeer peer;
  peer.Route(kQueryPath, {200, "{\"status\":0,\"result\":[{\"x\":101.7,\"y\":3.1}]}"});
  hostcore::BaiduUtil::apiBase = peer.Url("");
  engine::Engine engine;
  auto* baidu = engine::Node::New("Baidu")->AddComponent<hostcore::BaiduUtil>();
  for (auto _ : state) baidu->HttpRuquestBaiduWebCDTranform("3.1", "101.7");
}
BENCHMARK(BM_MapQuery)->UseRealTime();

size_t Sink(char*, size_t size, size_t count, void*) { return size * count; }

void BM_BareCurlGet(benchmark::State& state) {
  httppeer::HttpPeer peer;
  peer.Route(kQueryPath, {200, "{\"status\":0,\"result\":[{\"x\":101.7,\"y\":3.1}]}"});
  const std::string url = peer.Url("/geoconv/v1/?coords=101.7,3.1&from=1&to=5&ak=00000000000000000000000000000000");
  for (auto _ : state) {
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Sink);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    benchmark::DoNotOptimize(curl_easy_perform(h));
    curl_easy_cleanup(h);
  }
}
BENCHMARK(BM_BareCurlGet)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
