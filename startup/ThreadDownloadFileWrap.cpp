// HostCore.Tebrix_ThreadDownloadFile: a threaded download scripts start and poll.

#include "script_host/AnyValue.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "startup/BindingHelpers.h"
#include "startup/ThreadDownloadFile.h"

namespace hostcore {
namespace {

// New(url, path[, onComplete[, onProgress]]).
int New(lua_State* L) {
  script::StackCheck check(L, 1);
  const int n = lua_gettop(L);
  if (n < 2 || n > 4 || lua_type(L, 1) != LUA_TSTRING || lua_type(L, 2) != LUA_TSTRING)
    return InvalidArguments<ThreadDownloadFile>(L, "ctor method", "New");
  for (int i = 3; i <= n; ++i)
    if (!script::Stack<std::shared_ptr<MessageFunc>>::Is(L, i))
      return InvalidArguments<ThreadDownloadFile>(L, "ctor method", "New");
  return script::Guarded(L, [&] {
    auto onComplete = n >= 3 ? script::Stack<std::shared_ptr<MessageFunc>>::Get(L, 3) : nullptr;
    auto onProgress = n >= 4 ? script::Stack<std::shared_ptr<MessageFunc>>::Get(L, 4) : nullptr;
    script::Push(L, ThreadDownloadFile::Start(lua_tostring(L, 1), lua_tostring(L, 2), onComplete, onProgress));
    return check.Return();
  });
}

}  // namespace

void Tebrix_HostCore_Tebrix_ThreadDownloadFileWrap::Register(script::Binder& b) {
  using T = ThreadDownloadFile;
  b.BeginClass<T>("Tebrix_ThreadDownloadFile")
      .RawStatic("New", &New)
      .Property("isComplete", &T::isComplete, &T::SetIsComplete)
      .Property("progress", &T::progress, &T::SetProgress)
      .Property("fileSize", &T::fileSize, &T::SetFileSize)
      .Property("bytesReceived", &T::bytesReceived, &T::SetBytesReceived)
      .Property("error", &T::error, &T::SetError)
      .Field("url", &T::url)
      .Field("path", &T::path);
  // The completion hands the object to its handler through the message center.
  AnyValue::RegisterShared<T>();
}

}  // namespace hostcore
