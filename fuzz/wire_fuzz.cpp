// Call messages come from another program. Whatever the bytes, the wire
// decoder gives values or its first failure and never reads outside the
// buffer; and what it accepts encodes back into bytes that decode to the same
// values. The first byte of the input chooses the spare capacity and the
// length of a program of reads; the program's bytes follow, then the message.
#include "wire_deserializer.h"
#include "wire_serializer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t program_length = std::min<std::size_t>(data[0] & 0x0F, size - 1);
  const std::span<const std::uint8_t> program(data + 1, program_length);
  const auto* message = reinterpret_cast<const std::byte*>(data + 1 + program_length);
  const std::size_t capacity = size - 1 - program_length;
  // 15 claims one byte more than the buffer holds; the others leave spare room.
  const std::size_t spare = data[0] >> 4;
  const std::size_t used = spare == 15 ? capacity + 1 : capacity - std::min(spare, capacity);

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
