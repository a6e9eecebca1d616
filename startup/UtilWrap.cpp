// HostCore.Util: every helper under its own name; the folders and hasLog as variables. Byte
// arrays come back as host arrays and accept Lua strings; ParseIpFromHost and SaveFileByXXTea
// answer two results, CallMethod takes its arguments as varargs.

#include <stdexcept>

#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "script_host/AnyValue.h"
#include "script_host/WrapRegistry.h"
#include "startup/BindingHelpers.h"
#include "startup/Util.h"

namespace hostcore {
namespace {

using script::LuaFunction;
using script::StackCheck;

bool HasLog() { return Util::hasLog.load(); }
void SetHasLog(bool on) { Util::hasLog = on; }

// A script hands over the error's text (what pcall caught).
void LogException(std::string_view message) { Util::LogException(std::runtime_error(std::string(message))); }

// nil and destroyed engine objects are "destroyed"; values that are no host object are refused.
int UObjectDestroyed(lua_State* L) {
  StackCheck check(L, 1);
  const script::Proxy* p = script::ClassRegistry::ToProxy(L, 1);
  if (!p && !lua_isnoneornil(L, 1)) script::ArgError(L, 1, "Object");
  lua_pushboolean(L, !p || !p->alive());
  return check.Return();
}

// CallMethod(module, func, ...): the varargs become the argument array; answers the result array.
int CallMethod(lua_State* L) {
  StackCheck check(L, 1);
  const std::string module = script::Check<std::string>(L, 1);
  const std::string func = script::Check<std::string>(L, 2);
  return script::Guarded(L, [&] {
    std::optional<std::vector<std::any>> results = Util::CallMethod(module, func, AnyValue::GetRange(L, 3));
    if (results) script::Push(L, *results);
    else lua_pushnil(L);
    return check.Return();
  });
}

// ParseIpFromHost(host, _) -> ok, address (nil when not ok). The second argument is not read.
int ParseIpFromHost(lua_State* L) {
  StackCheck check(L, 2);
  const std::string host = script::Check<std::string>(L, 1);
  return script::Guarded(L, [&] {
    std::string address;
    const bool ok = Util::ParseIpFromHost(host, address);
    lua_pushboolean(L, ok);
    if (ok) script::Push(L, address);
    else lua_pushnil(L);
    return check.Return();
  });
}

// SaveFileByXXTea(path, text) -> nil, saved: the first result stays the save's old nothing, so
// existing scripts read what they always did; the second reports whether the file was written.
int SaveFileByXXTea(lua_State* L) {
  StackCheck check(L, 2);
  const std::string path = script::Check<std::string>(L, 1);
  const std::string text = script::Check<std::string>(L, 2);
  return script::Guarded(L, [&] {
    const bool saved = Util::SaveFileByXXTea(path, text);
    lua_pushnil(L);
    lua_pushboolean(L, saved);
    return check.Return();
  });
}

void CaptureScreenShot(LuaFunction fn) {
  Util::CaptureScreenShot([fn](std::shared_ptr<engine::Texture2D> texture) {
    // The script holds the texture for as long as it keeps the value.
    if (fn) fn.Call(std::shared_ptr<engine::Object>(std::move(texture)));
  });
}

void HttpWebRequest(const std::string& url, LuaFunction onResponse, LuaFunction onError) {
  auto forward = [](LuaFunction fn) -> Util::TextCallback {
    return [fn](const std::string& text) {
      if (fn) fn.Call(text);
    };
  };
  Util::HttpWebRequest(url, forward(std::move(onResponse)), forward(std::move(onError)));
}

// 64-bit values (GetTime, GetTimeStamp and their arithmetic) are cdata, not numbers.
std::int32_t IntOf(std::int64_t v) { return Util::Int(static_cast<double>(v)); }
float FloatOf(std::int64_t v) { return Util::Float(static_cast<double>(v)); }
std::int64_t LongOf(std::int64_t v) { return v; }
std::string StringOf(std::int64_t v) { return std::to_string(v); }
std::string StringOf(const std::string& text) { return text; }

}  // namespace

void Tebrix_HostCore_UtilWrap::Register(script::Binder& b) {
  b.BeginClass<Util>("Util")
      // Folders, logging and environment.
      .StaticProperty("dataPath", &RefGet<&Util::dataPath>, &RefSet<&Util::dataPath>)
      .StaticProperty("wwwPath", &RefGet<&Util::wwwPath>, &RefSet<&Util::wwwPath>)
      .StaticProperty("userPath", &RefGet<&Util::userPath>, &RefSet<&Util::userPath>)
      .StaticProperty("logPath", &RefGet<&Util::logPath>, &RefSet<&Util::logPath>)
      .StaticProperty("captureScreenPath", &RefGet<&Util::captureScreenPath>, &RefSet<&Util::captureScreenPath>)
      .StaticProperty("hasLog", &HasLog, &SetHasLog)
      .StaticGetter("NetAvailable", &Util::NetAvailable)
      .StaticGetter("IsWifi", &Util::IsWifi)
      .Static("Log", &Util::Log)
      .Static("LogWarning", &Util::LogWarning)
      .Static("LogError", &Util::LogError)
      .Static("LogException", &LogException)
      .Static("CheckEnvironment", &Util::CheckEnvironment)
      .Static("CheckRuntimeFile", &Util::CheckRuntimeFile)
      .Static("GetPlatform", &Util::GetPlatform)
      .Static("ClearMemory", &Util::ClearMemory)
      .Static("UnloadUnusedAssets", &Util::UnloadUnusedAssets)
      .RawStatic("UObjectDestroyed", &UObjectDestroyed)
      .Static("ClearChild", &Util::ClearChild)
      .RawStatic("CallMethod", &CallMethod)
      .RawStatic("ParseIpFromHost", &ParseIpFromHost)
      .Static("GetIPAddress", &Util::GetIPAddress)
      .Static("Vibrate", &Util::Vibrate)
      .Static("SaveToPlayerPrefs", &Util::SaveToPlayerPrefs)
      .Static("GetFromPlayerPrefs", &Util::GetFromPlayerPrefs)
      .Static("CopyToClipboard", &Util::CopyToClipboard)
      .Static("CaptureScreenShot", &CaptureScreenShot)
      .Static("GetUploadedImage", &Util::GetUploadedImage)
      // Files and folders.
      .Static("HasFile", &Util::HasFile)
      .Static("CreateDirectory", &Util::CreateDirectory)
      .Static("ReadFile", &Util::ReadFile)
      .Static("WriteFile", &Util::WriteFile)
      .Static("ReadBytes", &Util::ReadBytes)
      .Static("WriteBytes", &Util::WriteBytes)
      .Static("WriteAllLines", &Util::WriteAllLines)
      .Static("DeleteFile", &Util::DeleteFile)
      .Static("RemoveFile", &Util::RemoveFile)
      .Static("RenameFile", &Util::RenameFile)
      .Static("DeleteDirectory", &Util::DeleteDirectory)
      .Static("ClearDirectory", &Util::ClearDirectory)
      .Static("DeleteSomeKindFiles", &Util::DeleteSomeKindFiles)
      .Static("GetAllFileNameWithExtension", &Util::GetAllFileNameWithExtension)
      .Static("GetFilesSizeEndsWith", &Util::GetFilesSizeEndsWith)
      .Static("LoadFileByXXTea", &Util::LoadFileByXXTea)
      .RawStatic("SaveFileByXXTea", &SaveFileByXXTea)
      // Encodings and digests.
      .Static("ToUTF8Bytes", &Util::ToUTF8Bytes)
      .Static("FromUTF8Bytes", &Util::FromUTF8Bytes)
      .Static("StrEncode", &Util::StrEncode)
      .Static("Base64", &Util::Base64)
      .Static("EncodeBase64", &Util::EncodeBase64)
      .Static("DecodeBase64", &Util::DecodeBase64)
      .Static("Md5", &Util::Md5)
      .Static("Md5_GB", &Util::Md5_GB)
      .Static("md5file", &Util::md5file)
      .Static("HmacSHA256", &Util::HmacSHA256)
      .Static("UrlEncode", &Util::UrlEncode)
      .Static("EncodeNonAsciiCharacters", &Util::EncodeNonAsciiCharacters)
      .Static("DecodeEncodedNonAsciiCharacters", &Util::DecodeEncodedNonAsciiCharacters)
      .Static("DecompressGZip", &Util::DecompressGZip)
      .Static("ByteToLuaByteBuffer", &Util::ByteToLuaByteBuffer)
      .Static("LuaByteBufferToByte", &Util::LuaByteBufferToByte)
      // Ciphers.
      .Static("AESEncrypt", &Util::AESEncrypt)
      .Static("AESDecrypt", &Util::AESDecrypt)
      .Static("RSAEncrypt", &Util::RSAEncrypt)
      .Static("RSADecrypt", &Util::RSADecrypt)
      // Numbers and time: a number or a numeric text.
      .Static("Int", static_cast<std::int32_t (*)(double)>(&Util::Int))
      .Static("Int", static_cast<std::int32_t (*)(std::string_view)>(&Util::Int))
      .Static("Int", &IntOf)
      .Static("Long", static_cast<std::int64_t (*)(double)>(&Util::Long))
      .Static("Long", static_cast<std::int64_t (*)(std::string_view)>(&Util::Long))
      .Static("Long", &LongOf)
      .Static("Float", static_cast<float (*)(double)>(&Util::Float))
      .Static("Float", static_cast<float (*)(std::string_view)>(&Util::Float))
      .Static("Float", &FloatOf)
      .Static("String", static_cast<std::string (*)(double)>(&Util::String))
      .Static("String", static_cast<std::string (*)(bool)>(&Util::String))
      .Static("String", static_cast<std::string (*)(std::int64_t)>(&StringOf))
      .Static("String", static_cast<std::string (*)(const std::string&)>(&StringOf))
      .Static("IsNullOrEmpty", &Util::IsNullOrEmpty)
      .Static("Random", &Util::Random)
      .Static("RandomF", &Util::RandomF)
      .Static("GetTime", &Util::GetTime)
      .Static("GetTimeStamp", &Util::GetTimeStamp)
      .Static("GetTimeFormat", &Util::GetTimeFormat)
      .Static("MergeChip", &Util::MergeChip)
      .Static("GetAllSectionsItems", &Util::GetAllSectionsItems)
      // Web.
      .Static("HttpWebRequest", &HttpWebRequest)
      .Static("CheckHttpUrl", &Util::CheckHttpUrl);
}

}  // namespace hostcore
