// What the keys file declares about each message: its area of the UI, its
// arguments and the exceptions to "every argument once, in English order".
// The table itself is generated from app/l10n/keys.txt at build time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quillet::l10n {

enum class PluralForm : std::uint8_t { one, two, few, other };
inline constexpr int pluralFormCount = 4;

std::string_view pluralFormName(PluralForm form);
std::optional<PluralForm> pluralFormNamed(std::string_view name);

// A set of plural forms, one bit per form.
struct PluralForms {
  std::uint8_t bits = 0;

  bool has(PluralForm form) const { return bits & (1u << static_cast<int>(form)); }
  void add(PluralForm form) { bits |= static_cast<std::uint8_t>(1u << static_cast<int>(form)); }
  bool operator==(const PluralForms&) const = default;
};

struct MessageArea {
  std::string_view name;
  bool ordered;  // every language keeps the English order of the arguments
};

enum class ArgumentKind : char { text = 't', integer = 'i', count = 'c' };

struct MessageKey {
  std::string_view name;
  int area;                      // index into messageAreas()
  std::string_view arguments;    // one ArgumentKind letter per argument, in call order
  std::uint8_t unplaced;         // bit n: argument n+1 stands in no text
  std::uint8_t twice;            // bit n: argument n+1 stands twice in every text
  std::uint8_t countLeftOutOf;   // bit per PluralForm: forms that write the count out
  std::string_view reorderedIn;  // languages that may reorder the arguments, "de,sv"
  std::string_view twin;         // the key whose text this label repeats, or empty
  bool promise;                  // a first-run promise: every translation differs from English
  bool address;                  // the text holds the support address once

  int argumentCount() const { return static_cast<int>(arguments.size()); }
  ArgumentKind argument(int index) const { return static_cast<ArgumentKind>(arguments[index]); }
  // The 0-based position of the plural count, or -1 for a message without one.
  int countArgument() const;
  bool isPlural() const { return countArgument() >= 0; }
  // How often argument `index` (0-based) stands in the text of `form`.
  int expectedUses(int index, std::optional<PluralForm> form) const;
  bool reordersIn(std::string_view language) const;
};

std::span<const MessageArea> messageAreas();
std::span<const MessageKey> messageKeys();
std::optional<int> messageKeyIndex(std::string_view name);
std::optional<int> messageAreaIndex(std::string_view name);

// Generated: key indices in the byte order of their names.
std::span<const std::uint16_t> messageKeysByName();

}  // namespace quillet::l10n
