// The records that arrive as call arguments come from another program. The
// first byte chooses which one is read from the rest; whatever the bytes, the
// decoder gives a value or its first failure, and a value it accepts encodes
// back into bytes that read as the same value.
#include "records/all_records.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

using namespace quillet;

// Reads one value, writes it again, and reads that once more.
template <class Decode, class Encode>
void round_trip(std::span<const std::byte> message, Decode decode, Encode encode) {
  WireDeserializer in(message, message.size());
  const auto value = decode(in);
  if (in.position() > message.size()) std::abort();
  if (!in.end()) return;
  WireSerializer out;
  encode(out, value);
  WireDeserializer again(out.bytes(), out.bytes().size());
  if (!(decode(again) == value) || !again.end()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::byte> message(reinterpret_cast<const std::byte*>(data + 1), size - 1);
  switch (data[0] % 8) {
    case 0: round_trip(message, decode_settings, encode_settings); break;
    case 1: round_trip(message, decode_payload_handle, encode_payload_handle); break;
    case 2: round_trip(message, decode_provider_id, encode_provider_id); break;
    case 3: round_trip(message, decode_turn_via, encode_turn_via); break;
    case 4: round_trip(message, decode_turn_document, encode_turn_document); break;
    case 5: round_trip(message, decode_entity_kind, encode_entity_kind); break;
    case 6: round_trip(message, decode_policy, encode_policy); break;
    default: round_trip(message, decode_user_name_kind, encode_user_name_kind); break;
  }
  return 0;
}
