// JSON written a piece at a time, byte for byte as nlohmann's compact dump
// writes the same value (UTF-8 as it is, a byte that is not UTF-8
// replaced): for a reply of a hundred thousand values, where building the
// value first cost more than the road that made it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace quillet::probe {

class JsonOut {
public:
  explicit JsonOut(std::ostream& out);
  ~JsonOut();
  JsonOut(const JsonOut&) = delete;
  JsonOut& operator=(const JsonOut&) = delete;

  // Punctuation and keys, as they are given.
  JsonOut& raw(std::string_view text);
  // A string value, quoted and escaped.
  JsonOut& string(std::string_view text);
  JsonOut& number(std::uint64_t value);
  // `"key":` then the value.
  JsonOut& key(std::string_view name) { return string(name).raw(":"); }

private:
  void spill();

  std::ostream& out_;
  std::string buffer_;  // before the serializer, which writes into it
  nlohmann::ordered_json scratch_ = "";
  nlohmann::detail::serializer<nlohmann::ordered_json> serializer_;
};

}  // namespace quillet::probe
