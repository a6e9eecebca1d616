// BestHttpWWW, BestHttpWWWForm and WebRequestCertificate in the global table.

#include "engine/BundleDownload.h"
#include "net/BestHttpWWW.h"
#include "script_delegates/DelegateFactory.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "startup/BindingHelpers.h"

namespace hostcore {
namespace {

using Bytes = std::vector<std::uint8_t>;

// New(url), New(url, BestHttpWWWForm), New(url, the engine's form), New(url, postData).
int NewWWW(lua_State* L) {
  script::StackCheck check(L, 1);
  const int n = lua_gettop(L);
  if (n < 1 || n > 2 || lua_type(L, 1) != LUA_TSTRING) return InvalidArguments<BestHttpWWW>(L, "ctor method", "New");
  return script::Guarded(L, [&] {
    const std::string url = lua_tostring(L, 1);
    std::shared_ptr<BestHttpWWW> www;
    if (n == 1) {
      www = std::make_shared<BestHttpWWW>(url);
    } else if (auto form = script::Stack<std::shared_ptr<BestHttpWWWForm>>::Get(L, 2)) {
      www = std::make_shared<BestHttpWWW>(url, *form);
    } else if (auto engineForm = script::Stack<std::shared_ptr<engine::WebForm>>::Get(L, 2)) {
      www = std::make_shared<BestHttpWWW>(url, *engineForm);
    } else if (!lua_isnil(L, 2) && script::Stack<Bytes>::Is(L, 2)) {
      www = std::make_shared<BestHttpWWW>(url, script::Stack<Bytes>::Get(L, 2));
    } else {
      throw std::invalid_argument("invalid arguments to ctor method: BestHttpWWW.New");
    }
    script::Push(L, www);
    return check.Return();
  });
}

std::optional<int> Current(const BestHttpWWW*) { return std::nullopt; }
std::string Escape(const std::string& s, std::optional<std::string> e) { return BestHttpWWW::EscapeURL(s, e.value_or("")); }
std::string UnEscape(const std::string& s, std::optional<std::string> e) {
  return BestHttpWWW::UnEscapeURL(s, e.value_or(""));
}

// LoadFromCacheOrDownload(url, version[, crc]), (url, hash[, crc]) or (url, {name, hash}, crc).
int LoadFromCacheOrDownload(lua_State* L) {
  script::StackCheck check(L, 1);
  const int n = lua_gettop(L);
  const bool record = lua_istable(L, 2);
  if (n < 2 || n > 3 || lua_type(L, 1) != LUA_TSTRING || (record && n != 3) ||
      !(lua_type(L, 2) == LUA_TNUMBER || lua_type(L, 2) == LUA_TSTRING || record) ||
      (n == 3 && lua_type(L, 3) != LUA_TNUMBER))
    return InvalidArguments<BestHttpWWW>(L, "method", "LoadFromCacheOrDownload");
  return script::Guarded(L, [&] {
    engine::BundleCacheKey key;
    if (record) {
      lua_getfield(L, 2, "name");
      lua_getfield(L, 2, "hash");
      const char* name = lua_tostring(L, -2);
      const char* hash = lua_tostring(L, -1);
      const std::string nameText = name ? name : "", hashText = hash ? hash : "";
      lua_pop(L, 2);
      key = engine::BundleCacheKey::Record(nameText, hashText);
    } else if (lua_type(L, 2) == LUA_TNUMBER) {
      key = engine::BundleCacheKey::Version(script::Stack<std::uint32_t>::Get(L, 2));
    } else {
      key = engine::BundleCacheKey::Hash(lua_tostring(L, 2));
    }
    const std::uint32_t crc = n == 3 ? script::Stack<std::uint32_t>::Get(L, 3) : 0;
    script::Push(L, engine::BundleDownload::Start(lua_tostring(L, 1), key, crc));
    return check.Return();
  });
}

}  // namespace

void Tebrix_BestHttpWWWWrap::Register(script::Binder& b) {
  b.BeginClass<BestHttpWWW, engine::Enumerator>("BestHttpWWW")
      .RawStatic("New", &NewWWW)
      .Setter("ConnectTimeout", &BestHttpWWW::SetConnectTimeout)
      .Setter("timeout", &BestHttpWWW::SetTimeout)
      .Setter("Callback", &BestHttpWWW::SetCallback)
      .Method("Send", &BestHttpWWW::Send)
      .Method("Abort", &BestHttpWWW::Abort)
      .Method("Dispose", &BestHttpWWW::Dispose)
      .Method("MoveNext", &BestHttpWWW::MoveNext)
      .Method("Reset", &BestHttpWWW::Reset)
      .Getter("Current", &Current)
      .Getter("isDone", &BestHttpWWW::isDone)
      .Getter("progress", &BestHttpWWW::progress)
      .Getter("uploadProgress", &BestHttpWWW::uploadProgress)
      .Getter("bytesDownloaded", &BestHttpWWW::bytesDownloaded)
      .Getter("bytes", &BestHttpWWW::bytes)
      .Getter("text", &BestHttpWWW::text)
      .Getter("texture", &BestHttpWWW::texture)
      .Getter("error", &BestHttpWWW::error)
      .Static("EscapeURL", &Escape)
      .Static("UnEscapeURL", &UnEscape)
      .RawStatic("LoadFromCacheOrDownload", &LoadFromCacheOrDownload);
}

void Tebrix_BestHttpWWWFormWrap::Register(script::Binder& b) {
  b.BeginClass<BestHttpWWWForm>("BestHttpWWWForm")
      .RawStatic("New", &NewInstance<BestHttpWWWForm>)
      .Method("AddField", &BestHttpWWWForm::AddField)
      .Method("AddBinaryData", &BestHttpWWWForm::AddBinaryData)
      .Method("SetForm", &BestHttpWWWForm::SetForm);
}

void Tebrix_WebRequestCertificateWrap::Register(script::Binder& b) {
  b.BeginClass<WebRequestCertificate, engine::CertificateHandler>("WebRequestCertificate")
      .RawStatic("New", &NewInstance<WebRequestCertificate>);
}

}  // namespace hostcore
