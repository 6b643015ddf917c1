/*
 * Checks teaching a scan's suggestion as an exception, so that the value is no longer suggested. A
 * document is imported, which also scans it, and a waiting finding is then taught by document
 * number and finding number. Success shows in two places: the texts the document holds as not
 * sensitive, and the exceptions stored in the vault, which reach other documents too. A refusal
 * must change neither. The last test calls the vault step directly to settle which exceptions
 * count as the same.
 */
#include "ops/document/taught_exceptions.h"

#include "support/test_store.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "ops/vault_access.h"

#include <gtest/gtest.h>

#include <tuple>

namespace quillet {
namespace {

using testing::TestStore;

// A local telephone number: suggested, not protected.
constexpr std::string_view kCallText = "Bitte 030 1234567 anrufen.";
constexpr std::string_view kNumber = "030 1234567";

// A vault that cannot be read gives an empty list, the same answer as a vault without exceptions.
std::vector<TaughtException> stored_exceptions(TestStore& t) {
  return t.step([](Store& s) {
    auto model = vault_read(s.vault);
    return model ? (*model)->exceptions : std::vector<TaughtException>{};
  });
}

std::uint32_t imported(TestStore& t, std::string_view text,
                       std::optional<std::string> profile = std::nullopt) {
  const auto n = open_session(t.slot, std::move(profile), "de");
  EXPECT_TRUE(import_text(t.slot, n, text).has_value());
  return n;
}

// The waiting findings of the document as their texts.
std::vector<std::string> waiting(TestStore& t, std::uint32_t n) {
  return t.step([&](Store& s) {
    std::vector<std::string> out;
    const Bench& bench = s.open_documents.at(n);
    for (const auto& f : bench.findings)
      if (is_waiting(f)) out.push_back(bench.text.substr(f.start, f.end - f.start));
    return out;
  });
}

// Gives 0 when nothing waits; the refusal test rules that out before it relies on the number.
std::uint32_t first_waiting(TestStore& t, std::uint32_t n) {
  return t.step([&](Store& s) {
    for (const auto& f : s.open_documents.at(n).findings)
      if (is_waiting(f)) return f.number;
    return 0u;
  });
}

TEST(TeachException, DropsTheSuggestionAndKeepsOtherDocumentsFromSuggestingIt) {
  TestStore t;
  t.create_vault();
  t.clock.set_unix(4321);
  // The document is in profile "acme", but the exception is taught with Scope::Always. It is
  // therefore stored without a profile and also reaches the second document, which has none.
  const auto n = imported(t, kCallText, "acme");
  ASSERT_EQ(waiting(t, n), (std::vector<std::string>{std::string(kNumber)}));
  const auto revision = store_revision(t.slot);

  auto report = teach_exception(n, first_waiting(t, n), Scope::Always, t.slot);
  ASSERT_TRUE(report.has_value()) << report.error().describe();
  EXPECT_EQ(report->waiting_findings, 0u);
  EXPECT_EQ(report->vault_state, VaultState::Unlocked);
  EXPECT_EQ(store_revision(t.slot), revision + 1);
  EXPECT_TRUE(waiting(t, n).empty());
  t.step([&](Store& s) {
    EXPECT_EQ(s.open_documents.at(n).not_sensitive_texts, (std::vector<std::string>{std::string(kNumber)}));
  });
  // 4321 is the time set on the test clock, and 1 is the number by which the exception is
  // forgotten below.
  EXPECT_EQ(stored_exceptions(t),
            (std::vector<TaughtException>{{1, Kind::Phone, std::nullopt, std::string(kNumber), 4321}}));

  const auto other = imported(t, kCallText);
  EXPECT_TRUE(waiting(t, other).empty());

  ASSERT_TRUE(forget_exception(1, t.slot).has_value());
  EXPECT_EQ(forget_exception(1, t.slot).error(), ApiError{api_error::UnknownToken{}});
  // Once the exception is forgotten, a new scan suggests the number again, even in a document
  // imported while the exception held.
  ASSERT_TRUE(scan(t.slot, other).has_value());
  EXPECT_EQ(waiting(t, other), (std::vector<std::string>{std::string(kNumber)}));
}

TEST(TeachException, RefusalsLeaveDocumentAndVaultAsTheyWere) {
  struct Case {
    const char* name;
    Scope scope;
    std::optional<std::string> profile;
    // Replaces the finding's place; absent keeps the scan's.
    std::optional<std::pair<std::size_t, std::size_t>> place;
    bool locked;
    std::uint32_t session_offset;  // added to the document's number
    std::uint32_t finding_offset;  // added to the finding's number
    ApiError error;
  };
  // Each case spoils one thing and keeps the rest valid; the two wrong scopes, for example, come
  // with a profile set. Place 5..6 is the blank after "Bitte", and 1..30 runs past the 26
  // characters of the text. An offset of 9 turns a real finding or document number into one that
  // does not exist.
  const Case cases[] = {
      {"scope once", Scope::Once, "acme", {}, false, 0, 0,
       input_refused("a saved exception must be for this profile or everywhere")},
      {"scope conversation", Scope::Conversation, "acme", {}, false, 0, 0,
       input_refused("a saved exception must be for this profile or everywhere")},
      {"profile scope without a profile", Scope::Profile, std::nullopt, {}, false, 0, 0,
       input_refused("this session is not in a profile, so there is no profile exception to remember")},
      {"blank suggestion", Scope::Always, std::nullopt, std::pair{5, 6}, false, 0, 0,
       bad_span("an empty value cannot be taught as an exception")},
      {"off a character boundary", Scope::Always, std::nullopt, std::pair{1, 30}, false, 0, 0,
       bad_span("that suggestion is not on a character boundary")},
      {"no such finding", Scope::Always, std::nullopt, {}, false, 0, 9, api_error::UnknownToken{}},
      {"no such document", Scope::Always, std::nullopt, {}, false, 9, 0, api_error::InvalidSession{}},
      {"vault locked", Scope::Always, std::nullopt, {}, true, 0, 0, api_error::VaultLocked{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    t.create_vault();
    const auto n = imported(t, kCallText, c.profile);
    const auto finding = first_waiting(t, n);
    ASSERT_NE(finding, 0u);
    if (c.place)
      t.step([&](Store& s) {
        for (auto& f : s.open_documents.at(n).findings)
          if (f.number == finding) std::tie(f.start, f.end) = *c.place;
      });
    // The vault is locked only after the import, so the finding to be taught is already there.
    if (c.locked) t.lock_vault();
    auto document = [&] {
      return t.step([&](Store& s) {
        const Bench& b = s.open_documents.at(n);
        return std::tuple{b.findings, b.not_sensitive_texts, b.revision};
      });
    };
    // Recorded after the case has moved the finding's place; taken earlier, the test's own edit
    // would look like a change made by the refused call.
    const auto before = document();
    const auto revision = store_revision(t.slot);
    EXPECT_EQ(teach_exception(n + c.session_offset, finding + c.finding_offset, c.scope, t.slot).error(),
              c.error);
    EXPECT_EQ(document(), before);
    EXPECT_EQ(store_revision(t.slot), revision);
    EXPECT_TRUE(stored_exceptions(t).empty());
  }
}

TEST(TeachExceptionInVault, OneExceptionPerReachKindAndSpelling) {
  struct Taught {
    std::optional<std::string> profile;
    Kind kind;
    std::string text;
  };
  struct Case {
    const char* name;
    std::vector<Taught> taught;
    std::size_t kept;
  };
  // The name written with a single code point for its umlaut and with an o plus the combining mark
  // U+0308 counts as one spelling. A difference in letter case, kind or reach makes a separate
  // exception.
  const Case cases[] = {
      {"the same twice", {{{}, Kind::Person, "J\u00F6rg"}, {{}, Kind::Person, "J\u00F6rg"}}, 1},
      {"other composition", {{{}, Kind::Person, "J\u00F6rg"}, {{}, Kind::Person, "Jo\u0308rg"}}, 1},
      {"other case", {{{}, Kind::Person, "J\u00F6rg"}, {{}, Kind::Person, "j\u00F6rg"}}, 2},
      {"other kind", {{{}, Kind::Person, "J\u00F6rg"}, {{}, Kind::Company, "J\u00F6rg"}}, 2},
      {"profile and everywhere", {{"acme", Kind::Person, "J\u00F6rg"}, {{}, Kind::Person, "J\u00F6rg"}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    t.create_vault();
    for (const auto& taught : c.taught)
      ASSERT_TRUE(t.step([&](Store& s) {
                     return teach_exception_in_vault(s.vault, taught.profile, taught.kind, taught.text);
                   }).has_value());
    const auto kept = stored_exceptions(t);
    ASSERT_EQ(kept.size(), c.kept);
    // Numbers run from 1, so the last number equals the count. A repeat leaves one entry under
    // number 1 rather than replacing it with a number 2.
    EXPECT_EQ(kept.back().number, c.kept);
  }
}

}  // namespace
}  // namespace quillet
