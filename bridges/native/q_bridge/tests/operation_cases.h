// Every asynchronous operation with its arguments in wire order, written out
// by hand from the protocol's tables (not from the interface description, so
// that a wrong line there shows), and the messages the tests build from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quillet {

struct OperationCase {
  std::int32_t id;
  std::string_view name;
  // The arguments' wire types, space-separated: u32, bool, String (also a
  // passphrase or a provider id), bytes, list, opt (an absent optional),
  // opt:Scope (an optional Scope), an enum by name, Span, Handle
  // (PayloadHandle), Settings, Subject (ReportSubject), TurnVia,
  // TurnDocument, and dir (a directory the test names).
  std::string_view arguments;
};

// Every operation of bridge_call_async, by id.
std::span<const OperationCase> operation_cases();
const OperationCase& operation_case(std::string_view name);

// An enum argument: where it starts in the smallest message, which enum, and
// its number of values (the first index out of range).
struct EnumArgument {
  std::size_t offset;
  std::string_view name;
  std::int32_t values;
};
std::vector<EnumArgument> enum_arguments(const OperationCase& c);

// The smallest well-formed message: zeros, empty texts and lists, absent
// optionals, the first value of each enum and variant; `dir` is written as
// `directory`. With `out_of_range`, that enum argument (an index into
// enum_arguments) carries its first index out of range instead, an
// optional one made present.
std::vector<std::byte> smallest_message(const OperationCase& c, std::string_view directory,
                                        std::optional<std::size_t> out_of_range = std::nullopt);

}  // namespace quillet
