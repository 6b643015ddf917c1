#include "ops/document/kept_documents.h"

#include "ops/asking/take_out.h"
#include "ops/document/answer_finding.h"
#include "ops/document/begin_and_enter.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "ops/document/scanning.h"
#include "ops/document/switch_reading.h"
#include "ops/snapshots/workspace_snapshot.h"
#include "support/fixture_file.h"
#include "support/test_store.h"
#include "ops/sessions/session_store.h"
#include "ops/document/keeping.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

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

// What an open document stands on after a scan: the pack it was read with,
// the texts still waiting, and the token of each protected text.
struct Reading {
  std::string pack;
  std::set<std::string> waiting;
  std::map<std::string, std::string> tokens;
};

Reading reading_of(StoreSlot& slot, std::uint32_t document) {
  return slot.run([&](Store& s) {
    const Bench& b = s.open_documents.at(document);
    Reading r{b.pack, {}, {}};
    for (const auto& f : b.findings)
      if (is_waiting(f)) r.waiting.insert(b.text.substr(f.start, f.end - f.start));
    for (const auto& p : b.protections) r.tokens[b.text.substr(p.start, p.end - p.start)] = p.token;
    return r;
  });
}

std::string conversation_pack(StoreSlot& slot, std::uint32_t conversation) {
  return slot.run([&](Store& s) {
    const SessionEntry* entry = session_entry(s.vault, conversation);
    return entry && entry->pack ? *entry->pack : std::string("(none)");
  });
}

std::uint32_t import_fixture(testing::TestStore& t, std::string_view pack, const char* name) {
  const auto n = open_session(t.slot, std::nullopt, std::string(pack));
  const std::string text = testing::fixture_file(std::string("documents/txt/") + name);
  EXPECT_TRUE(import_document(t.slot, n, name, bytes_of(text), DocumentKind::Txt).has_value());
  return n;
}

// The letter opened from the kept list of conversation 1 into a new document
// of the conversation's pack, as the window opens it: the conversation
// entered, the entry opened, then scanned.
std::uint32_t open_again_and_scan(StoreSlot& slot, std::uint32_t entry = 1) {
  const auto entered = conversation_enter(1, std::nullopt, slot);
  EXPECT_TRUE(entered.has_value()) << entered.error().describe();
  const auto n = open_session(slot, std::nullopt, conversation_pack(slot, 1));
  EXPECT_TRUE(open_kept_document(slot, 1, entry, false, n).has_value());
  const auto scanned = scan(slot, n);
  EXPECT_TRUE(scanned.has_value()) << scanned.error().describe();
  return n;
}

