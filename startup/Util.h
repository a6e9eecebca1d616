#pragma once
// HostCore.Util: the host's static utility class. Its members are defined across several
// translation units, one per concern (UtilCore.cpp, UtilFiles.cpp, UtilCrypto.cpp, ...).

#include <any>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "script_runtime/LuaByteBuffer.h"

namespace engine {
class Transform;
class Texture2D;
}  // namespace engine

namespace hostcore {

class Util {
 public:
  Util() = delete;

  // ---- folders, logging and environment (UtilCore.cpp) ----
  // Main thread only unless a line says otherwise.

  // The folders, computed from the engine's persistent and streaming-assets paths when
  // first used; scripts may assign them, and the new values hold for every later call.
  static std::string& dataPath();           // root + "Data/"
  static std::string& wwwPath();            // the package folder as a URL, ending in "/"
  static std::string& userPath();           // root + "UserData/"
  static std::string& logPath();            // root + "outLog.txt"
  static std::string& captureScreenPath();  // userPath + "CaptureScreenShot.png"
  // Computes the folders again from the engine's current paths and platform.
  static void InitFolders();
  // The logging switch. Safe to read and write from any thread.
  static std::atomic<bool> hasLog;

  // When hasLog: "<n>\t[Log]<message>" to the engine log (n: TickCounter::LogNumber()).
  // Safe to call from any thread.
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);  // "[Warn]", warning level. Any thread.
  // "[Error]"; error level in the editor, plain level on devices. Safe to call from any thread.
  static void LogError(std::string_view message);
  // LogError of the nested (inner) error's message when there is one, else of the error's own.
  // Safe to call from any thread.
  static void LogException(const std::exception& error);
  static void LogException(const std::exception_ptr& error);
  // The log line of a given log number and tag, e.g. (3456, "[Log]", "hi") -> "3456\t[Log]hi".
  static std::string FormatLogLine(int logNumber, std::string_view tag, std::string_view message);

  static bool CheckEnvironment();
  static int CheckRuntimeFile();
  static std::string GetPlatform();  // "OSX", "WIN32", "IOS", "ANDROID" or "UNKNOWN"
  static bool NetAvailable();
  static bool IsWifi();
  // Script-state collection and asset unload; without a script state it warns and skips.
  static void ClearMemory();
  static void UnloadUnusedAssets();
  static bool UObjectDestroyed(const engine::Handle<engine::Object>& object);
  // Destroys every child node, last to first: now when `immediate`, else at the frame's end.
  static void ClearChild(engine::Transform* node, bool immediate);
  // Calls the script function module.func; nullopt without a script state or function.
  static std::optional<std::vector<std::any>> CallMethod(const std::string& module, const std::string& func,
                                                         std::vector<std::any> args);
  // Address literal or name resolution, IPv6 preferred; false (logged) on failure.
  static bool ParseIpFromHost(const std::string& host, std::string& address);
  // First DNS-eligible IPv4 address of the device's interfaces, or "".
  static std::string GetIPAddress();
  static void Vibrate();
  static void SaveToPlayerPrefs(const std::string& key, const std::string& value);
  static std::string GetFromPlayerPrefs(const std::string& key);
  // Forwards to the Android bridge; without one it warns and skips.
  static void CopyToClipboard(const std::string& text);
  // Forwards to the screen-capture component; without one it warns and skips.
  static void CaptureScreenShot(std::function<void(std::shared_ptr<engine::Texture2D>)> callback);
  static void GetUploadedImage();

  // ---- files, digests, ciphers, formatting and web helpers (UtilFiles.cpp, UtilCrypto.cpp, UtilText.cpp, UtilWeb.cpp) ----
  // Main thread only unless a line says otherwise. Failures of the platform (bad Base64,
  // wrong key, unknown encoding, I/O errors) reach the caller as exceptions; a path refused by
  // IsWritablePath is logged and changes nothing. Text is UTF-8; digests are lower-case hex.
  using Bytes = std::vector<std::uint8_t>;
  using TextCallback = std::function<void(const std::string&)>;

  // True when `path` may be written or deleted: not empty, no NUL, not "/", and inside the
  // writable root (the engine's persistent data folder) after normalisation, dangling links
  // followed. Logs the refusal.
  // Safe to call from any thread once start-up has set the engine's folders.
  static bool IsWritablePath(const std::string& path, std::string_view operation);

