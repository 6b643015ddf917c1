/*
 * Runs find_name_candidates over short texts and compares each word it offers and the reason
 * given. An unknown word is offered when it stands before a comma and a known given name, or right
 * after a known given name. Which names are known comes from a two-row bank in a copy of the
 * German pack and from the caller's test for user names.
 */
#include "scanner/name_candidates.h"

#include "scanner/packs/de/german_pack.h"
#include "scanner/packs/fr/french_pack.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

// The German pack's lists with a bank of its own: Anna is a given name,
// Berg a family name, Okonkwo and Zelenka unknown.
const LanguagePack& test_pack() {
  static const LanguagePack pack = [] {
    LanguagePack p = german_pack();
    // Its own locale keeps this bank apart from the real German one, as name_library parses a bank
    // once per locale.
    p.locale = "test-name-candidates";
    p.name_bank = "name,type\nAnna,given\nBerg,family\n";
    return p;
  }();
  return pack;
}

struct Found {
  std::string word;
  std::string reason;
  bool operator==(const Found&) const = default;
};

std::vector<Found> candidates(const std::string& text, const LanguagePack& pack, UserNameTest known = {}) {
  // Without a test from the caller, no word counts as a user name.
  if (!known) known = [](std::string_view) { return false; };
  std::vector<Found> out;
  for (const auto& p : find_name_candidates(text, pack, known)) {
    EXPECT_TRUE(p.as_family_name);
    out.push_back({text.substr(p.start, p.end - p.start), p.reason});
  }
  return out;
}

TEST(NameCandidates, EdgeCases) {
  const std::string before = "surname-before-a-known-given-name";
  const std::string after = "unknown-name-after-a-known-given-name";
  struct Case {
    const char* name;
    std::string text;
    std::vector<Found> found;
  };
  // A line feed parts the two names but a form feed does not, and Berg after Anna is not offered
  // since the bank already has it.
  const Case cases[] = {
      {"surname, comma, given name", "Okonkwo, Anna", {{"Okonkwo", before}}},
      {"unknown name after a given name", "Anna Zelenka.", {{"Zelenka", after}}},
      {"next word in brackets", "Anna (Zelenka)", {}},
      {"across a line break", "Anna\nZelenka", {}},
      {"across a page break without a line feed", "Anna\fZelenka", {{"Zelenka", after}}},
      {"company form", "Anna GmbH", {}},
      {"family name already in the bank", "Anna Berg", {}},
      {"label after the given name", "Anna Zelenka:", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(candidates(c.text, test_pack()), c.found);
  }
}

TEST(NameCandidates, UserNamesAreNoCandidates) {
  // Lower-cases the word itself, so "Zelenka" in the text matches.
  const UserNameTest knows_zelenka = [](std::string_view w) { return to_lower_full(w) == "zelenka"; };
  EXPECT_TRUE(candidates("Anna Zelenka", test_pack(), knows_zelenka).empty());
  EXPECT_TRUE(candidates("Zelenka, Anna", test_pack(), knows_zelenka).empty());
}

TEST(NameCandidates, PackWithoutBankGivesNothing) {
  EXPECT_TRUE(candidates("Okonkwo, Anna et Anna Zelenka", french_pack()).empty());
}

}  // namespace
}  // namespace quillet
