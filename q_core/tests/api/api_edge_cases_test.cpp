// What the api functions add around the bodies: the revision raises, each by
// exactly one and saturating, the errors they turn absent documents into, and
// the operations that share one body.
#include "api/api.h"

#include "platform/checked_math.h"
#include "support/bench_builder.h"
#include "support/open_text.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <variant>

namespace quillet {
namespace {

using testing::open_text;
using testing::TestStore;

// Drops the value type, so that calls returning different results fit one table; nullopt stands
// for success.
template <class T>
std::optional<ApiError> error_of(const Result<T>& result) {
  if (result) return std::nullopt;
  return result.error();
}

// Binary mode keeps the bytes as they are on disk, so two reads can be compared exactly. A file
// that can't be opened reads as an empty string.
std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr std::uint32_t kUnknown = 999;

TEST(ApiEdgeCases, EachOperationRaisesTheRevisionAsItsFunctionSays) {
  // One row of the table: the number that arrange returns is handed on to act, whose error must
  // equal `error`, with nullopt where the call is expected to succeed.
  struct Case {
    const char* name;
    // Makes the store the case needs and gives the number the call is about.
    std::function<std::uint32_t(TestStore&)> arrange;
    std::function<std::optional<ApiError>(TestStore&, std::uint32_t)> act;
    std::optional<ApiError> error;
    // How far act alone moves the revision; what arrange does to it is not counted.
    std::uint32_t raises;
  };
  // Locking the vault concerns no document, so the number returned is a filler that the row's act
  // ignores.
  const auto locked_vault = [](TestStore& t) {
    t.create_vault();
    t.lock_vault();
    return 0u;
  };
  const auto some_text = [](TestStore& t) { return open_text(t, "Ring Anna Berg on Friday."); };
  // Whitespace counts as nothing: the scan and the payload of this document are both expected to
  // fail with NothingToSend.
  const auto empty_document = [](TestStore& t) { return open_text(t, "", " \n"); };
  const Case cases[] = {
      {"locking a locked vault", locked_vault,
       [](TestStore& t, std::uint32_t) { return error_of(api::vault_lock(t.slot)); },
       std::nullopt, 1},
      {"a scan that fails", empty_document,
       [](TestStore& t, std::uint32_t n) { return error_of(api::scan(n, t.slot)); },
       ApiError(api_error::NothingToSend{}), 0},
      {"a scan of a number not open", some_text,
       [](TestStore& t, std::uint32_t n) { return error_of(api::scan(n + 1, t.slot)); },
       invalid_session(), 0},
      {"a scan that succeeds", some_text,
       [](TestStore& t, std::uint32_t n) { return error_of(api::scan(n, t.slot)); },
       std::nullopt, 1},
      {"undo with nothing to undo", some_text,
       [](TestStore& t, std::uint32_t n) -> std::optional<ApiError> {
         // Having nothing to undo is an outcome inside a successful result, not an error, so
         // error_of alone would not tell it from a real undo. The row still expects the revision
         // to rise by one.
         auto outcome = api::undo_last_protection(n, t.slot);
         if (!outcome) return outcome.error();
         EXPECT_TRUE(std::holds_alternative<undo_outcome::NothingToUndo>(*outcome));
         return std::nullopt;
       },
       std::nullopt, 1},
      {"undo on a number not open", some_text,
       [](TestStore& t, std::uint32_t n) {
         // The store of this row has opened one document, n, so n + 1 is a number that is not
         // open.
         return error_of(api::undo_last_protection(n + 1, t.slot));
       },
       invalid_session(), 0},
      {"a raise at the top stays there",
       [](TestStore& t) {
         // Puts the counter at its maximum before the call. The row says 1, but the saturating sum
         // in the loop leaves the expected value at the maximum, so a wrap to 0 would fail the
         // test.
         t.step([](Store& s) { s.revision = std::numeric_limits<std::uint32_t>::max(); });
         return 0u;
       },
       [](TestStore& t, std::uint32_t) { return error_of(api::vault_lock(t.slot)); },
       std::nullopt, 1},
      {"a payload of nothing", empty_document,
       [](TestStore& t, std::uint32_t n) { return error_of(api::build_payload(n, t.slot)); },
       ApiError(api_error::NothingToSend{}), 0},
      {"a payload of a number not open", some_text,
       [](TestStore& t, std::uint32_t) { return error_of(api::build_payload(kUnknown, t.slot)); },
       invalid_session(), 0},
      {"a payload of a document", some_text,
       [](TestStore& t, std::uint32_t n) { return error_of(api::build_payload(n, t.slot)); },
       std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh store for each row keeps documents, vault state and the revision from carrying over
    // into the next.
    TestStore t;
    const std::uint32_t n = c.arrange(t);
    // Read after arrange, because the set-up may move the revision itself, and in the saturation
    // row it overwrites it.
    const std::uint32_t before = store_revision(t.slot);
    EXPECT_EQ(c.act(t, n), c.error);
    // A failing scan must leave the number exactly as it was, a successful one must add 1, and a
    // payload adds 0 even when it succeeds.
    EXPECT_EQ(store_revision(t.slot), saturating_add(before, c.raises));
  }
}

TEST(ApiEdgeCases, AnUndoWithNothingToUndoStillKeepsTheDocument) {
  // Keeping records its outcome as the last error: a stale one goes.
  TestStore t;
  const auto n = open_text(t, "nothing protected");
  // The error is planted by hand and has nothing to do with the document, so its absence
  // afterwards shows that the undo overwrote the last error.
  t.step([](Store& s) { s.last_error = ApiError(api_error::VaultLocked{}); });
  ASSERT_TRUE(api::undo_last_protection(n, t.slot).has_value());
  t.step([](Store& s) { EXPECT_FALSE(s.last_error.has_value()); });
  // A number not open keeps nothing and leaves the last error alone.
  t.step([](Store& s) { s.last_error = ApiError(api_error::VaultLocked{}); });
  ASSERT_FALSE(api::undo_last_protection(n + 1, t.slot).has_value());
  // The planted error must survive the refused call: the caller gets its own error back, but the
  // store does not record it.
  t.step([](Store& s) { EXPECT_EQ(s.last_error, ApiError(api_error::VaultLocked{})); });
}

TEST(ApiEdgeCases, TheThreeHideOperationsEndEveryRevealAlike) {
  struct Case {
    const char* name;
    std::function<Result<void>(StoreSlot&)> hide;
  };
  const Case cases[] = {
      {"hide_all_reveals", [](StoreSlot& slot) { return api::hide_all_reveals(slot); }},
      {"window_focus_lost", [](StoreSlot& slot) { return api::window_focus_lost(slot); }},
      {"window_hidden", [](StoreSlot& slot) { return api::window_hidden(slot); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    const auto n = open_text(t, "");
    std::string token;
    t.step([&](Store& s) {
      Bench& bench = s.open_documents.at(n);
      // The text is put straight into the stored document before protecting, since protect_text
      // needs "Anna" to stand in it. The token is carried out of the step for the reveal below.
      bench.text = "Ring Anna today.";
      token = testing::protect_text(bench, "Anna");
    });
    ASSERT_TRUE(api::reveal(n, token, t.slot).has_value());
    // Makes sure one reveal is really open; without it the check for an empty list after hiding
    // would prove nothing.
    ASSERT_EQ(api::revealed_tokens(n, t.slot)->size(), 1u);
    EXPECT_TRUE(c.hide(t.slot).has_value());
    EXPECT_TRUE(api::revealed_tokens(n, t.slot)->empty());
    EXPECT_TRUE(c.hide(t.slot).has_value());  // nothing left to hide is no failure
  }
}

TEST(ApiEdgeCases, APlanLeavesTheVaultFileAsItWasAndForgettingCarriesItOut) {
  TestStore t;
  t.create_vault();
  t.teach([](VaultModel& m) {
    // Identity 1 holds two values: value 1, a name with one further spelling, and value 2, an
    // email with none. Forgetting value 1 must therefore leave exactly one value behind.
    Identity anna{1, EntityKind::Person, "Anna", std::nullopt, {}};
    anna.values.push_back({1, Kind::Person, Policy::Always, "Anna Berg", {"A. Berg"}, 1,
                           std::nullopt});
    anna.values.push_back({2, Kind::Email, Policy::Always, "anna@example.com", {}, 1,
                           std::nullopt});
    m.identities = {anna};
  });
  const auto vault_file = t.dir.path() / "vault.qv";
  const std::string before = file_bytes(vault_file);
  // Taken after the teaching, so that only the plan and the forgetting lie between this reading
  // and the last check.
  const auto before_revision = store_revision(t.slot);

  const auto plan = api::forget_plan(1, 1, false, t.slot);
  ASSERT_TRUE(plan.has_value()) << plan.error().describe();
  // The plan counts only what would go: value 1 itself and its one spelling "A. Berg". The email
  // is not included.
  EXPECT_EQ(plan->values, 1u);
  EXPECT_EQ(plan->spellings, 1u);
  EXPECT_EQ(file_bytes(vault_file), before);
  EXPECT_EQ(api::entity(1, t.slot)->values.size(), 2u);

  const auto forgotten = api::forget_value(1, 1, false, t.slot);
  ASSERT_TRUE(forgotten.has_value()) << forgotten.error().describe();
  // Forgetting reports in the same form as the plan, and the two must agree because nothing
  // changed in between.
  EXPECT_EQ(*forgotten, *plan);
  EXPECT_NE(file_bytes(vault_file), before);
  EXPECT_EQ(api::entity(1, t.slot)->values.size(), 1u);
  // Value 1 is gone by now, so planning the same removal again finds nothing to plan for and
  // fails.
  EXPECT_EQ(api::forget_plan(1, 1, false, t.slot).error(), ApiError(api_error::UnknownToken{}));
  // Neither the plans nor the forgetting raise the revision, although the vault file was
  // rewritten.
  EXPECT_EQ(store_revision(t.slot), before_revision);
}

TEST(ApiEdgeCases, APlanNeedsTheVaultUnlockedAndItsFileUnchanged) {
  TestStore t;
  t.create_vault();
  t.teach([](VaultModel& m) {
    Identity anna{1, EntityKind::Person, "Anna", std::nullopt, {}};
    anna.values.push_back({1, Kind::Person, Policy::Always, "Anna Berg", {}, 1, std::nullopt});
    m.identities = {anna};
  });
  {
    // Appends one byte to the file without going through the store, as another program might. The
    // block closes the stream, so the byte is written out before the file is read again below.
    std::ofstream out(t.dir.path() / "vault.qv", std::ios::app | std::ios::binary);
    out << "x";
  }
  const std::string changed = file_bytes(t.dir.path() / "vault.qv");
  EXPECT_TRUE(api::forget_plan(1, 1, true, t.slot).error().is<api_error::VaultChangedElsewhere>());
  // The refused plan must not write its own copy over the changed file; the added byte has to be
  // still there.
  EXPECT_EQ(file_bytes(t.dir.path() / "vault.qv"), changed);
  t.lock_vault();
  // Once the vault is locked, the same call answers VaultLocked instead of reporting the changed
  // file.
  EXPECT_EQ(api::forget_plan(1, 1, true, t.slot).error(), ApiError(api_error::VaultLocked{}));
}

}  // namespace
}  // namespace quillet
