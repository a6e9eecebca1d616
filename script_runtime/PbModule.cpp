#include "script_runtime/PbModule.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "script_runtime/Runtime.h"

namespace script {
namespace {

namespace gp = google::protobuf;
using FD = gp::FieldDescriptor;

constexpr const char* kStoreKey = "hall.pb.store";
constexpr int kMaxDepth = 64;  // nesting cap for hostile tables and messages

struct PbStore {
  gp::DescriptorPool pool;
  gp::DynamicMessageFactory factory{&pool};
};

// libprotobuf reports some faults of a message (a string field holding invalid UTF-8) on its
// own log, which writes to stderr. Its lines go to the engine log as warnings instead, and
// within one pb call they are gathered into a single line, so hostile bytes cannot flood it.
struct GatheredLines {
  std::string first;
  int count = 0;
};
thread_local GatheredLines* t_gathering = nullptr;

constexpr std::size_t kMaxLibraryLine = 512;

void OnLibraryLog(gp::LogLevel, const char*, int, const std::string& message) {
  if (GatheredLines* g = t_gathering) {
    if (g->count++ == 0) g->first = message.substr(0, kMaxLibraryLine);
    return;
  }
  engine::Log::Warning("pb: libprotobuf: " + message.substr(0, kMaxLibraryLine));
}

class GatherLibraryLog {
 public:
  explicit GatherLibraryLog(const char* call) : call_(call), outer_(t_gathering) { t_gathering = &lines_; }
  ~GatherLibraryLog() {
    t_gathering = outer_;
    if (lines_.count == 0) return;
    std::string line = std::string(call_) + ": libprotobuf: " + lines_.first;
    if (lines_.count > 1) line += " (and " + std::to_string(lines_.count - 1) + " more)";
    try {
      engine::Log::Warning(line);
    } catch (...) {
      // Runs while an error unwinds: losing the line beats ending the process.
    }
  }
  GatherLibraryLog(const GatherLibraryLog&) = delete;
  GatherLibraryLog& operator=(const GatherLibraryLog&) = delete;

