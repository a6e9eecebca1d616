#include "startup/AssetsList.h"

#include <algorithm>

#include "engine/Ascii.h"

namespace hostcore {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string ValueOf(std::string_view raw) {
  std::string_view value = engine::AsciiTrim(raw);
  if (std::count(value.begin(), value.end(), ',') == 1) value = engine::AsciiTrim(value.substr(0, value.find(',')));
  return std::string(value);
}

}  // namespace

AssetsList AssetsList::Parse(std::string_view text) {
  AssetsList list;
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  list.encrypted_ = text.find("[Encryption]") != std::string_view::npos;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (std::count(line.begin(), line.end(), '=') != 1) continue;
    const std::size_t eq = line.find('=');
    list.Put(std::string(line.substr(0, eq)), ValueOf(line.substr(eq + 1)));
  }
  return list;
}

void AssetsList::Put(std::string key, std::string value) {
  const auto [it, added] = index_.try_emplace(key, entries_.size());
  if (added)
    entries_.emplace_back(std::move(key), std::move(value));
  else
    entries_[it->second].second = std::move(value);
}

}  // namespace hostcore
