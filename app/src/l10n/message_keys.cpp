/*
 * Looks up keys, areas and plural forms by name, and works out from a key's bit masks and strings
 * how its arguments are to stand in a text. Names that are not found give an empty optional.
 */
#include "message_keys.h"

#include <algorithm>
#include <array>

namespace quillet::l10n {

namespace {
// Must follow the order of PluralForm, because the enum value serves as the index in both
// directions.
constexpr std::array<std::string_view, pluralFormCount> formNames{"one", "two", "few", "other"};
}

std::string_view pluralFormName(PluralForm form) { return formNames[static_cast<int>(form)]; }

std::optional<PluralForm> pluralFormNamed(std::string_view name) {
  for (int i = 0; i < pluralFormCount; ++i) {
    if (formNames[i] == name) return static_cast<PluralForm>(i);
  }
  return std::nullopt;
}

int MessageKey::countArgument() const {
  auto at = arguments.find(static_cast<char>(ArgumentKind::count));
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The order of the tests matters: unplaced wins over twice, and so does a form that writes the
// count out. With countLeftOutOf 0b0011, the count is expected 0 times in one and two, but
// normally once in few and other.
int MessageKey::expectedUses(int index, std::optional<PluralForm> form) const {
  if (unplaced & (1u << index)) return 0;
  if (form && index == countArgument() && (countLeftOutOf & (1u << static_cast<int>(*form)))) {
    return 0;
  }
  return (twice & (1u << index)) ? 2 : 1;
}

bool MessageKey::reordersIn(std::string_view language) const {
  std::string_view rest = reorderedIn;
  while (!rest.empty()) {
    auto comma = rest.find(',');
    if (rest.substr(0, comma) == language) return true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}

std::optional<int> messageKeyIndex(std::string_view name) {
  auto order = messageKeysByName();
  auto keys = messageKeys();
  // The search needs the indices sorted by name. It stops at the first name not less than the
  // wanted one, hence the equality test below.
  auto at = std::lower_bound(order.begin(), order.end(), name,
                             [&](std::uint16_t i, std::string_view n) { return keys[i].name < n; });
  if (at == order.end() || keys[*at].name != name) return std::nullopt;
  return *at;
}

std::optional<int> messageAreaIndex(std::string_view name) {
  auto areas = messageAreas();
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (areas[i].name == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace quillet::l10n
