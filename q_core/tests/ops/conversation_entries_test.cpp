/*
 * Checks the operations on the vault's conversation entries and on the words and exemptions
 * remembered beside them. Each test starts from its own unlocked vault, calls an operation and
 * compares the returned value, the model in memory and, in several tests, the bytes of the vault
 * file. Calls that change nothing are expected to leave the file untouched, and a call on a locked
 * vault either reports VaultLocked or gives an empty answer, depending on the operation.
 */
#include "ops/conversation_entries.h"

#include "support/unlocked_vault.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

using namespace std::chrono_literals;

const std::string kToken = "__Q_AB12_PERSON_1111__";

// The entry gets number 1 and kToken whatever the arguments, so it suits a model with a single
// exemption; a test that passes kToken again names the token this entry already holds.
Exemption remembered(std::string text, Kind kind, std::vector<ExemptionReach> reaches = {}) {
  Exemption e;
  e.number = 1;
  e.kind = kind;
  e.text = std::move(text);
  e.tokens = {kToken};
  e.reaches = std::move(reaches);
  return e;
}

TEST(ConversationEntries, ForgettingAnUnknownConversationWritesNothing) {
  testing::UnlockedVault u;
  const std::string before = u.vault_file();
  auto forgotten = forget_session_entry(u.vault, 9);
  EXPECT_EQ(forgotten.error(), payload_refused("there is no session 9"));
  EXPECT_EQ(u.vault_file(), before);
  EXPECT_EQ(rename_session_entry(u.vault, 9, "x").error(), payload_refused("there is no session 9"));
  EXPECT_EQ(set_session_pack(u.vault, 9, "de").error(), payload_refused("there is no session 9"));
}

TEST(ConversationEntries, EntriesAreBegunRenamedAndForgotten) {
  testing::UnlockedVault u;
  auto first = begin_session_entry(u.vault, "Vertrag", std::nullopt, std::string("de"));
  auto second = begin_session_entry(u.vault, "Brief", std::nullopt, std::nullopt);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*second, *first + 1);
  ASSERT_TRUE(rename_session_entry(u.vault, *first, "Vertrag 2024").has_value());
  ASSERT_TRUE(set_session_pack(u.vault, *second, "sv").has_value());
  const auto& sessions = u.vault.model()->sessions;
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_EQ(sessions[0].name, "Vertrag 2024");
  EXPECT_EQ(sessions[0].created, u.clock.unix_now());
  EXPECT_EQ(sessions[1].pack, "sv");
  EXPECT_NE(sessions[0].key, sessions[1].key);
  EXPECT_EQ(forget_session_entry(u.vault, *first), "Vertrag 2024");
  ASSERT_EQ(u.vault.model()->sessions.size(), 1u);
  EXPECT_EQ(u.vault.model()->sessions[0].number, *second);

  // What was written is what an unlock reads back.
  const VaultModel kept = *u.vault.model();
  u.vault.lock_vault();
  ASSERT_TRUE(u.vault.unlock_vault(SecretText("passphrase")).has_value());
  EXPECT_EQ(*u.vault.model(), kept);
}

TEST(ConversationEntries, LockedVaultBeginsNoEntryAndKeepsItsCounter) {
  testing::UnlockedVault u;
  const std::uint32_t next = u.vault.model()->next_session_number;
  u.vault.lock_vault();
  EXPECT_EQ(begin_session_entry(u.vault, "x", std::nullopt, std::nullopt).error(),
            ApiError(api_error::VaultLocked{}));
  ASSERT_TRUE(u.vault.unlock_vault(SecretText("passphrase")).has_value());
  // The counter is read again after unlocking; a refused begin that had taken a number would show
  // here as a gap in the numbering.
  EXPECT_EQ(u.vault.model()->next_session_number, next);
  EXPECT_EQ(begin_session_entry(u.vault, "x", std::nullopt, std::nullopt), next);
}

