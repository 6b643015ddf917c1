/*
 * Checks that a word counts as a known user name when it equals a whole stored name, ignoring
 * ASCII case, and when that name holds everywhere or belongs to the profile asked for.
 */
#include "ops/taught/known_user_name.h"

#include "support/unlocked_vault.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(KnownUserName, MatchesNamesOfTheProfileIgnoringAsciiCase) {
  testing::UnlockedVault v;
  v.set([](VaultModel& m) {
    m.user_names.push_back(UserName{.number = 1, .family = false, .scope = std::nullopt, .name = "Zelenka"});
    m.user_names.push_back(UserName{.number = 2, .family = true, .scope = "work", .name = "\xC3\x96sterberg"});
  });
  struct Case {
    const char* name;
    std::optional<std::string> profile;
    std::string word;
    bool expected;
  };
  const Case cases[] = {
      {"everywhere name, other case", std::nullopt, "ZELENKA", true},
      {"profile name outside its profile", std::nullopt, "\xC3\x96sterberg", false},
      {"profile name, other ASCII case", "work", "\xC3\x96STERBERG", true},
      {"only ASCII letters fold", "work", "\xC3\xB6sterberg", false},
      {"profile name exact in its profile", "work", "\xC3\x96sterberg", true},
      {"unknown word", "work", "Berg", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_known_user_name(v.vault, c.profile, c.word), c.expected);
  }
  // Without an open vault the answer is plain false, not an error.
  v.vault.lock_vault();
  EXPECT_FALSE(is_known_user_name(v.vault, std::nullopt, "Zelenka"));
}

}  // namespace
}  // namespace quillet
