#include "ops/document/kept_documents.h"

#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "ops/snapshots/workspace_snapshot.h"
#include "support/test_store.h"
#include "ops/sessions/session_store.h"
#include "ops/document/keeping.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::TestStore;

constexpr std::string_view kLetter = "Pay to IBAN DE89 3704 0044 0532 0130 00, mail anna@example.org";

std::span<const std::byte> bytes_of(std::string_view text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

// A later run of the program on the same data directory, its vault unlocked.
struct NextRun {
  explicit NextRun(const std::filesystem::path& dir)
      : slot([this] {
          return Store{.file_settings = {std::nullopt, default_file_settings()},
                       .run_vault_settings = default_vault_settings(),
                       .vault = Vault(system_files(), clock, system_random(), KdfCosts{8, 1, 1})};
        }) {
    auto unlocked = slot.run([&](Store& s) -> Result<VaultCounts> {
      if (auto moved = s.vault.move_vault_to_data_dir(dir); !moved) return fail(moved.error());
      return s.vault.unlock_vault(SecretText("passphrase"));
    });
    EXPECT_TRUE(unlocked.has_value()) << unlocked.error().describe();
  }
  ManualClock clock;
  StoreSlot slot;
};

struct Placed {
  Span span;
  std::string token;
  bool operator==(const Placed&) const = default;
};

std::vector<Placed> protected_places(const DocumentView& view) {
  std::vector<Placed> out;
  for (const auto& m : view.marks)
    if (m.token) out.push_back({m.span, *m.token});
  return out;
}

TEST(KeptDocuments, ADocumentKeptInOneRunOpensAgainInTheNext) {
  TestStore first;
  first.create_vault();
  const auto n = open_session(first.slot, std::nullopt, "de");
  ASSERT_TRUE(import_document(first.slot, n, "brief.txt", bytes_of(kLetter), DocumentKind::Txt).has_value());
  const auto places_then = protected_places(*document_view(first.slot, n));
  ASSERT_EQ(places_then.size(), 2u);

  NextRun next(first.dir.path());
  const auto rows = kept_documents(next.slot, 1);
  ASSERT_TRUE(rows.has_value()) << rows.error().describe();
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->at(0).name, "doc1");
  EXPECT_EQ(rows->at(0).title, "brief.txt");
  EXPECT_FALSE(rows->at(0).chat);
  EXPECT_EQ(rows->at(0).protected_places, 2u);

  const auto m = open_session(next.slot, std::nullopt, "de");
  struct Case {
    const char* name;
    std::uint32_t entry, document;
    ApiError error;
  };
  const Case refusals[] = {
      {"no such entry, before the unknown document", 3, m + 1, not_found("this session is not holding doc3")},
      {"the entry is there, the document is not", 1, m + 1, invalid_session()},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(open_kept_document(next.slot, 1, c.entry, false, c.document).error(), c.error);
  }
  EXPECT_EQ(open_kept_document(next.slot, 9, 1, false, m).error(), not_found("session 9 holds no documents"));
  EXPECT_EQ(kept_documents(next.slot, 9), (std::vector<KeptRow>{}));

  const auto revision = store_revision(next.slot);
  ASSERT_TRUE(open_kept_document(next.slot, 1, 1, false, m).has_value());
  EXPECT_EQ(store_revision(next.slot), revision);
  const auto snap = workspace_snapshot(next.slot, m);
  ASSERT_TRUE(snap.has_value()) << snap.error().describe();
  EXPECT_EQ(protected_places(snap->document), places_then);
  EXPECT_EQ(snap->document.text, kLetter);
  EXPECT_EQ(snap->document.name, "brief.txt");
  EXPECT_EQ(snap->scan_origin, ScanOrigin::OnImport);
  EXPECT_TRUE(snap->findings.empty());
  EXPECT_EQ(snap->document_revision, 2u);
  EXPECT_EQ(snap->token_count, 2u);
  next.slot.run([&](Store& s) { EXPECT_EQ(s.open_documents.at(m).kept_at, (KeptRef{1, 1, KeptKind::Document})); });
}

KeptMark mark(std::uint32_t start, std::uint32_t end, std::string token) {
  KeptMark m;
  m.start = start;
  m.end = end;
  m.token = std::move(token);
  m.rule = "rule";
  return m;
}

// A conversation whose session file holds the given entries, and an open
// document to put them in.
struct KeptFixture {
  explicit KeptFixture(std::vector<KeptEntry> kept) {
    t.create_vault();
    document = open_session(t.slot, std::nullopt, "en");
    auto stored = t.slot.run([&](Store& s) -> Result<void> {
      auto conversation = begin_default_session(s, document);
      if (!conversation) return fail(conversation.error());
      SessionRecord record;
      record.kept = std::move(kept);
      return store_session(s, *conversation, record);
    });
    EXPECT_TRUE(stored.has_value()) << stored.error().describe();
  }
  TestStore t;
  std::uint32_t document = 0;
};

