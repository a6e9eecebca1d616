// HostCore.Tebrix_ByteBuffer: New (no value, or one byte string for reading) and every write,
// read, ToBytes, Flush and Close. Misuse and reads past the end raise script errors.

#include "net/ByteBuffer.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "startup/BindingHelpers.h"

namespace hostcore {
namespace {

using Bytes = std::vector<std::uint8_t>;

int New(lua_State* L) {
  script::StackCheck check(L, 1);
  const int top = lua_gettop(L);
  if (top > 1 || (top == 1 && !script::Stack<Bytes>::Is(L, 1)))
    return InvalidArguments<ByteBuffer>(L, "ctor method", "New");
  std::shared_ptr<ByteBuffer> made;
  if (top == 0) made = std::make_shared<ByteBuffer>();
  else made = std::make_shared<ByteBuffer>(script::Stack<Bytes>::Get(L, 1));
  return script::Guarded(L, [&] {
    script::Push(L, made);
    return check.Return();
  });
}

void WriteString(ByteBuffer* self, const std::string& text) { self->WriteString(text); }
void WriteBytes(ByteBuffer* self, const Bytes& bytes) { self->WriteBytes(bytes); }

}  // namespace

void Tebrix_HostCore_Tebrix_ByteBufferWrap::Register(script::Binder& b) {
  b.BeginClass<ByteBuffer>("Tebrix_ByteBuffer")
      .RawStatic("New", &New)
      .Method("WriteByte", &ByteBuffer::WriteByte)
      .Method("WriteShort", &ByteBuffer::WriteShort)
      .Method("WriteInt", &ByteBuffer::WriteInt)
      .Method("WriteLong", &ByteBuffer::WriteLong)
      .Method("WriteFloat", &ByteBuffer::WriteFloat)
      .Method("WriteDouble", &ByteBuffer::WriteDouble)
      .Method("WriteString", &WriteString)
      .Method("WriteBytes", &WriteBytes)
      .Method("WriteBuffer", &ByteBuffer::WriteBuffer)
      .Method("ReadByte", &ByteBuffer::ReadByte)
      .Method("ReadShort", &ByteBuffer::ReadShort)
      .Method("ReadInt", &ByteBuffer::ReadInt)
      .Method("ReadLong", &ByteBuffer::ReadLong)
      .Method("ReadFloat", &ByteBuffer::ReadFloat)
      .Method("ReadDouble", &ByteBuffer::ReadDouble)
      .Method("ReadString", &ByteBuffer::ReadString)
      .Method("ReadBytes", &ByteBuffer::ReadBytes)
      .Method("ReadBuffer", &ByteBuffer::ReadBuffer)
      .Method("ToBytes", &ByteBuffer::ToBytes)
      .Method("Flush", &ByteBuffer::Flush)
      .Method("Close", &ByteBuffer::Close);
}

}  // namespace hostcore
