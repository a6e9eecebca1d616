// HostCore.ByteBuffer's reads on arbitrary payload bytes, in an order the input chooses: every
// read answers a value or a clear error, never reads outside the bytes, and no count in the
// bytes reserves more memory than the bytes hold.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "net/ByteBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte says how many of the next bytes are operations; the rest is the payload.
  const std::size_t ops = std::min<std::size_t>(data[0] % 32, size - 1);
  hostcore::ByteBuffer reader(std::vector<std::uint8_t>(data + 1 + ops, data + size));
  const std::size_t total = reader.Remaining();
  for (std::size_t i = 0; i < ops; ++i) {
    const std::size_t before = reader.Remaining();
    try {
      switch (data[1 + i] % 10) {
        case 0: reader.ReadByte(); break;
        case 1: reader.ReadShort(); break;
        case 2: reader.ReadInt(); break;
        case 3: reader.ReadLong(); break;
        case 4: reader.ReadFloat(); break;
        case 5: reader.ReadDouble(); break;
        case 6: reader.ReadString(); break;
        case 7:
          if (reader.ReadBytes().size() > before) std::abort();
          break;
        case 8:
          if (reader.ReadBuffer().data.size() > before) std::abort();
          break;
        default: reader.Close(); break;
      }
    } catch (const std::runtime_error&) {
      // a refused read: clear error, the position stays inside the bytes
    }
    if (!reader.Closed() && reader.Remaining() > total) std::abort();
  }
  return 0;
}