 private:
  const char* call_;
  GatheredLines* outer_;
  GatheredLines lines_;
};

PbStore& Store(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kStoreKey);
  auto* holder = static_cast<std::unique_ptr<PbStore>*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return **holder;
}

const gp::Descriptor* FindType(lua_State* L, const char* name) {
  const gp::Descriptor* d = Store(L).pool.FindMessageTypeByName(name);
  if (!d) throw std::runtime_error(std::string("pb: unknown message type '") + name + "'");
  return d;
}

[[noreturn]] void Bad(const FD* f, const char* what) {
  throw std::runtime_error("pb: field '" + f->full_name() + "': " + what);
}

void TableToMessage(lua_State* L, int idx, gp::Message& msg, int depth);

std::int64_t ToInt64(lua_State* L, int idx, const FD* f) {
  if (!Stack<std::int64_t>::Is(L, idx)) Bad(f, "number expected");
  return Stack<std::int64_t>::Get(L, idx);
}

std::string ToBytes(lua_State* L, int idx, const FD* f) {
  if (lua_type(L, idx) != LUA_TSTRING) Bad(f, "string expected");
  return Stack<std::string>::Get(L, idx);
}

int ToEnum(lua_State* L, int idx, const FD* f) {
  if (lua_type(L, idx) == LUA_TSTRING) {
    const gp::EnumValueDescriptor* v = f->enum_type()->FindValueByName(lua_tostring(L, idx));
    if (!v) Bad(f, "unknown enum name");
    return v->number();
  }
  if (lua_type(L, idx) != LUA_TNUMBER) Bad(f, "enum number or name expected");
  // As int32 fields: through int64, so no double reaches an out-of-range cast.
  return static_cast<std::int32_t>(NumberTo<std::int64_t>(lua_tonumber(L, idx)));
}

// Sets (or adds, for repeated fields) the value at idx.
void SetField(lua_State* L, int idx, gp::Message& msg, const FD* f, int depth) {
  const gp::Reflection* r = msg.GetReflection();
  const bool rep = f->is_repeated();
  switch (f->cpp_type()) {
    case FD::CPPTYPE_INT32: {
      const auto v = static_cast<std::int32_t>(ToInt64(L, idx, f));
      rep ? r->AddInt32(&msg, f, v) : r->SetInt32(&msg, f, v);
      break;
    }
    case FD::CPPTYPE_INT64: {
      const auto v = ToInt64(L, idx, f);
      rep ? r->AddInt64(&msg, f, v) : r->SetInt64(&msg, f, v);
      break;
    }
    case FD::CPPTYPE_UINT32: {
      const auto v = static_cast<std::uint32_t>(ToInt64(L, idx, f));
      rep ? r->AddUInt32(&msg, f, v) : r->SetUInt32(&msg, f, v);
      break;
    }
    case FD::CPPTYPE_UINT64: {
      if (!Stack<std::uint64_t>::Is(L, idx)) Bad(f, "number expected");
      const auto v = Stack<std::uint64_t>::Get(L, idx);
      rep ? r->AddUInt64(&msg, f, v) : r->SetUInt64(&msg, f, v);
      break;
    }
    case FD::CPPTYPE_DOUBLE:
    case FD::CPPTYPE_FLOAT: {
      if (lua_type(L, idx) != LUA_TNUMBER) Bad(f, "number expected");
      const double v = lua_tonumber(L, idx);
      if (f->cpp_type() == FD::CPPTYPE_DOUBLE) rep ? r->AddDouble(&msg, f, v) : r->SetDouble(&msg, f, v);
      else rep ? r->AddFloat(&msg, f, static_cast<float>(v)) : r->SetFloat(&msg, f, static_cast<float>(v));
      break;
    }
    case FD::CPPTYPE_BOOL: {
      if (lua_type(L, idx) != LUA_TBOOLEAN) Bad(f, "boolean expected");
      const bool v = lua_toboolean(L, idx) != 0;
      rep ? r->AddBool(&msg, f, v) : r->SetBool(&msg, f, v);
      break;
    }
    case FD::CPPTYPE_STRING: {
      std::string v = ToBytes(L, idx, f);
      rep ? r->AddString(&msg, f, std::move(v)) : r->SetString(&msg, f, std::move(v));
      break;
    }
    case FD::CPPTYPE_ENUM: {
      const int v = ToEnum(L, idx, f);
      rep ? r->AddEnumValue(&msg, f, v) : r->SetEnumValue(&msg, f, v);
      break;
    }
    case FD::CPPTYPE_MESSAGE: {
      if (!lua_istable(L, idx)) Bad(f, "table expected");
      gp::Message* sub = rep ? r->AddMessage(&msg, f) : r->MutableMessage(&msg, f);
      TableToMessage(L, idx, *sub, depth + 1);
      break;
    }
  }
}

void MapToMessage(lua_State* L, int idx, gp::Message& msg, const FD* f, int depth) {
  const gp::Descriptor* entry = f->message_type();
  const FD* keyField = entry->map_key();
  const FD* valueField = entry->map_value();
  lua_pushnil(L);
  while (lua_next(L, idx) != 0) {
    gp::Message* e = msg.GetReflection()->AddMessage(&msg, f);
    SetField(L, lua_gettop(L) - 1, *e, keyField, depth + 1);
    SetField(L, lua_gettop(L), *e, valueField, depth + 1);
    lua_pop(L, 1);
  }
}

void TableToMessage(lua_State* L, int idx, gp::Message& msg, int depth) {
  if (depth > kMaxDepth) throw std::runtime_error("pb: table nested too deeply");
  const gp::Descriptor* d = msg.GetDescriptor();
  for (int i = 0; i < d->field_count(); ++i) {
    const FD* f = d->field(i);
    lua_getfield(L, idx, f->name().c_str());
    const int v = lua_gettop(L);
    if (!lua_isnil(L, v)) {
      if (f->is_map()) {
        if (!lua_istable(L, v)) Bad(f, "table expected");
        MapToMessage(L, v, msg, f, depth);
      } else if (f->is_repeated()) {
        if (!lua_istable(L, v)) Bad(f, "array table expected");
        const int n = static_cast<int>(lua_objlen(L, v));
        for (int k = 1; k <= n; ++k) {
          lua_rawgeti(L, v, k);
          SetField(L, lua_gettop(L), msg, f, depth);
          lua_pop(L, 1);
        }
      } else {
        SetField(L, v, msg, f, depth);
      }
    }
    lua_pop(L, 1);
  }
}

void PushMessage(lua_State* L, const gp::Message& msg, int depth);

// Pushes one value: element `i` of a repeated field, or the singular value when i < 0.
void PushValue(lua_State* L, const gp::Message& msg, const FD* f, int i, int depth) {
  const gp::Reflection* r = msg.GetReflection();
  const bool rep = i >= 0;
  switch (f->cpp_type()) {
    case FD::CPPTYPE_INT32: lua_pushnumber(L, rep ? r->GetRepeatedInt32(msg, f, i) : r->GetInt32(msg, f)); break;
    case FD::CPPTYPE_UINT32: lua_pushnumber(L, rep ? r->GetRepeatedUInt32(msg, f, i) : r->GetUInt32(msg, f)); break;
    case FD::CPPTYPE_INT64:
      Stack<std::int64_t>::Push(L, rep ? r->GetRepeatedInt64(msg, f, i) : r->GetInt64(msg, f));
      break;
    case FD::CPPTYPE_UINT64:
      Stack<std::uint64_t>::Push(L, rep ? r->GetRepeatedUInt64(msg, f, i) : r->GetUInt64(msg, f));
      break;
    case FD::CPPTYPE_DOUBLE: lua_pushnumber(L, rep ? r->GetRepeatedDouble(msg, f, i) : r->GetDouble(msg, f)); break;
    case FD::CPPTYPE_FLOAT: lua_pushnumber(L, rep ? r->GetRepeatedFloat(msg, f, i) : r->GetFloat(msg, f)); break;
    case FD::CPPTYPE_BOOL: lua_pushboolean(L, rep ? r->GetRepeatedBool(msg, f, i) : r->GetBool(msg, f)); break;
    case FD::CPPTYPE_STRING: {
      const std::string s = rep ? r->GetRepeatedString(msg, f, i) : r->GetString(msg, f);
      lua_pushlstring(L, s.data(), s.size());
      break;
    }
    case FD::CPPTYPE_ENUM:
      lua_pushnumber(L, rep ? r->GetRepeatedEnumValue(msg, f, i) : r->GetEnumValue(msg, f));
      break;
    case FD::CPPTYPE_MESSAGE:
      PushMessage(L, rep ? r->GetRepeatedMessage(msg, f, i) : r->GetMessage(msg, f), depth + 1);
      break;
  }
}

void PushMessage(lua_State* L, const gp::Message& msg, int depth) {
  if (depth > kMaxDepth) throw std::runtime_error("pb: message nested too deeply");
  const gp::Descriptor* d = msg.GetDescriptor();
  const gp::Reflection* r = msg.GetReflection();
  lua_createtable(L, 0, d->field_count());
  for (int i = 0; i < d->field_count(); ++i) {
    const FD* f = d->field(i);
    if (f->is_map()) {
      lua_newtable(L);
      for (int k = 0; k < r->FieldSize(msg, f); ++k) {
        const gp::Message& e = r->GetRepeatedMessage(msg, f, k);
        PushValue(L, e, e.GetDescriptor()->map_key(), -1, depth + 1);
        PushValue(L, e, e.GetDescriptor()->map_value(), -1, depth + 1);
        lua_rawset(L, -3);
      }
    } else if (f->is_repeated()) {
      const int n = r->FieldSize(msg, f);
      lua_createtable(L, n, 0);
      for (int k = 0; k < n; ++k) {
        PushValue(L, msg, f, k, depth);
        lua_rawseti(L, -2, k + 1);
      }
    } else if (f->cpp_type() == FD::CPPTYPE_MESSAGE && !r->HasField(msg, f)) {
      continue;
    } else {
      PushValue(L, msg, f, -1, depth);
    }
    lua_setfield(L, -2, f->name().c_str());
  }
}

// Adds every file of the set, dependencies first, whatever order the set lists them in.
int Load(lua_State* L) {
  StackCheck check(L, 1);
  GatherLibraryLog gather("pb.load");
  size_t n = 0;
  const char* bytes = luaL_checklstring(L, 1, &n);
  gp::FileDescriptorSet set;
  if (!set.ParseFromArray(bytes, static_cast<int>(n))) {
    lua_pushboolean(L, 0);
    lua_pushliteral(L, "pb.load: not a serialized FileDescriptorSet");
    return check.Leave(2);
  }
  gp::DescriptorPool& pool = Store(L).pool;
  std::vector<bool> done(set.file_size(), false);
  int left = set.file_size();
  while (left > 0) {
    bool progress = false;
    for (int i = 0; i < set.file_size(); ++i) {
      if (done[i]) continue;
      bool ready = true;
      for (const std::string& dep : set.file(i).dependency()) ready = ready && pool.FindFileByName(dep);
      if (!ready) continue;
      if (!pool.BuildFile(set.file(i))) {
        lua_pushboolean(L, 0);
        lua_pushfstring(L, "pb.load: cannot add '%s'", set.file(i).name().c_str());
        return check.Leave(2);
      }
      done[i] = true;
      --left;
      progress = true;
    }
    if (!progress) {
      lua_pushboolean(L, 0);
      lua_pushliteral(L, "pb.load: a file depends on one that is not in the set");
      return check.Leave(2);
    }
  }
  lua_pushboolean(L, 1);
  return check.Return();
}

int Encode(lua_State* L) {
  StackCheck check(L, 1);
  return Guarded(L, [&] {
    GatherLibraryLog gather("pb.encode");
    const gp::Descriptor* d = FindType(L, luaL_checkstring(L, 1));
    luaL_checktype(L, 2, LUA_TTABLE);
    std::unique_ptr<gp::Message> msg(Store(L).factory.GetPrototype(d)->New());
    TableToMessage(L, 2, *msg, 0);
    std::string out;
    if (!msg->SerializeToString(&out)) throw std::runtime_error("pb.encode: cannot serialize");
    lua_pushlstring(L, out.data(), out.size());
    return check.Return();
  });
}

int Decode(lua_State* L) {
  StackCheck check(L, 1);
  return Guarded(L, [&] {
    GatherLibraryLog gather("pb.decode");
    const char* type = luaL_checkstring(L, 1);
    const gp::Descriptor* d = FindType(L, type);
    size_t n = 0;
    const char* bytes = luaL_checklstring(L, 2, &n);
    std::unique_ptr<gp::Message> msg(Store(L).factory.GetPrototype(d)->New());
    if (!msg->ParseFromArray(bytes, static_cast<int>(n)))
      throw std::runtime_error(std::string("pb.decode: invalid bytes for '") + type + "'");
    PushMessage(L, *msg, 0);
    return check.Return();
  });
}

int HasType(lua_State* L) {
  StackCheck check(L, 1);
  lua_pushboolean(L, Store(L).pool.FindMessageTypeByName(luaL_checkstring(L, 1)) != nullptr);
  return check.Return();
}

int StoreGc(lua_State* L) {
  StackCheck check(L, 0);
  static_cast<std::unique_ptr<PbStore>*>(lua_touserdata(L, 1))->~unique_ptr();
  return check.Return();
}

}  // namespace
}  // namespace script

extern "C" int luaopen_pb(lua_State* L) {
  using namespace script;
  static std::once_flag logHandlerOnce;
  std::call_once(logHandlerOnce, [] { google::protobuf::SetLogHandler(&OnLibraryLog); });
  void* mem = lua_newuserdata(L, sizeof(std::unique_ptr<PbStore>));
  new (mem) std::unique_ptr<PbStore>(std::make_unique<PbStore>());
  lua_newtable(L);
  lua_pushcfunction(L, &StoreGc);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_setfield(L, LUA_REGISTRYINDEX, kStoreKey);
  const luaL_Reg fns[] = {{"load", &Load}, {"encode", &Encode}, {"decode", &Decode}, {"type", &HasType}, {nullptr, nullptr}};
  lua_newtable(L);
  luaL_register(L, nullptr, fns);
  return 1;
}
