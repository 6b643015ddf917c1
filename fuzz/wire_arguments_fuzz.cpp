// The readers of the document arguments and of a refusal sent back by the UI:
// whatever the bytes, each gives a value or the reader's first failure, and
// what they accept writes back into bytes that read to the same values. The
// first byte is the program: two bits per read choose the reader.
#include "records/all_records.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>
#include <vector>

namespace {

using namespace quillet;

using Value = std::variant<Refusal, Span, Kind, Scope, FindingAnswer>;

std::vector<Value> run(std::uint8_t program, WireDeserializer& in) {
  std::vector<Value> values;
  for (int step = 0; step < 4 && !in.failed(); ++step) {
    switch ((program >> (2 * step)) & 3) {
      case 0: values.emplace_back(decode_refusal(in)); break;
      case 1: values.emplace_back(decode_span(in)); break;
      case 2: values.emplace_back(decode_kind(in)); break;
      default:
        values.emplace_back(decode_scope(in));
        values.emplace_back(decode_finding_answer(in));
        break;
    }
  }
  return values;
}

void encode(const Value& value, WireSerializer& out) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Refusal>) encode_refusal(out, v);
        else if constexpr (std::is_same_v<T, Span>) encode_span(out, v);
        else if constexpr (std::is_same_v<T, Kind>) encode_kind(out, v);
        else if constexpr (std::is_same_v<T, Scope>) encode_scope(out, v);
        else encode_finding_answer(out, v);
      },
      value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::byte> message(reinterpret_cast<const std::byte*>(data + 1), size - 1);
  WireDeserializer in(message, message.size());
  const std::vector<Value> values = run(data[0], in);
  if (in.position() > message.size()) std::abort();
  if (!in.end()) return 0;

  WireSerializer out;
  for (const Value& value : values) encode(value, out);
  const auto bytes = out.bytes();
  WireDeserializer again(bytes, bytes.size());
  if (run(data[0], again) != values || !again.end()) std::abort();
  return 0;
}