TEST(ConversationEntries, DocumentMarkerTellsTheDocumentWithoutActivityCheck) {
  testing::UnlockedVault u;
  u.set([](VaultModel& m) { m.settings.auto_lock_minutes = 1; });
  // The period is set both in the stored settings and on the vault itself. With one minute set and
  // two elapsed, an operation that checked for activity would find the period over and lock the
  // vault.
  u.vault.set_auto_lock_minutes(1);
  auto with_doc = begin_session_entry(u.vault, "a", std::string("Anna Berg wohnt hier."), std::nullopt);
  auto without = begin_session_entry(u.vault, "b", std::nullopt, std::nullopt);
  ASSERT_TRUE(with_doc && without);
  u.clock.advance(2min);  // the auto-lock period has run out
  struct Case {
    const char* name;
    std::uint32_t number;
    std::string text;
    DocumentMatch expected;
  };
  // The answer No needs an entry begun with a document to compare with; without such a document,
  // or without an entry, the answer is Unknown.
  const Case cases[] = {
      {"same text", *with_doc, "Anna Berg wohnt hier.", DocumentMatch::Yes},
      {"other text", *with_doc, "Anna Berg wohnt dort.", DocumentMatch::No},
      {"begun without a document", *without, "Anna Berg wohnt hier.", DocumentMatch::Unknown},
      {"no such conversation", 99, "x", DocumentMatch::Unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(document_matches_session(u.vault, c.number, c.text), c.expected);
  }
  EXPECT_NE(u.vault.model(), nullptr);  // asking did not lock it
  u.vault.lock_vault();
  EXPECT_EQ(document_matches_session(u.vault, *with_doc, "Anna Berg wohnt hier."),
            DocumentMatch::Unknown);
}

TEST(ConversationEntries, SessionNamingComesFromTheEntrysKey) {
  testing::UnlockedVault u;
  auto number = begin_session_entry(u.vault, "a", std::nullopt, std::nullopt);
  ASSERT_TRUE(number);
  auto naming = session_naming(u.vault, *number);
  ASSERT_TRUE(naming.has_value());
  // Worked out from the stored key a second time, which shows that the naming follows from the key
  // and not from the call.
  const TokenNaming expected = token_naming_from_key(u.vault.model()->sessions[0].key);
  EXPECT_EQ(naming->name_space, expected.name_space);
  EXPECT_EQ(naming->value_key, expected.value_key);
  EXPECT_FALSE(session_naming(u.vault, *number + 1).has_value());
  u.vault.lock_vault();
  EXPECT_FALSE(session_naming(u.vault, *number).has_value());
}

TEST(ConversationEntries, RememberingWritesOnlyWhatChanges) {
  testing::UnlockedVault u;
  u.set([](VaultModel& m) { m.exemptions = {remembered("Anna", Kind::Person)}; });
  const std::string before = u.vault_file();

  // The first word matches the entry in text, kind and token, and the second is blank, so neither
  // counts as a change.
  EXPECT_EQ(remember_protected_words(u.vault, {{"Anna", Kind::Person, kToken}}), 0u);
  EXPECT_EQ(remember_protected_words(u.vault, {{" ", Kind::Person, "__Q_AB12_PERSON_9__"}}), 0u);
  EXPECT_EQ(u.vault_file(), before);

  // Anna with a new kind changes the existing entry instead of adding one, and Berg is added. The
  // third item repeats the first, which is stored by then, so the count is 2 and not 3.
  EXPECT_EQ(remember_protected_words(u.vault, {{"Anna", Kind::Email, kToken},
                                               {"Berg", Kind::Person, "__Q_AB12_PERSON_2222__"},
                                               {"Anna", Kind::Email, kToken}}),
            2u);
  EXPECT_NE(u.vault_file(), before);
  const auto& exemptions = u.vault.model()->exemptions;
  ASSERT_EQ(exemptions.size(), 2u);
  EXPECT_EQ(exemptions[0].kind, Kind::Email);
  EXPECT_EQ(exemptions[1].text, "Berg");
  EXPECT_EQ(exemptions[1].taught, u.clock.unix_now());

  EXPECT_EQ(remember_protected_words(u.vault, {}), 0u);
  u.vault.lock_vault();
  // An empty list succeeds even on a locked vault, as there is nothing to write; a single word
  // needs the model and is refused.
  EXPECT_EQ(remember_protected_words(u.vault, {}), 0u);
  EXPECT_EQ(remember_protected_words(u.vault, {{"Carl", Kind::Person, kToken}}).error(),
            ApiError(api_error::VaultLocked{}));
}

TEST(ConversationEntries, UnprotectingInAConversationAddsItsReachOnce) {
  testing::UnlockedVault u;
  u.set([](VaultModel& m) {
    m.exemptions = {remembered("Jörg", Kind::Person, {exemption_reach::Session{3}})};
  });
  const std::string before = u.vault_file();
  // Session 3 is already among the reaches, and Anna has no exemption at all, so both calls return
  // 0 without writing.
  EXPECT_EQ(unprotect_everywhere_in_session(u.vault, "Jörg", 3), 0u);
  EXPECT_EQ(unprotect_everywhere_in_session(u.vault, "Anna", 4), 0u);
  EXPECT_EQ(u.vault_file(), before);

  // This spelling writes the ö as o followed by a combining diaeresis. It must match the stored
  // single-character form, and session 4 is appended behind session 3.
  EXPECT_EQ(unprotect_everywhere_in_session(u.vault, "Jo\xCC\x88rg", 4), 1u);
  EXPECT_NE(u.vault_file(), before);
  EXPECT_EQ(u.vault.model()->exemptions[0].reaches,
            (std::vector<ExemptionReach>{exemption_reach::Session{3}, exemption_reach::Session{4}}));
  u.vault.lock_vault();
  EXPECT_EQ(unprotect_everywhere_in_session(u.vault, "Jörg", 5), 0u);
}

// Failures reach the caller instead of passing for "nothing to do".
TEST(ConversationEntries, UnprotectingReportsWhyItCouldNotWrite) {
  struct Case {
    const char* name;
    std::function<void(testing::UnlockedVault&)> spoil;
    bool changed_elsewhere;
  };
  const Case cases[] = {
      {"vault.qv changed by another instance",
       [](testing::UnlockedVault& u) { testing::write_file(u.dir / "vault.qv", u.vault_file() + "x"); },
       true},
      {"the write fails", [](testing::UnlockedVault& u) { u.files.fail_at(testing::FileStep::Rename); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::UnlockedVault u;
    u.set([](VaultModel& m) { m.exemptions = {remembered("Anna", Kind::Person)}; });
    c.spoil(u);
    auto result = unprotect_everywhere_in_session(u.vault, "Anna", 4);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().is<api_error::VaultChangedElsewhere>(), c.changed_elsewhere);
    EXPECT_EQ(result.error().is<api_error::StorageRefused>(), !c.changed_elsewhere);
    // A failed write must leave the model as it was, so that memory does not run ahead of the
    // file.
    EXPECT_TRUE(u.vault.model()->exemptions[0].reaches.empty());
  }
}

TEST(ConversationEntries, RevealLastsWhileAMillisecondIsLeft) {
  testing::UnlockedVault u;
  const auto now = u.clock.monotonic_now();
  // The time left counts in whole milliseconds: 1 ms still shows the value, while 999 microseconds
  // come to 0, which ends the reveal and clears it.
  u.vault.reveal() = Reveal{now + 1ms, 1, 2};
  auto shown = reveal_state_of(u.vault);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->value, 2u);
  u.vault.reveal() = Reveal{now + 999us, 1, 2};
  EXPECT_FALSE(reveal_state_of(u.vault).has_value());
  EXPECT_FALSE(u.vault.reveal().has_value());

  u.vault.lock_vault();
  u.vault.reveal() = Reveal{now + 1s, 1, 2};
  EXPECT_FALSE(reveal_state_of(u.vault).has_value());
  EXPECT_TRUE(u.vault.reveal().has_value());  // left as it is without a model
}

TEST(ConversationEntries, AllValueSpellingsInModelOrder) {
  testing::UnlockedVault u;
  u.set([](VaultModel& m) {
    VaultValue a;
    a.text = "Anna";
    a.aliases = {"", "Anni"};
    VaultValue b;
    b.text = "";
    b.aliases = {"AB"};
    m.identities = {{1, EntityKind::Person, "A", std::nullopt, {a}},
                    {2, EntityKind::Company, "B", std::string("p"), {b}}};
  });
  // Each value gives its text and then its aliases. The empty alias and the empty text are
  // skipped, which leaves three of five spellings.
  EXPECT_EQ(all_value_spellings(u.vault), (std::vector<std::string>{"Anna", "Anni", "AB"}));
  u.vault.lock_vault();
  EXPECT_TRUE(all_value_spellings(u.vault).empty());
}

}  // namespace
}  // namespace quillet
