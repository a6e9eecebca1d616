// DownloadFile and DownloadHandlerEx: resumable downloads, in the global table.

#include "script_delegates/DelegateFactory.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "startup/BindingHelpers.h"
#include "startup/DownloadFile.h"
#include "startup/DownloadHandlerEx.h"

namespace script {

// listRequest reads as a table of URL -> request and is replaced from one.
template <>
struct Stack<hostcore::DownloadFile::RequestList> {
  using List = hostcore::DownloadFile::RequestList;
  static void Push(lua_State* L, const List& list) {
    lua_createtable(L, 0, static_cast<int>(list.size()));
    for (const auto& [url, request] : list) {
      Stack<std::shared_ptr<engine::WebRequest>>::Push(L, request);
      lua_setfield(L, -2, url.c_str());
    }
  }
  static bool Is(lua_State* L, int idx) { return lua_istable(L, idx) || lua_isnil(L, idx); }
  static List Get(lua_State* L, int idx) {
    List list;
    if (!lua_istable(L, idx)) return list;
    if (idx < 0) idx = lua_gettop(L) + idx + 1;
    lua_pushnil(L);
    while (lua_next(L, idx) != 0) {
      if (lua_type(L, -2) == LUA_TSTRING)
        list.emplace_back(lua_tostring(L, -2), Stack<std::shared_ptr<engine::WebRequest>>::Get(L, -1));
      lua_pop(L, 1);
    }
    return list;
  }
  static List Check(lua_State* L, int idx) {
    if (!Is(L, idx)) ArgError(L, idx, Name());
    return Get(L, idx);
  }
  static const char* Name() { return "table"; }
};

}  // namespace script

namespace hostcore {
namespace {

DownloadFile::RequestList GetList() { return DownloadFile::listRequest(); }
void SetList(DownloadFile::RequestList list) { DownloadFile::listRequest() = std::move(list); }

// New(filePath): exactly one text.
int NewHandler(lua_State* L) {
  script::StackCheck check(L, 1);
  if (lua_gettop(L) != 1 || lua_type(L, 1) != LUA_TSTRING)
    return InvalidArguments<DownloadHandlerEx>(L, "ctor method", "New");
  return script::Guarded(L, [&] {
    script::Push(L, std::make_shared<DownloadHandlerEx>(lua_tostring(L, 1)));
    return check.Return();
  });
}

}  // namespace

void Tebrix_DownloadFileWrap::Register(script::Binder& b) {
  b.BeginClass<DownloadFile, engine::Behaviour>("DownloadFile")
      .Static("SetTimeoutValue", &DownloadFile::SetTimeoutValue)
      .Static("StartDownload", &DownloadFile::StartDownload)
      .Static("StopDownload", &DownloadFile::StopDownload)
      .Static("Dispose", &DownloadFile::Dispose)
      .StaticProperty("listRequest", &GetList, &SetList);
}

void Tebrix_DownloadHandlerExWrap::Register(script::Binder& b) {
  b.BeginClass<DownloadHandlerEx, engine::ScriptedDownloadHandler>("DownloadHandlerEx")
      .RawStatic("New", &NewHandler)
      .Method("RegisteReceiveTotalLengthBack", &DownloadHandlerEx::RegisteReceiveTotalLengthBack)
      .Method("RegisteProgressBack", &DownloadHandlerEx::RegisteProgressBack)
      .Method("RegisteCompleteBack", &DownloadHandlerEx::RegisteCompleteBack)
      .Method("OnDispose", &DownloadHandlerEx::OnDispose)
      .Getter("DownedLength", &DownloadHandlerEx::DownedLength)
      .Getter("FileName", &DownloadHandlerEx::FileName)
      .Getter("FileNameTemp", &DownloadHandlerEx::FileNameTemp)
      .Getter("DirectoryPath", &DownloadHandlerEx::DirectoryPath);
}

}  // namespace hostcore
