// The six languages of the interface texts, in the order the catalogue offers
// them.
#pragma once

#include <array>
#include <string_view>

namespace quillet::l10n {

inline constexpr std::array<std::u16string_view, 6> catalogueLanguages{u"ar", u"de", u"en",
                                                                       u"es", u"fr", u"sv"};

}  // namespace quillet::l10n
