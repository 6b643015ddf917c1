#include "json_out.h"

#include <algorithm>
#include <charconv>

namespace quillet::probe {

JsonOut::JsonOut(std::ostream& out)
    : out_(out),
      serializer_(nlohmann::detail::output_adapter<char, std::string>(buffer_), ' ',
                  nlohmann::json::error_handler_t::replace) {}

JsonOut::~JsonOut() { out_ << buffer_; }

JsonOut& JsonOut::raw(std::string_view text) {
  buffer_.append(text);
  spill();
  return *this;
}

namespace {

// Printable ASCII, the quote and the backslash left out: the serializer
// writes it as it stands. Most values (tokens, addresses, numbers) are, and
// skip the serializer's decoding of each byte.
bool standsAsItIs(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b < 0x7F && b != '"' && b != '\\';
  });
}

}  // namespace

JsonOut& JsonOut::string(std::string_view text) {
  if (standsAsItIs(text)) {
    buffer_ += '"';
    buffer_.append(text);
    buffer_ += '"';
    spill();
    return *this;
  }
  // The one string value is reused, so a value costs no allocation.
  scratch_.get_ref<std::string&>().assign(text);
  serializer_.dump(scratch_, false, false, 0);
  spill();
  return *this;
}

JsonOut& JsonOut::number(std::uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  buffer_.append(digits, end);
  return *this;
}

void JsonOut::spill() {
  if (buffer_.size() < (std::size_t{1} << 16)) return;
  out_ << buffer_;
  buffer_.clear();
}

}  // namespace quillet::probe
