// Call messages come from another program. Whatever the bytes, the wire
// decoder gives values or its first failure and never reads outside the
// buffer; and what it accepts encodes back into bytes that decode to the same
// values. And whatever the id and the bytes, the dispatch answers the call
// exactly once and nothing crashes or leaks.
//
// The first byte of the input is the operation id (as a signed byte, so ids
// below 1 and above 126 come too). The next chooses the spare capacity and
// the length of a program of reads; the program's bytes follow, then the
// message, which both the program and the call read.
#include "call/bridge_handler.h"
#include "call/defect_stacks.h"
#include "call/dispatch.h"
#include "call/operation_table.h"
#include "q_bridge.h"
#include "wire_deserializer.h"
#include "wire_serializer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

using namespace quillet;

using Value = std::variant<bool, std::uint8_t, std::int32_t, std::uint32_t, std::uint64_t,
                           std::string, std::vector<std::byte>, std::vector<std::string>,
                           std::optional<std::uint32_t>, std::vector<std::uint32_t>>;

constexpr int kReads = 12;

std::vector<Value> run(std::span<const std::uint8_t> program, WireDeserializer& in) {
  std::vector<Value> values;
  for (std::uint8_t step : program) {
    switch (step % kReads) {
      case 0: values.emplace_back(in.read_bool()); break;
      case 1: values.emplace_back(in.read_byte()); break;
      case 2: values.emplace_back(in.read_i32()); break;
      case 3: values.emplace_back(in.read_u32()); break;
      case 4: values.emplace_back(in.read_u64()); break;
      case 5: values.emplace_back(in.read_string()); break;
      case 6: values.emplace_back(in.read_bytes()); break;
      case 7: values.emplace_back(in.read_list(4, [&] { return in.read_string(); })); break;
      case 8: values.emplace_back(in.read_optional([&] { return in.read_u32(); })); break;
      case 9: values.emplace_back(in.read_enum("Kind", 19)); break;
      case 10: {
        // A sealed type: tag 2 carries two Strings, the others nothing.
        const std::int32_t tag = in.read_tag("TurnVia", 3);
        values.emplace_back(tag);
        if (tag == 2) {
          values.emplace_back(in.read_string());
          values.emplace_back(in.read_string());
        }
        break;
      }
      default: values.emplace_back(in.read_list(4, [&] { return in.read_u32(); })); break;
    }
  }
  return values;
}

void encode(const Value& value, WireSerializer& out) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) out.put_bool(v);
        else if constexpr (std::is_same_v<T, std::uint8_t>) out.put_byte(v);
        else if constexpr (std::is_same_v<T, std::int32_t>) out.put_i32(v);
        else if constexpr (std::is_same_v<T, std::uint32_t>) out.put_u32(v);
        else if constexpr (std::is_same_v<T, std::uint64_t>) out.put_u64(v);
        else if constexpr (std::is_same_v<T, std::string>) out.put_string(v);
        else if constexpr (std::is_same_v<T, std::vector<std::byte>>) out.put_bytes(v);
        else if constexpr (std::is_same_v<T, std::vector<std::string>>)
          out.put_list(v, [&](const std::string& s) { out.put_string(s); });
        else if constexpr (std::is_same_v<T, std::optional<std::uint32_t>>)
          out.put_optional(v, [&](std::uint32_t n) { out.put_u32(n); });
        else out.put_list(v, [&](std::uint32_t n) { out.put_u32(n); });
      },
      value);
}

// Operations that may touch files or reach the network only decode here, so
// that random text never becomes a path, an address or a vault. With
// set_data_dir among them no data directory is ever set, so the others find
// no directory to write to.
constexpr std::string_view kDecodeOnly[] = {
    "set_data_dir",       "vault_create_with_passphrase", "vault_unlock_with_passphrase",
    "vault_change_passphrase", "import_document",         "import_user_names",
    "read_a_document_that_came_back", "save_settings",    "connect_provider",
    "configure_provider", "test_provider",                "ask_model",
    "send",
};

bool decode_only(const Operation& operation) {
  return std::find(std::begin(kDecodeOnly), std::end(kDecodeOnly), operation.name) !=
         std::end(kDecodeOnly);
}

// Every reply that reached the runtime, by port.
std::mutex replies_mutex;
std::condition_variable reply_arrived;
std::map<q_bridge_port, int> replies;
std::size_t posted = 0;

bool count_reply(q_bridge_port port, q_bridge_message* message) {
  {
    std::lock_guard lock(replies_mutex);
    ++replies[port];
    ++posted;
  }
  reply_arrived.notify_all();
  message->finalizer(message->peer);
  return true;
}

void start_once() {
  static const bool started = [] {
    // Recording a stack at every malformed message would only slow the runs.
    setenv(kStackCaptureVariable, "0", 1);
    for (std::string_view name : kDecodeOnly) {
      const auto table = operation_table();
      if (std::none_of(table.begin(), table.end(), [&](const Operation& o) { return o.name == name; }))
        std::abort();  // the list names an operation that does not exist
    }
    bridge_store_post_object(&count_reply);
    return true;
  }();
  (void)started;
}

// One call through the dispatch: exactly one reply to its port, or, for an
// operation that only decodes here, its decode step and nothing more.
void call(std::int32_t id, std::span<const std::byte> message, std::size_t used) {
  static q_bridge_port last_port = 0;
  static std::size_t calls = 0;
  auto* buffer = message.empty() ? nullptr : static_cast<std::uint8_t*>(std::malloc(message.size()));
  if (buffer != nullptr) std::memcpy(buffer, message.data(), message.size());
  CallMessage owned(buffer, static_cast<std::int32_t>(message.size()), static_cast<std::int32_t>(used));
  const Operation* operation = find_operation(id);
  if (operation != nullptr && operation->mode == CallMode::async && decode_only(*operation)) {
    (void)decode_call(*operation, std::move(owned));
    return;
  }
  const q_bridge_port port = ++last_port;
  ++calls;
  dispatch_call(id, port, std::move(owned));
  std::unique_lock lock(replies_mutex);
  if (!reply_arrived.wait_for(lock, std::chrono::minutes(1), [&] { return replies.contains(port); }))
    std::abort();  // no reply
  if (replies[port] != 1 || posted != calls) std::abort();  // a reply too many
  replies.erase(port);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* raw, std::size_t raw_size) {
  if (raw_size < 2) return 0;
  start_once();
  const auto id = static_cast<std::int32_t>(static_cast<std::int8_t>(raw[0]));
  const std::uint8_t* data = raw + 1;
  const std::size_t size = raw_size - 1;
  const std::size_t program_length = std::min<std::size_t>(data[0] & 0x0F, size - 1);
  const std::span<const std::uint8_t> program(data + 1, program_length);
  const auto* message = reinterpret_cast<const std::byte*>(data + 1 + program_length);
  const std::size_t capacity = size - 1 - program_length;
  // 15 claims one byte more than the buffer holds; the others leave spare room.
  const std::size_t spare = data[0] >> 4;
  const std::size_t used = spare == 15 ? capacity + 1 : capacity - std::min(spare, capacity);
  call(id, {message, capacity}, used);

  WireDeserializer in({message, capacity}, used);
  const std::vector<Value> values = run(program, in);
  if (in.position() > capacity) std::abort();
  if (!in.end()) return 0;
  if (in.position() != used) std::abort();

  WireSerializer out;
  for (const Value& value : values) encode(value, out);
  const auto bytes = out.bytes();
  WireDeserializer again(bytes, bytes.size());
  if (run(program, again) != values || !again.end()) std::abort();
  return 0;
}