// A German letter kept with suggestions waiting, one text declared not
// sensitive and one protected; then a Swedish letter in the same
// conversation moves the conversation's pack to Svenska. Opened again, in
// this run and the next, the letter is read with its own pack: the same
// suggestions wait and hold back a take-out, the not-sensitive text is not
// offered, the protected text keeps its token. Answered, it comes back with
// nothing waiting.
TEST(KeptDocuments, ALetterOpenedAgainIsReadWithItsOwnPackAndWaitsAsItWasKept) {
  TestStore t;
  t.create_vault();
  const auto letter = import_fixture(t, "de", "letter-de.txt");
  std::vector<std::uint32_t> waiting;
  std::vector<std::string> texts;
  t.step([&](Store& s) {
    const Bench& b = s.open_documents.at(letter);
    for (const auto& f : b.findings)
      if (is_waiting(f)) {
        waiting.push_back(f.number);
        texts.push_back(b.text.substr(f.start, f.end - f.start));
      }
  });
  ASSERT_GE(waiting.size(), 3u);
  const auto other = std::find_if(texts.begin(), texts.end(), [&](const std::string& x) { return x != texts[0]; });
  ASSERT_NE(other, texts.end());
  const std::string protected_text = texts[0];
  const std::string not_sensitive = *other;
  ASSERT_TRUE(answer_finding(t.slot, letter, waiting[0], FindingAnswer::Protect).has_value());
  ASSERT_TRUE(answer_finding(t.slot, letter, waiting[static_cast<std::size_t>(other - texts.begin())],
                             FindingAnswer::NotSensitive).has_value());
  const Reading kept = reading_of(t.slot, letter);
  ASSERT_FALSE(kept.waiting.empty());
  ASSERT_FALSE(kept.waiting.contains(not_sensitive));
  ASSERT_TRUE(kept.tokens.contains(protected_text));

  const auto swedish = import_fixture(t, "en", "letter-sv.txt");
  ASSERT_TRUE(switch_pack(t.slot, swedish, "sv").has_value());
  ASSERT_EQ(conversation_pack(t.slot, 1), "sv");
  t.clock.advance(kAnswerKeepingGap);
  (void)t.alarm->ring_if_due();

  const auto as_kept = [&](StoreSlot& slot, const char* run) {
    SCOPED_TRACE(run);
    const auto n = open_again_and_scan(slot);
    const Reading again = reading_of(slot, n);
    EXPECT_EQ(again.pack, "de");
    EXPECT_EQ(again.waiting, kept.waiting);
    EXPECT_FALSE(again.waiting.contains(not_sensitive));
    EXPECT_EQ(again.tokens.at(protected_text), kept.tokens.at(protected_text));
    EXPECT_FALSE(payload_to_take_out(slot, n).has_value()) << "nothing leaves while suggestions wait";
    EXPECT_EQ(conversation_pack(slot, 1), "sv") << "opening leaves the conversation's pack";
    return n;
  };
  as_kept(t.slot, "this run");
  NextRun next(t.dir.path());
  const auto n = as_kept(next.slot, "the next run");

  // Everything answered, and kept: opened again nothing waits and it may leave.
  std::vector<std::uint32_t> still;
  next.slot.run([&](Store& s) {
    for (const auto& f : s.open_documents.at(n).findings)
      if (is_waiting(f)) still.push_back(f.number);
  });
  for (const auto number : still) (void)answer_finding(next.slot, n, number, FindingAnswer::Protect);
  ASSERT_TRUE(reading_of(next.slot, n).waiting.empty());
  ASSERT_TRUE(keep_in_session_locked(next.slot, n).has_value());
  const auto answered = open_again_and_scan(next.slot);
  EXPECT_EQ(reading_of(next.slot, answered).pack, "de");
  EXPECT_TRUE(reading_of(next.slot, answered).waiting.empty());
  const auto out = payload_to_take_out(next.slot, answered);
  EXPECT_TRUE(out.has_value()) << out.error().describe();
}

// The pack an opened entry gives its document: its own when it has one this
// build knows; otherwise, as for an entry of a format before entries kept
// their pack, the document keeps the pack it was opened with.
TEST(KeptDocuments, AnEntryGivesItsPackWhenItHasOne) {
  struct Case {
    const char* name;
    std::string pack;
    std::string opened_with;
  };
  const Case cases[] = {
      {"its own pack", "de", "de"},
      {"none of its own", "", "en"},
      {"a pack this build does not know", "xx", "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeptEntry e = entry(1, false, 100);
    e.text = "Anna Berg";
    e.pack = c.pack;
    KeptFixture f(std::vector<KeptEntry>{e});
    ASSERT_TRUE(open_kept_document(f.t.slot, 1, 1, false, f.document).has_value());
    EXPECT_EQ(reading_of(f.t.slot, f.document).pack, c.opened_with);
    // Kept again, the entry remembers the pack it is read with now.
    ASSERT_TRUE(keep_in_session_locked(f.t.slot, f.document).has_value());
    const auto record = f.t.step([](Store& s) { return load_session(s, 1); });
    ASSERT_TRUE(record.has_value() && *record);
    EXPECT_EQ((*record)->kept.at(0).pack, c.opened_with);
  }
}

}  // namespace
}  // namespace quillet
