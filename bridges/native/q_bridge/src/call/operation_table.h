// The function table: every operation id with its name and how it is called.
// The table itself is generated from the interface description
// (interface/bridge.api); each operation on the wire has a decode step that
// reads its arguments and returns the task that runs it and builds its reply.
#pragma once

#include "call/reply.h"
#include "wire_deserializer.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace quillet {

// What a decode step hands on: runs the operation and gives its reply.
using CallTask = std::move_only_function<Reply()>;
using DecodeStep = CallTask (*)(WireDeserializer& in);

enum class CallMode {
  async,    // decoded on the caller's thread, run on a worker, answered on the port
  sync,     // run and answered on the caller's thread
};

struct Operation {
  std::int32_t id;
  std::string_view name;
  CallMode mode;
  DecodeStep decode;
};

// Ids 1 to N in order (generated).
std::span<const Operation> operation_table();

// The operation of an id, or null for an id outside the table.
const Operation* find_operation(std::int32_t id);

}  // namespace quillet
