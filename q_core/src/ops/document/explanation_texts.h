// Every fixed sentence of the why sheet, in one table. "{}" marks where a
// number, a name or a date goes.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quillet {

enum class ExplanationText : std::size_t {
  TaughtRule,
  ByHand,
  KeptWord,
  Shape,
  ShapeAgreed,
  FoundAgreed,
  VaultValue,
  RulesAgree,
  SelectedYourself,
  KeptSince,
  MissedByLastScan,
  OnePlace,
  Session,
  Profile,
  Everywhere,
  PrivacyRule,
  NamedPrivacyRule,
  TaughtToProtect,
  AgreedAsWell,
  EmptySelection,
  NothingProtected,
  Count,
};

inline constexpr std::array<std::string_view, static_cast<std::size_t>(ExplanationText::Count)>
    kExplanationTexts = {
        "You taught Quillet this rule",
        "You protected this by hand",
        "You protected this word before, and Quillet kept it",
        "A shape that needs no language",
        "A shape that needs no language, and you agreed",
        "{} found it, and you agreed",
        "You taught Quillet this value",
        "{} rules agree",
        "You selected these words yourself",
        "Kept in your vault since {}",
        "What found this no longer claims it \u2014 the value was forgotten, or the pack changed. "
        "It stays protected here so that taking it back does not expose it. "
        "\u00ABRemove protection\u00BB is the way to take it back.",
        "This one place",
        "This session",
        "This profile",
        "Everywhere",
        "A privacy rule",
        "A {} privacy rule",
        "You taught Quillet to protect what follows \u00AB\u2068{}\u2069\u00BB",
        "{} agreed as well",
        "empty or reversed selection ({}..{})",
        "nothing is protected there",
};

constexpr std::string_view explanation_text(ExplanationText which) {
  return kExplanationTexts[static_cast<std::size_t>(which)];
}

// The sentence with each "{}" replaced by the next of `parts`; marks left
// over stay as they are.
std::string explanation_text(ExplanationText which, std::initializer_list<std::string_view> parts);

}  // namespace quillet
