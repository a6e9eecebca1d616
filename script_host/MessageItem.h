#pragma once
// One queued message: its name and its argument array (absent when posted without one), or
// the coded form the array is built from at the drain.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script_host/AnyValue.h"

namespace hostcore {

// A message in its own types: a code and an optional byte payload from an owner, the shape the
// socket roads post. `owner` is whatever `expand` knows how to read (a socket road keeps the sender
// and the bytes of one read there, shared by every message cut from it); the payload is `size`
// bytes at `bytes`, absent unless `hasPayload`. `expand` builds the handler's argument array on
// the main thread.
struct CodedMessage {
  std::shared_ptr<const void> owner;
  int code = 0;
  bool hasPayload = false;
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  ObjectArray (*expand)(CodedMessage&&) = nullptr;
};

// A batch that makes its messages one by one as they leave the queue, on the main thread: a
// producer hands over a read as one object instead of a message per command.
class CodedSource {
 public:
  virtual ~CodedSource() = default;
  // The batch's next message, in order; called once per message. An empty `owner` in the
  // result means the source itself.
  virtual CodedMessage Next() = 0;
};

struct MessageItem {
  std::string msg;
  std::optional<ObjectArray> args;
  // A batch of coded messages under one name, taken one by one in order (args unused then): a
  // read's commands cost the queue one entry.
  std::vector<CodedMessage> coded;
  std::size_t next = 0;  // the batch's first message not yet taken
  // Or a source with `left` messages still to make (coded unused then).
  std::shared_ptr<CodedSource> source = nullptr;
  std::size_t left = 0;
};

}  // namespace hostcore
