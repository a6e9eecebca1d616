#pragma once
// A bundle list file ("AssetsList.ini", "<module>AssetsList.ini"): one "name=value" entry per
// line. Only lines with exactly one "=" count; the key is kept as written (not trimmed), the
// value trimmed and, when it holds exactly one ",", cut to its trimmed first part. A repeated
// key keeps its first place and takes the last value. A UTF-8 byte-order mark and "\r" line
// ends are taken off first. Safe to call from any thread (no shared state).

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hostcore {

class AssetsList {
 public:
  using Entry = std::pair<std::string, std::string>;  // key, value

  static AssetsList Parse(std::string_view text);

  // In the order of each key's first appearance.
  const std::vector<Entry>& entries() const { return entries_; }
  // The text held "[Encryption]"; nothing depends on it.
  bool encrypted() const { return encrypted_; }

 private:
  void Put(std::string key, std::string value);

  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;  // key → place in entries_
  bool encrypted_ = false;
};

}  // namespace hostcore
