// XXTEA on 1 MiB, and MD5 of a 64 MiB file: Util::md5file beside md5sum run on the same file
// and beside OpenSSL's MD5 over the bytes in memory (the floor: md5file adds only file reads).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "startup/Util.h"
#include "startup/XXTEA.h"
#include "startup/XXTeaFile.h"

namespace {

constexpr std::size_t kCipherBytes = 1 << 20;
// Shifting a size_t rather than an int keeps the whole expression in the wide type: 67,108,864
// bytes.
constexpr std::size_t kDigestBytes = std::size_t{64} << 20;

// A linear congruential generator with a fixed seed, so every call gives the same bytes. The
// multiplication wraps as unsigned arithmetic, and the top byte is taken because the low bits
// repeat after short periods. The first state is 3554416254, which gives 211.
std::vector<std::uint8_t> Pattern(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  std::uint32_t x = 12345;
  for (auto& b : bytes) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 24);
  return bytes;
}

std::vector<std::uint8_t> Key() { return {hostcore::XXTeaFile::kDefaultKey.begin(), hostcore::XXTeaFile::kDefaultKey.end()}; }

// One 64 MiB file for every MD5 case, removed when the program ends.
struct DigestFile {
  std::string path;
  // Filled before the constructor body runs, which writes it to disk. It stays in memory as the
  // input of the OpenSSL case, so file and buffer hold the same data.
  std::vector<std::uint8_t> bytes = Pattern(kDigestBytes);
  DigestFile() {
    path = (std::filesystem::temp_directory_path() / ("util_bench_" + std::to_string(getpid()) + ".bin")).string();
    // The stream is a temporary, closed at the end of the statement, so the whole file is there
    // before anything hashes it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ~DigestFile() { std::remove(path.c_str()); }
};

// Made on first use, so a run filtered to the XXTEA cases never writes the 64 MiB file.
DigestFile& Digest() {
  static DigestFile file;
  return file;
}

void BM_XXTeaEncrypt1MiB(benchmark::State& state) {
  const auto data = Pattern(kCipherBytes);
  const auto key = Key();
  for (auto _ : state) benchmark::DoNotOptimize(hostcore::XXTEA::Encrypt(data, key));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kCipherBytes));
}
BENCHMARK(BM_XXTeaEncrypt1MiB)->Unit(benchmark::kMillisecond);

void BM_XXTeaDecrypt1MiB(benchmark::State& state) {
  const auto key = Key();
  // Encrypted once, outside the timed loop. The rate below counts the plain 1 MiB, as the
  // encryption case does, so the two compare directly.
  const auto cipher = hostcore::XXTEA::Encrypt(Pattern(kCipherBytes), key);
  for (auto _ : state) benchmark::DoNotOptimize(hostcore::XXTEA::Decrypt(cipher, key));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kCipherBytes));
}
BENCHMARK(BM_XXTeaDecrypt1MiB)->Unit(benchmark::kMillisecond);

void BM_Md5File64MiB(benchmark::State& state) {
  // Fetching the path here creates the file, if need be, before timing begins.
  const std::string& path = Digest().path;
  for (auto _ : state) benchmark::DoNotOptimize(hostcore::Util::md5file(path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDigestBytes));
}
BENCHMARK(BM_Md5File64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Md5sumCommand64MiB(benchmark::State& state) {
  // The quotes keep a path with spaces as one argument. The measured time includes starting a
  // shell and the command.
  const std::string command = "md5sum '" + Digest().path + "' > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("md5sum failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDigestBytes));
}
// Real time is needed here: the hashing runs in a child process, whose CPU time is not this one's.
BENCHMARK(BM_Md5sumCommand64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenSslMd5InMemory64MiB(benchmark::State& state) {
  const auto& bytes = Digest().bytes;
  // Sized for the largest digest OpenSSL can produce; MD5 fills 16 bytes of it.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  for (auto _ : state) {
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDigestBytes));
}
BENCHMARK(BM_OpenSslMd5InMemory64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