  static bool HasFile(const std::string& path);
  static void CreateDirectory(const std::string& path);
  // UTF-8 unless the file starts with another byte-order mark; "" without a file.
  static std::string ReadFile(const std::string& path);
  static void WriteFile(const std::string& path, const std::string& text);
  static std::optional<Bytes> ReadBytes(const std::string& path);
  static void WriteBytes(const std::string& path, const Bytes& bytes);
  static void WriteAllLines(const std::string& path, const std::vector<std::string>& lines);
  static void DeleteFile(const std::string& path);
  static void RemoveFile(const std::string& path);
  // Replaces newPath atomically; false when the source is missing or the move failed.
  static bool RenameFile(const std::string& path, const std::string& newPath);
  static void DeleteDirectory(const std::string& path);
  static void ClearDirectory(const std::string& path);
  // "*" and "?" patterns; a missing folder is created instead (as is GetFilesSizeEndsWith's).
  static void DeleteSomeKindFiles(const std::string& folder, const std::string& pattern, bool recursive);
  static std::optional<std::vector<std::string>> GetAllFileNameWithExtension(const std::string& folder,
                                                                             const std::string& pattern);
  static std::int64_t GetFilesSizeEndsWith(const std::string& folder, const std::string& ending);

  static Bytes ToUTF8Bytes(const std::string& text);
  static std::string FromUTF8Bytes(const Bytes& bytes);
  // GB 2312 (code page 936); characters it lacks become "?", as in UrlEncode's encodings.
  static Bytes StrEncode(const std::string& text);
  static std::string Base64(const std::string& text);
  static std::string EncodeBase64(const std::string& text);
  static std::string DecodeBase64(const std::string& text);
  static std::string Md5(const std::string& text);
  static std::string Md5_GB(const std::string& text);
  static std::string md5file(const std::string& path);
  static std::string HmacSHA256(const std::string& input, const std::optional<std::string>& secret);
  static std::string UrlEncode(const std::string& text, const std::string& encodingName);
  static std::string EncodeNonAsciiCharacters(const std::string& text);
  static std::string DecodeEncodedNonAsciiCharacters(const std::string& text);
  // Every member of the stream; std::length_error past GZipOutputLimit().
  static Bytes DecompressGZip(const Bytes& bytes);
  static script::LuaByteBuffer ByteToLuaByteBuffer(const Bytes& bytes);
  static Bytes LuaByteBufferToByte(const script::LuaByteBuffer& buffer);
  // Output cap of DecompressGZip in bytes (a setting; 64 MiB by default). Safe to call from any thread.
  static void SetGZipOutputLimit(std::size_t bytes);
  static std::size_t GZipOutputLimit();

  static std::string AESEncrypt(const std::string& text, const std::string& password);
  static std::string AESDecrypt(const std::string& text, const std::string& password);
  static std::string RSAEncrypt(const std::string& publicKeyXml, const std::string& text);
  static std::string RSADecrypt(const std::string& privateKeyXml, const std::string& text);

  // Numbers round half to even; text must be an integer (std::invalid_argument, or
  // std::overflow_error out of range). Float rounds the float value to 2 decimals, half to even.
  static std::int32_t Int(double value);
  static std::int32_t Int(std::string_view text);
  static std::int64_t Long(double value);
  static std::int64_t Long(std::string_view text);
  static float Float(double value);
  static float Float(std::string_view text);
  static std::string String(double value);
  static std::string String(bool value);
  static bool IsNullOrEmpty(const std::optional<std::string>& text);
  static std::int32_t Random(std::int32_t min, std::int32_t max);  // max excluded
  static float RandomF(float min, float max);                      // both ends included
  static std::int64_t GetTime();
  static std::int64_t GetTimeStamp(bool seconds);
  static std::string GetTimeFormat(const std::string& seconds);
  // "12,345,678", "123.46M", "123.46B", "123.46T", "99999.99T" by the amount's digit count.
  static std::string MergeChip(std::int64_t amount);
  // The trimmed lines of every "[section]" block, each with "\n"; any line end is a break.
  static std::string GetAllSectionsItems(const std::string& fileText, const std::string& section);

  // Blocking GET (10 s to connect, 30 s in all, http and https only, TLS verified). Raises
  // when no response arrives; else calls exactly one of the two with the body text.
  static void HttpWebRequest(const std::string& url, const TextCallback& onResponse, const TextCallback& onError);
  static bool CheckHttpUrl(const std::string& text);

  // ---- the encrypted account file (UtilAccount.cpp) ----
  static std::string LoadFileByXXTea(const std::string& path);
  // False (logged) when the file could not be written; the old file then stays whole.
  static bool SaveFileByXXTea(const std::string& path, const std::string& text);
};

}  // namespace hostcore
