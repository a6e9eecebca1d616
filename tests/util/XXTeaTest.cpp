/*
 * Checks the encrypted account files and the XXTEA cipher beneath them. A file is a 16-byte
 * header, whose last four bytes are the cipher length, followed by the enciphered words; the last
 * plain word is the byte length of the text. The helpers build such files with an independent
 * cipher, so the tests can compare whole files and also craft broken ones that still decipher.
 * XXTeaTest works in the fixture's temporary root and reads the log capture. The key is shared
 * state and has to be the default one when a test starts.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>

#include "startup/Util.h"
#include "startup/XXTEA.h"
#include "startup/XXTeaFile.h"
#include "UtilFixture.h"

namespace utiltest {
namespace {

using hostcore::Util;
using hostcore::XXTeaFile;

// The public reference XXTEA ("corrected block TEA", Wheeler and Needham): n > 1 enciphers n
// words, n < -1 deciphers -n words.
void ReferenceBtea(std::uint32_t* v, int n, const std::uint32_t key[4]) {
  constexpr std::uint32_t kDelta = 0x9e3779b9;
  std::uint32_t y, z, sum;
  unsigned p, rounds, e;
  // The lambda captures by reference and reads the current y, z, sum, p and e, so the loops must
  // set the neighbours before each call. While enciphering, z is the word just changed and y the
  // next one, still unchanged.
  auto mx = [&] { return (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z))); };
  // A count of -1, 0 or 1 enters neither branch and leaves the words as they are. Short blocks get
  // more rounds: two words take 6 + 52 / 2 = 32.
  if (n > 1) {
    rounds = 6 + 52 / static_cast<unsigned>(n);
    sum = 0;
    z = v[n - 1];
    do {
      sum += kDelta;
      e = (sum >> 2) & 3;
      for (p = 0; p < static_cast<unsigned>(n - 1); p++) {
        y = v[p + 1];
        z = v[p] += mx();
      }
      y = v[0];
      // The loop leaves p at n - 1, which mx needs to pick the key word for this last step.
      z = v[n - 1] += mx();
    } while (--rounds);
  } else if (n < -1) {
    n = -n;
    rounds = 6 + 52 / static_cast<unsigned>(n);
    // Deciphering starts from the sum that enciphering ended with, modulo 2^32, and counts down to
    // zero, undoing the rounds in reverse order.
    sum = rounds * kDelta;
    y = v[0];
    do {
      e = (sum >> 2) & 3;
      for (p = static_cast<unsigned>(n - 1); p > 0; p--) {
        z = v[p - 1];
        y = v[p] -= mx();
      }
      z = v[n - 1];
      y = v[0] -= mx();
    } while ((sum -= kDelta) != 0);
  }
}

std::vector<std::uint32_t> DefaultKeyWords() {
  // Only the first 16 bytes of the default key take part, so it must be at least that long.
  std::uint32_t k[4];
  std::memcpy(k, XXTeaFile::kDefaultKey.data(), 16);  // little-endian host
  return {k, k + 4};
}

// A whole account file built with the reference cipher from given plain words.
std::string ReferenceFile(std::vector<std::uint32_t> words, std::uint32_t headerLength) {
  const auto key = DefaultKeyWords();
  ReferenceBtea(words.data(), static_cast<int>(words.size()), key.data());
  // The explicit length of 12 keeps the zero byte inside the header; without it the string would
  // end after nine characters.
  std::string file("EncryptXX\0\xCC\xCC", 12);
  file.append(reinterpret_cast<const char*>(&headerLength), 4);
  file.append(reinterpret_cast<const char*>(words.data()), words.size() * 4);
  return file;
}

// Plain words of a text as the format defines them: the bytes, zero-filled, then the length.
std::vector<std::uint32_t> PlainWords(std::string_view text) {
  // Five bytes need two data words plus the length word, so "abcde" gives three words, 12 bytes.
  std::vector<std::uint32_t> words((text.size() + 3) / 4 + 1, 0);
  std::memcpy(words.data(), text.data(), text.size());
  words.back() = static_cast<std::uint32_t>(text.size());
  return words;
}

class XXTeaTest : public UtilTest {
 protected:
  // Saves through Util and returns the raw file bytes, header included, for comparison.
  std::string Save(const std::string& name, const std::string& text) {
    EXPECT_TRUE(Util::SaveFileByXXTea(Path(name), text));
    return Slurp(Path(name));
  }
};

// An empty text is stored as the bare header with length 0. One to four characters fill one data
// word, which with the length word makes 16 + 8 = 24 bytes; the fifth adds another four.
TEST_F(XXTeaTest, FileSizesFollowTheText) {
  const std::string empty = Save("empty.dat", "");
  EXPECT_EQ(empty, std::string("EncryptXX\0\xCC\xCC\0\0\0\0", 16));
  EXPECT_EQ(Util::LoadFileByXXTea(Path("empty.dat")), "");
  EXPECT_EQ(Save("one.dat", "a").size(), 24u);
  EXPECT_EQ(Save("four.dat", "abcd").size(), 24u);
  EXPECT_EQ(Save("five.dat", "abcde").size(), 28u);
}

TEST_F(XXTeaTest, MatchesTheReferenceCipherAndAFrozenVector) {
  for (const std::string& text : std::vector<std::string>{"a", "abcd", "账号={\"id\":12345,\"pwd\":\"x\"}", std::string(1000, 'z')}) {
    const std::string ours = Save("acc.dat", text);
    EXPECT_EQ(ours, ReferenceFile(PlainWords(text), static_cast<std::uint32_t>(ours.size() - 16))) << text.size();
    EXPECT_EQ(Util::LoadFileByXXTea(Path("acc.dat")), text);
  }
  // The frozen bytes would reveal a mistake that the product code and the reference cipher have in
  // common. The first 16 bytes are the header and are skipped.
  EXPECT_EQ(Hex(Save("frozen.dat", "hello").substr(16)), "f7b6203f9aafe4f3c0e0c6ae");
}

TEST_F(XXTeaTest, SameTextSameBytesAndHeaderIsNotExamined) {
  const std::string first = Save("a.dat", "same text");
  EXPECT_EQ(Save("b.dat", "same text"), first);
  std::string altered = first;
  // All 16 header bytes are overwritten, the length field too, so loading must take the cipher
  // length from the file itself.
  altered.replace(0, 16, "XXXXXXXXXXXXXXXX");
  Spit(Path("c.dat"), altered);
  EXPECT_EQ(Util::LoadFileByXXTea(Path("c.dat")), "same text");
}

TEST_F(XXTeaTest, BrokenFilesLoadEmptyAndAreLogged) {
  // The first file is shorter than the header. The second holds a single word, which is not
  // deciphered and is read as a huge length. The other three decipher properly but claim more than
  // their data words hold: 9 bytes in two words, then 0x7FFFFFFF and 0xFFFFFFFF in one. The last
  // would be -1 as a signed number and slip past a signed upper check.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"short.dat", "0123456789"},
      {"oneword.dat", std::string("EncryptXX\0\xCC\xCC\4\0\0\0wxyz", 20)},
      {"toolong.dat", ReferenceFile({0x61626364, 0x65666768, 9}, 12)},
      {"huge.dat", ReferenceFile({0x61626364, 0x7FFFFFFF}, 8)},
      {"negative.dat", ReferenceFile({0x61626364, 0xFFFFFFFF}, 8)},
  };
  for (const auto& c : cases) {
    Spit(Path(c.name), c.bytes);
    EXPECT_EQ(Util::LoadFileByXXTea(Path(c.name)), "") << c.name;
    EXPECT_TRUE(Logged("read " + Path(c.name) + " error:")) << c.name;
  }
  // A one-word cipher stays as it is; a zero word is the length 0 of an empty text.
  Spit(Path("zero.dat"), std::string(20, '\0'));
  // An unchanged count shows that the empty result is a regular empty text and not a logged
  // failure.
  const std::size_t before = LogCount();
  EXPECT_EQ(Util::LoadFileByXXTea(Path("zero.dat")), "");
  EXPECT_EQ(LogCount(), before);
  EXPECT_EQ(Util::LoadFileByXXTea(Path("absent.dat")), "");
}

TEST_F(XXTeaTest, InvalidUtf8DecodesWithReplacementCharacters) {
  Spit(Path("bad.dat"), ReferenceFile(PlainWords("a\xFF" "b"), 8));
  EXPECT_EQ(Util::LoadFileByXXTea(Path("bad.dat")), "a\xEF\xBF\xBD" "b");
}

TEST_F(XXTeaTest, SavedFileIsPrivateAndNeverLogsKeyOrText) {
  Save("Data/sub/acc.dat", "top secret");
  struct stat st {};
  ASSERT_EQ(stat(Path("Data/sub/acc.dat").c_str(), &st), 0);
  // The mask keeps the permission bits: read and write for the owner, nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("Data/sub")), fs::directory_iterator()), 1) << "no temporary left";
  Util::LoadFileByXXTea(Path("Data/sub/acc.dat"));
  EXPECT_FALSE(Logged("top secret"));
  EXPECT_FALSE(Logged("lanterns"));
}

TEST_F(XXTeaTest, TheKeyIsASetting) {
  Save("k.dat", "text");
  XXTeaFile::SetKey("another key text");
  EXPECT_NE(Util::LoadFileByXXTea(Path("k.dat")), "text");
  Save("k2.dat", "text");
  EXPECT_EQ(Util::LoadFileByXXTea(Path("k2.dat")), "text");
  // The key is static and would stay changed for the tests that follow, so the default goes back
  // before the last check.
  XXTeaFile::SetKey(std::string(XXTeaFile::kDefaultKey));
  EXPECT_EQ(Util::LoadFileByXXTea(Path("k.dat")), "text");
}

TEST_F(XXTeaTest, FailedSaveKeepsTheOldFile) {
  const std::string old = Save("acc.dat", "old account");
  // Writing more than the file-size limit fails even for root.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit tiny = saved;
  // The new file would take 16 + 104 = 120 bytes, far above 20. With SIGXFSZ ignored the write
  // returns an error instead of ending the process.
  tiny.rlim_cur = 20;
  setrlimit(RLIMIT_FSIZE, &tiny);
  const bool ok = Util::SaveFileByXXTea(Path("acc.dat"), std::string(100, 'n'));
  // The limit covers the whole process, so it is lifted before anything else writes to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(ok);
  // The old bytes are still whole because the failed write did not go into the target file.
  EXPECT_EQ(Slurp(Path("acc.dat")), old);
  EXPECT_EQ(Util::LoadFileByXXTea(Path("acc.dat")), "old account");
  EXPECT_TRUE(Logged("read " + Path("acc.dat") + " error:"));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1) << "no temporary left";
}

TEST_F(XXTeaTest, ByteCopyOutsideEitherArrayCopiesNothing) {
  const std::uint8_t source[4] = {1, 2, 3, 4};
  std::uint8_t target[4] = {0, 0, 0, 0};
  XXTeaFile::ByteCopy(source, 1, target, 2, 2);
  EXPECT_EQ(target[2], 2);
  EXPECT_EQ(target[3], 3);
  // In turn: past the end of the source, past the end of the target, a start beyond the source
  // even with nothing to copy, and a count larger than both arrays.
  const struct {
    std::size_t from, to, count;
  } bad[] = {{3, 0, 2}, {0, 3, 2}, {5, 0, 0}, {0, 0, SIZE_MAX}};
  for (const auto& c : bad) {
    const std::size_t before = LogCount();
    XXTeaFile::ByteCopy(source, c.from, target, c.to, c.count);
    EXPECT_GT(LogCount(), before);
  }
  EXPECT_TRUE(Logged("ByteCopy:"));
  // The sum is still the 2 + 3 of the valid copy, so none of the refused calls changed a byte.
  EXPECT_EQ(target[0] + target[1] + target[2] + target[3], 5);
}

TEST(XXTeaCipherTest, BytesRoundTripAndShortInputsStayAsTheyAre) {
  const std::vector<std::uint8_t> key(XXTeaFile::kDefaultKey.begin(), XXTeaFile::kDefaultKey.end());
  EXPECT_TRUE(hostcore::XXTEA::Encrypt({}, key).empty());
  EXPECT_TRUE(hostcore::XXTEA::Decrypt({}, key).empty());
  for (std::size_t n : {1u, 3u, 4u, 7u, 64u, 1000u}) {
    std::vector<std::uint8_t> data(n);
    for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(i * 37);
    const auto cipher = hostcore::XXTEA::Encrypt(data, key);
    // The size is rounded up to whole words plus the length word: 7 bytes give 8 + 4 = 12.
    EXPECT_EQ(cipher.size(), (n + 3) / 4 * 4 + 4);
    EXPECT_EQ(hostcore::XXTEA::Decrypt(cipher, key), data);
  }
  // A short key is filled up with zero bytes.
  const std::vector<std::uint8_t> shortKey = {'k'}, padded = {'k', 0, 0, 0, 0};
  // The default key's bytes serve as plain text here; a one-byte key and the same key with four
  // zero bytes must encipher them alike.
  EXPECT_EQ(hostcore::XXTEA::Encrypt(key, shortKey), hostcore::XXTEA::Encrypt(key, padded));
}

}  // namespace
}  // namespace utiltest
