// Util: files and folders. Reads go anywhere; everything that writes, renames or deletes goes
// through IsWritablePath first, so a script can only change the writable data folder.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/Application.h"
#include "engine/ReadFile.h"
#include "startup/TextCodec.h"
#include "startup/Util.h"

namespace hostcore {
namespace {

namespace fs = std::filesystem;

// Absolute, with "." / ".." and symbolic links of the existing part resolved, no trailing "/".
// The first missing component may still be a dangling link, and creating a file through it
// creates the link's target, so such a link is followed as well. Empty for a loop of links.
fs::path Normalised(const std::string& path) {
  std::error_code ec;
  // A relative path is completed from the current working directory.
  fs::path p = fs::absolute(fs::path(path), ec);
  if (ec) return {};
  fs::path n;
  // Each round follows one dangling link. After 40 of them the next one yields an empty path,
  // which CheckWritable refuses.
  for (int hops = 0;; ++hops) {
    n = fs::weakly_canonical(p, ec);
    if (ec) {
      n = p.lexically_normal();
      break;
    }
    // Splits the path at its first missing component: prefix ends with that component and rest
    // holds what follows. If only /data/a exists, /data/a/b/c gives /data/a/b and c.
    fs::path prefix, rest;
    bool missing = false;
    for (const fs::path& part : n) {
      if (missing) {
        rest /= part;
        continue;
      }
      prefix /= part;
      // exists() looks through links, so a dangling link counts as missing. symlink_status below
      // looks at the link itself and so tells it from a name that is not there.
      missing = !fs::exists(prefix, ec);
    }
    if (!missing || !fs::is_symlink(fs::symlink_status(prefix, ec))) break;
    const fs::path target = fs::read_symlink(prefix, ec);
    if (ec || hops >= 40) return {};
    // A relative target counts from the folder of the link: /data/link pointing to ../out/f
    // becomes /data/../out/f, and the next round resolves the "..".
    p = (target.is_absolute() ? target : prefix.parent_path() / target) / rest;
  }
  // "/data/save/" ends in an empty file name; dropping it makes the path compare equal to
  // "/data/save".
  if (!n.has_filename() && n != n.root_path()) n = n.parent_path();
  return n;
}

// Where the folder of a path begins: the path up to its last separator.
std::string FolderOf(const std::string& path) {
  // "a/b.txt" gives "a" and "a/b/" gives "a/b"; a name without a separator, or one directly under
  // "/", gives an empty string.
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// "*" and "?" wildcards over a whole file name.
bool Matches(std::string_view name, std::string_view pattern) {
  // star is the position of the last "*" and resume the place in the name where its share ends. On
  // a mismatch that star takes one more byte and matching restarts behind it: for "ab.txt" and
  // "*.txt" it takes "a", then "b", and the rest fits. The comparison is by bytes, so "?" stands
  // for one byte.
  std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so the pattern must be too: "*.txt" against "a.tx" still has a "t" left
  // and fails.
  return p == pattern.size();
}

// The callers test HasFile first, so the exception means that the file is there but cannot be
// read, or has gone in between.
std::string ReadAll(const std::string& path) {
  std::optional<std::string> bytes = engine::ReadWholeFile(path);
  if (!bytes) throw std::runtime_error("Could not read file '" + path + "'.");
  return std::move(*bytes);
}

// Replaces the whole content. It neither checks the writable folder nor creates missing folders;
// the callers do the check before they come here.
void WriteAll(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("Could not find a part of the path '" + path + "'.");
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may show only now; the stream is therefore tested
  // after this call.
  out.close();
  if (!out) throw std::runtime_error("Could not write file '" + path + "'.");
}

// Text of a file whose first bytes may be a byte-order mark.
std::string DecodeText(std::string_view bytes) {
  struct Bom {
    std::string_view mark;
    const char* encoding;
  };
  // Longer marks come first because the UTF-32LE mark begins with the UTF-16LE one. The explicit
  // length 4 keeps the zero bytes, at which a plain literal would end.
  static constexpr Bom kBoms[] = {{std::string_view("\xFF\xFE\x00\x00", 4), "UTF-32LE"},
                                  {std::string_view("\x00\x00\xFE\xFF", 4), "UTF-32BE"},
                                  {"\xEF\xBB\xBF", "UTF-8"},
                                  {"\xFF\xFE", "UTF-16LE"},
                                  {"\xFE\xFF", "UTF-16BE"}};
  for (const Bom& bom : kBoms) {
    if (!bytes.starts_with(bom.mark)) continue;
    const std::string_view rest = bytes.substr(bom.mark.size());
    if (std::string_view(bom.encoding) == "UTF-8") return TextCodec::SanitizeUtf8(rest);
    return TextCodec::Decode({reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size()}, bom.encoding);
  }
  // Without a mark the bytes are taken as UTF-8.
  return TextCodec::SanitizeUtf8(bytes);
}

// Returns false so that a check can log and refuse in a single statement.
bool Refuse(const std::string& path, std::string_view operation, std::string_view why) {
  Util::LogError("Util." + std::string(operation) + " refused \"" + path + "\": " + std::string(why));
  return false;
}

// The one check of the writable root. The root folder itself is accepted only when the
// operation does not remove it.
bool CheckWritable(const std::string& path, std::string_view operation, bool mayBeRoot) {
  if (path.empty()) return Refuse(path, operation, "empty path");
  // The system stops reading a path at a NUL, so what follows one could only fool the check.
  if (const std::size_t nul = path.find('\0'); nul != std::string::npos)
    return Refuse(path.substr(0, nul) + "\\0...", operation, "NUL in path");
  const fs::path target = Normalised(path);
  if (target.empty() || target == target.root_path()) return Refuse(path, operation, "the filesystem root");
  const std::string& rootText = engine::Application::persistentDataPath();
  const fs::path root = rootText.empty() ? fs::path() : Normalised(rootText);
  // As long as no data folder is set, every change is refused.
  if (root.empty() || root == root.root_path()) return Refuse(path, operation, "no writable folder is set");
  // Compares component by component, which is sound because both paths are normalised. With the
  // root /data/app, /data/app/a/b gives "a/b", the root itself gives ".", and /data/application
  // gives "../application", which a plain prefix test would have let through.
  const fs::path relative = target.lexically_relative(root);
  if (relative.empty() || *relative.begin() == "..") return Refuse(path, operation, "outside the writable folder");
  if (relative == "." && !mayBeRoot) return Refuse(path, operation, "the writable folder itself");
  return true;
}

// Makes no check of its own, so callers must have passed CheckWritable. A missing folder is no
// error.
void DeleteFolder(const std::string& path) {
  if (fs::is_directory(path)) fs::remove_all(path);
}

// Leaves an empty folder behind, even where there was none before.
void ClearFolder(std::string path) {
  if (!path.ends_with('/')) path += '/';
  DeleteFolder(path);
  fs::create_directories(path);
}

// Moves a file over another across filesystems: copy beside the target, rename, unlink.
void MoveAcrossFilesystems(const std::string& path, const std::string& newPath) {
  // The copy lies beside the target and thus on its filesystem, so the rename can replace the
  // target in one step and a failed copy leaves the old target whole. A leftover from an earlier
  // move is overwritten.
  const std::string temp = newPath + ".moving";
  fs::copy_file(path, temp, fs::copy_options::overwrite_existing);
  std::error_code ec;
  fs::rename(temp, newPath, ec);
  if (ec) {
    fs::remove(temp);
    throw fs::filesystem_error("rename", temp, newPath, ec);
  }
  // The source goes last, so a complete copy exists at every moment.
  fs::remove(path);
}

}  // namespace

bool Util::IsWritablePath(const std::string& path, std::string_view operation) {
  return CheckWritable(path, operation, true);
}

bool Util::HasFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Creates only what stands before the last "/": "a/b/c.txt" and "a/b/" both make a/b, but "a/b"
// makes just a.
void Util::CreateDirectory(const std::string& path) {
  if (!IsWritablePath(path, "CreateDirectory")) return;
  const std::string folder = FolderOf(path);
  if (!folder.empty()) fs::create_directories(folder);
}

// A missing file reads as empty text, while an unreadable one throws.
std::string Util::ReadFile(const std::string& path) {
  if (!HasFile(path)) return "";
  return DecodeText(ReadAll(path));
}

void Util::WriteFile(const std::string& path, const std::string& text) {
  // CreateDirectory checks the path too but returns silently when refused, so the write needs its
  // own test.
  if (!IsWritablePath(path, "WriteFile")) return;
  CreateDirectory(path);
  WriteAll(path, TextCodec::SanitizeUtf8(text));
}

// Gives the raw content, byte-order mark included; a missing file gives nullopt, unlike an empty
// one.
std::optional<Util::Bytes> Util::ReadBytes(const std::string& path) {
  if (!HasFile(path)) return std::nullopt;
  const std::string bytes = ReadAll(path);
  return Bytes(bytes.begin(), bytes.end());
}

void Util::WriteBytes(const std::string& path, const Bytes& bytes) {
  if (!IsWritablePath(path, "WriteBytes")) return;
  CreateDirectory(path);
  WriteAll(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// Every line, the last one too, ends in "\n". Unlike WriteFile it creates no folder, so a missing
// one makes WriteAll throw.
void Util::WriteAllLines(const std::string& path, const std::vector<std::string>& lines) {
  if (!IsWritablePath(path, "WriteAllLines")) return;
  std::string text;
  for (const std::string& line : lines) text += TextCodec::SanitizeUtf8(line) + "\n";
  WriteAll(path, text);
}

void Util::DeleteFile(const std::string& path) {
  if (!IsWritablePath(path, "DeleteFile")) return;
  if (HasFile(path)) fs::remove(path);
}

void Util::RemoveFile(const std::string& path) {
  if (!IsWritablePath(path, "RemoveFile")) return;
  // Windows may refuse to delete a file in use but lets it be renamed first.
  if (GetPlatform() == "WIN32" && HasFile(path)) {
    fs::rename(path, path + ".del");
    fs::remove(path + ".del");
  }
  // After the rename above, nothing is left under this name and the step is skipped.
  if (HasFile(path)) fs::remove(path);
}

bool Util::RenameFile(const std::string& path, const std::string& newPath) {
  // Both ends are checked, since the move removes one name and may replace the other.
  if (!IsWritablePath(path, "RenameFile") || !IsWritablePath(newPath, "RenameFile")) return false;
  if (!HasFile(path)) return false;
  try {
    std::error_code ec;
    fs::rename(path, newPath, ec);  // replaces the target atomically
    // A rename cannot cross filesystems, so that one error leads to copying. Other errors are
    // thrown to the catch block, which logs them and returns false.
    if (ec == std::errc::cross_device_link) MoveAcrossFilesystems(path, newPath);
    else if (ec) throw fs::filesystem_error("rename", path, newPath, ec);
    return true;
  } catch (const std::exception& e) {
    LogError(std::string("Util.RenameFile: ") + e.what());
    return false;
  }
}

void Util::DeleteDirectory(const std::string& path) {
  // Calls CheckWritable directly, because IsWritablePath would accept the writable root itself.
  if (!CheckWritable(path, "DeleteDirectory", false)) return;
  DeleteFolder(path);
}

void Util::ClearDirectory(const std::string& path) {
  if (!CheckWritable(path, "ClearDirectory", false)) return;
  ClearFolder(path);
}

void Util::DeleteSomeKindFiles(const std::string& folder, const std::string& pattern, bool recursive) {
  if (!IsWritablePath(folder, "DeleteSomeKindFiles")) return;
  if (!fs::is_directory(folder)) {
    // For a missing folder this just creates it, empty.
    ClearDirectory(folder);
    return;
  }
  // Files are collected first and deleted afterwards, because it is unspecified whether a running
  // directory iteration notices changes.
  std::vector<fs::path> doomed;
  auto consider = [&](const fs::directory_entry& entry) {
    if (entry.is_regular_file() && Matches(entry.path().filename().string(), pattern)) doomed.push_back(entry.path());
  };
  if (recursive) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) consider(entry);
  } else {
    for (const auto& entry : fs::directory_iterator(folder)) consider(entry);
  }
  for (const fs::path& file : doomed) fs::remove(file);
}

// Looks at the folder itself, not at subfolders, and returns bare names in no particular order. No
// such folder gives nullopt; no match gives an empty list.
std::optional<std::vector<std::string>> Util::GetAllFileNameWithExtension(const std::string& folder,
                                                                          const std::string& pattern) {
  if (!fs::is_directory(folder)) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && Matches(name, pattern)) names.push_back(name);
  }
  return names;
}

std::int64_t Util::GetFilesSizeEndsWith(const std::string& folder, const std::string& ending) {
  if (!fs::is_directory(folder)) {
    ClearDirectory(folder);
    return 0;
  }
  std::int64_t total = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // The ending is compared with the folder and name joined, so one that starts with "/" can pin
    // down a whole file name.
    const std::string full = (fs::path(folder) / entry.path().filename()).string();
    if (full.ends_with(ending)) total += static_cast<std::int64_t>(entry.file_size());
  }
  return total;
}

}  // namespace hostcore