KeptEntry entry(std::uint32_t number, bool chat, std::uint64_t time) {
  KeptEntry e;
  e.number = number;
  e.is_chat = chat;
  e.time = time;
  e.name = "kept";
  return e;
}

TEST(KeptDocuments, ListsNewestFirstWithLabelsAndPlaceCounts) {
  KeptEntry with_marks = entry(2, false, 100);
  with_marks.text = "Anna and Berg";
  with_marks.marks = {mark(0, 4, "__Q_AB12_PERSON_0001__"), mark(9, 13, "__Q_AB12_PERSON_0002__")};
  with_marks.request = "Anna?";
  with_marks.request_marks = {mark(0, 4, "__Q_AB12_PERSON_0001__")};
  KeptFixture f(std::vector<KeptEntry>{entry(1, false, 100), with_marks, entry(3, false, 100), entry(4, true, 50), entry(5, false, 200)});
  const auto rows = kept_documents(f.t.slot, 1);
  ASSERT_TRUE(rows.has_value());
  std::vector<std::string> names;
  for (const auto& r : *rows) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"doc5", "doc3", "doc2", "doc1", "chat4"}));
  EXPECT_EQ(rows->at(2).protected_places, 3u);
  EXPECT_TRUE(rows->at(4).chat);
  EXPECT_EQ(open_kept_document(f.t.slot, 1, 4, false, f.document).error(), not_found("this session is not holding doc4"));
  EXPECT_TRUE(open_kept_document(f.t.slot, 1, 4, true, f.document).has_value());
}

// Only marks that can stand as places come back. An empty mark or one over
// an earlier mark would break the order of the document's places, and with
// it the question's protected form.
TEST(KeptDocuments, RestoresOnlyTheMarksThatCanStandAsPlaces) {
  KeptEntry e = entry(1, false, 100);
  e.text = "Anna met Zo\xC3\xAB Berg and Anna.";  // "Zoë" has a two-byte letter at 11
  e.marks = {
      mark(23, 27, "__Q_AB12_PERSON_0001__"),  // the second "Anna", listed first
      mark(0, 4, "__Q_AB12_PERSON_0001__"),    // the same token: one entry, two places
      mark(4, 2, "__Q_AB12_PERSON_0003__"),    // end before start
      mark(20, 99, "__Q_AB12_PERSON_0004__"),  // past the end
      mark(9, 12, "__Q_AB12_PERSON_0005__"),   // ends inside "ë"
      mark(5, 5, "__Q_AB12_PERSON_0006__"),    // empty
      mark(9, 18, "__Q_AB12_PERSON_0007__"),   // "Zoë Berg"
      mark(14, 22, "__Q_AB12_PERSON_0008__"),  // over "Zoë Berg"
  };
  e.request = "Is Anna here?";
  e.request_marks = {mark(3, 7, "__Q_AB12_PERSON_0001__"), mark(5, 9, "__Q_AB12_PERSON_0009__"),
                     mark(3, 3, "__Q_AB12_PERSON_0010__")};
  KeptFixture f(std::vector<KeptEntry>{e});
  ASSERT_TRUE(open_kept_document(f.t.slot, 1, 1, false, f.document).has_value());
  f.t.slot.run([&](Store& s) {
    const Bench& b = s.open_documents.at(f.document);
    std::vector<std::pair<std::size_t, std::size_t>> places;
    for (const auto& p : b.protections) places.emplace_back(p.start, p.end);
    EXPECT_EQ(places, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 4}, {9, 18}, {23, 27}}));
    ASSERT_EQ(b.request_protections.size(), 1u);
    EXPECT_EQ(b.safe_request, "Is __Q_AB12_PERSON_0001__ here?");
    EXPECT_EQ(b.request_tokens, (std::vector<std::string>{"__Q_AB12_PERSON_0001__"}));
    std::vector<std::string> tokens;
    for (const auto& [token, _] : b.tokens) tokens.push_back(token);
    EXPECT_EQ(tokens, (std::vector<std::string>{"__Q_AB12_PERSON_0001__", "__Q_AB12_PERSON_0007__"}));
    EXPECT_EQ(b.tokens.at("__Q_AB12_PERSON_0001__").value, "Anna");
    EXPECT_EQ(b.tokens.at("__Q_AB12_PERSON_0007__").value, "Zo\xC3\xAB Berg");
    EXPECT_EQ(b.tokens.at("__Q_AB12_PERSON_0007__").detail, "rule");
    const std::uint32_t act = b.protections[0].act;
    for (const auto& p : b.protections) EXPECT_EQ(p.act, act);
    EXPECT_EQ(b.request_protections[0].act, act);
    EXPECT_EQ(b.next_act, act + 1);
  });
}

}  // namespace
}  // namespace quillet
