/*
 * Builds chat messages as JSON, serializes a finished body into a secret text and reads token
 * counts from a reply. Serialization measures the strings, reserves room, writes through a scratch
 * buffer that is wiped on scope exit, and only then overwrites the body's own strings. Reading a
 * count answers 0 or a capped number, not an error.
 */
#include "providers/provider_json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <new>

namespace quillet {
namespace {

using Serializer = nlohmann::detail::serializer<nlohmann::json>;
using WipingChars = std::vector<char, WipingAllocator<char>>;

constexpr std::uint32_t kMaxCount = std::numeric_limits<std::uint32_t>::max();

// Covers the whole capacity, since bytes past the current length may remain from a longer text.
// Object keys are left as they are, so no secret belongs in a key.
void wipe_texts(nlohmann::json& value) {
  if (value.is_string()) {
    auto& text = value.get_ref<std::string&>();
    wipe_memory(text.data(), text.capacity());
  }
  if (value.is_structured())
    for (auto& item : value) wipe_texts(item);
}

// nlohmann's serializer escapes strings through a buffer of its own; it lives
// here so that it can be wiped once the serializer is gone.
class WipedSerializer {
public:
  explicit WipedSerializer(WipingChars& out)
      : serializer_(new(storage_) Serializer(nlohmann::detail::output_adapter<char>(out), ' ',
                                             nlohmann::json::error_handler_t::replace)) {}
  WipedSerializer(const WipedSerializer&) = delete;
  WipedSerializer& operator=(const WipedSerializer&) = delete;
  // The serializer is destroyed first, because wiping it while alive would corrupt members it
  // still has to release.
  ~WipedSerializer() {
    serializer_->~Serializer();
    wipe_memory(storage_, sizeof storage_);
  }
  void dump(const nlohmann::json& value) { serializer_->dump(value, false, false, 0); }

private:
  alignas(Serializer) std::byte storage_[sizeof(Serializer)];
  Serializer* serializer_;
};

// Counts string values only, not keys or numbers; 8000 bytes of text make compact_json reserve
// 8000 + 1000 + 256 = 9256.
std::size_t text_bytes(const nlohmann::json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>().size();
  std::size_t sum = 0;
  if (value.is_structured())
    for (const auto& item : value) sum += text_bytes(item);
  return sum;
}

}  // namespace

nlohmann::json text_message(std::string_view role, std::string_view content) {
  nlohmann::json message = nlohmann::json::object();
  message["content"] = content;
  message["role"] = role;
  return message;
}

SecretText compact_json(nlohmann::json& body) {
  WipingChars out;
  // Room for the texts and their punctuation, so the output seldom grows.
  out.reserve(text_bytes(body) + text_bytes(body) / 8 + 256);
  {
    WipedSerializer serializer(out);
    serializer.dump(body);
  }
  wipe_texts(body);
  return SecretText(std::string_view(out.data(), out.size()));
}

std::uint32_t usage_count(const nlohmann::json& reply, std::string_view key) {
  if (!reply.is_object()) return 0;
  const auto usage = reply.find("usage");
  if (usage == reply.end() || !usage->is_object()) return 0;
  const auto count = usage->find(key);
  if (count == usage->end()) return 0;
  // Goes before the signed test, which also accepts unsigned values: there a count above the
  // signed 64-bit range would turn negative and give 0.
  if (count->is_number_unsigned())
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(count->get<std::uint64_t>(), kMaxCount));
  if (count->is_number_integer()) {
    const auto signed_count = count->get<std::int64_t>();
    return signed_count < 0 ? 0 : static_cast<std::uint32_t>(std::min<std::int64_t>(signed_count, kMaxCount));
  }
  // A whole number too large for the reader's integers arrives as a double.
  if (count->is_number_float()) {
    const double value = count->get<double>();
    // The negated comparison also turns away NaN. 12.0 gives 12, 12.5 gives 0, and 1e20 is capped
    // before the cast, which would be undefined for it.
    if (!(value >= 0) || std::trunc(value) != value) return 0;
    return value >= double(kMaxCount) ? kMaxCount : static_cast<std::uint32_t>(value);
  }
  return 0;
}

}  // namespace quillet
