// Asset loading: a cache hit through the resource manager, and opening a 100-entry bundle
// and reading every entry, beside plain libzip doing the same reads (the floor).
#include <benchmark/benchmark.h>
#include <zip.h>

#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/BundleWriter.h"
#include "engine/Engine.h"
#include "engine/TextAsset.h"
#include "startup/ResourceManager.h"

namespace {

std::vector<uint8_t> HundredEntries() {
  std::vector<engine::BundleWriter::Entry> entries;
  for (int i = 0; i < 100; ++i) {
    std::string text = "entry " + std::to_string(i) + " " + std::string(2000, char('a' + i % 26));
    entries.emplace_back("assets/bench/file" + std::to_string(i) + ".txt", std::vector<uint8_t>(text.begin(), text.end()));
  }
  std::vector<uint8_t> zip;
  std::string error;
  engine::BundleWriter::Build(entries, zip, error);
  return zip;
}

void BM_LoadAssetCacheHit(benchmark::State& state) {
  engine::Engine eng;
  std::string error;
  auto* bundle = engine::AssetBundle::LoadFromMemory(HundredEntries(), error);
  hostcore::ResourceManager::AddBundle("bench.u3d", bundle, false);
  hostcore::ResourceManager::LoadAsset("bench", "file42");
  for (auto _ : state) benchmark::DoNotOptimize(hostcore::ResourceManager::LoadAsset("bench", "file42"));
  hostcore::ResourceManager::UnloadHallAssetBundles();
}
BENCHMARK(BM_LoadAssetCacheHit);

void BM_OpenAndLoad100Entries(benchmark::State& state) {
  engine::Engine eng;
  const auto zip = HundredEntries();
  for (auto _ : state) {
    std::string error;
    auto* bundle = engine::AssetBundle::LoadFromMemory(zip, error);
    for (const auto& path : bundle->GetAllAssetNames())
      benchmark::DoNotOptimize(bundle->LoadAsset<engine::TextAsset>(path));
    bundle->Unload(true);
  }
  engine::AssetBundle::UnloadUnusedAssets();
}
BENCHMARK(BM_OpenAndLoad100Entries)->Unit(benchmark::kMicrosecond);

void BM_PlainLibzip100Entries(benchmark::State& state) {
  const auto zip = HundredEntries();
  for (auto _ : state) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(zip.data(), zip.size(), 0, &err);
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
    zip_int64_t n = zip_get_num_entries(za, 0);
    std::vector<uint8_t> buf;
    for (zip_int64_t i = 0; i < n; ++i) {
      zip_stat_t st;
      zip_stat_index(za, zip_uint64_t(i), 0, &st);
      buf.resize(st.size);
      zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
      benchmark::DoNotOptimize(zip_fread(f, buf.data(), buf.size()));
      zip_fclose(f);
    }
    zip_discard(za);
    zip_error_fini(&err);
  }
}
BENCHMARK(BM_PlainLibzip100Entries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
