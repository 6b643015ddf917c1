#include "ops/document/keeping.h"

#include "crypto/value_digest.h"
#include "tokens/token_text.h"
#include "ops/document/bringing.h"
#include "ops/sessions/rename_kept_document.h"
#include "ops/sessions/returned_text.h"
#include "ops/conversation_entries.h"
#include "ops/document/import.h"
#include "ops/document/document_views.h"
#include "ops/document/request.h"
#include "ops/document/reveals.h"
#include "ops/snapshots/workspace_snapshot.h"
#include "ops/document/kept_documents.h"
#include "platform/file_system.h"
#include "vault/session_file.h"
#include "ops/document/open_documents.h"
#include "support/test_store.h"
#include "ops/sessions/session_store.h"
#include "ops/document/begin_and_enter.h"
#include "ops/document/answer_finding.h"
#include "ops/document/protect_selection.h"
#include "ops/document/scanning.h"
#include "ops/asking/payloads.h"
#include "ops/asking/take_out.h"
#include "ops/taught/vault_lifecycle.h"
#include "api/api.h"
#include "support/fixture_file.h"
#include "support/open_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <mutex>

namespace quillet {
namespace {

using testing::TestStore;

std::optional<SessionRecord> record_of(TestStore& t, std::uint32_t conversation) {
  return t.slot.run([&](Store& s) -> std::optional<SessionRecord> {
    auto loaded = load_session(s, conversation);
    EXPECT_TRUE(loaded.has_value());
    return loaded ? *loaded : std::nullopt;
  });
}

TEST(KeepInSession, AnImportIsKeptAsTheFirstDocumentOfANewConversation) {
  TestStore t;
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "de");
  ASSERT_TRUE(import_text(t.slot, n, "Mail an anna@example.org").has_value());
  t.slot.run([&](Store& s) {
    EXPECT_EQ(s.open_conversation, 1u);
    EXPECT_EQ(s.vault.model()->sessions.at(0).name, "Sitzung 1");
    EXPECT_EQ(s.open_documents.at(n).kept_at, (KeptRef{1, 1, KeptKind::Chat}));
    EXPECT_FALSE(s.last_error.has_value());
  });
  auto record = record_of(t, 1);
  ASSERT_TRUE(record.has_value());
  ASSERT_EQ(record->kept.size(), 1u);
  const KeptEntry first = record->kept[0];
  EXPECT_EQ(first.number, 1u);
  EXPECT_TRUE(first.is_chat);  // imported without a file name
  EXPECT_EQ(first.text, "Mail an anna@example.org");
  ASSERT_EQ(first.marks.size(), 1u);
  EXPECT_EQ(first.marks[0].start, 8u);
  EXPECT_EQ(first.marks[0].end, 24u);
  EXPECT_EQ(first.marks[0].rule, "email");
  EXPECT_EQ(record->next_kept_chat, 2u);
  EXPECT_EQ(record->next_kept_document, 1u);

  // Kept again: the same entry, its first time unchanged.
  t.clock.set_unix(1'800'000'000);
  ASSERT_TRUE(import_text(t.slot, n, "Nur Text").has_value());
  record = record_of(t, 1);
  ASSERT_EQ(record->kept.size(), 1u);
  EXPECT_EQ(record->kept[0].text, "Nur Text");
  EXPECT_EQ(record->kept[0].time, first.time);
}

TEST(KeepInSession, KeepsNothingWhereThereIsNothingToKeepOrNoVault) {
  struct Case {
    const char* name;
    bool vault;
    bool locked;
    std::string text;
    bool hand_in_request;
    bool kept;
  };
  const Case cases[] = {
      {"no vault", false, false, "Vertrag", false, false},
      {"a locked vault", true, true, "Vertrag", false, false},
      {"blank text", true, false, " \n", false, false},
      {"blank text, a place of the question protected by hand", true, false, "", true, true},
      {"text", true, false, "Vertrag", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    if (c.vault) t.create_vault();
    if (c.locked) t.lock_vault();
    const auto n = open_session(t.slot, std::nullopt, "en");
    t.slot.run([&](Store& s) {
      Bench& b = s.open_documents.at(n);
      b.text = c.text;
      if (c.hand_in_request) b.request_protections.push_back({"__Q_AB12_PERSON_1A2B__", 0, 4, "selected by you", 1, true, false, Scope::Once, Source::ByHand});
      EXPECT_TRUE(keep_in_session(s, n).has_value());
      EXPECT_EQ(s.open_documents.at(n).kept_at.kind != KeptKind::NotKept, c.kept);
      EXPECT_EQ(s.open_conversation.has_value(), c.kept);
    });
  }
}

TEST(KeepInSession, ADocumentMovesToTheConversationOpenNow) {
  TestStore t;
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "en");
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    b.text = "Vertrag";
    b.name = "vertrag.txt";
    ASSERT_TRUE(keep_in_session(s, n).has_value());
    EXPECT_EQ(b.kept_at, (KeptRef{1, 1, KeptKind::Document}));
    ASSERT_TRUE(begin_default_session(s, n).has_value());
    EXPECT_EQ(s.vault.model()->sessions.at(1).name, "Session 2");
    ASSERT_TRUE(keep_in_session(s, n).has_value());
    EXPECT_EQ(b.kept_at, (KeptRef{2, 1, KeptKind::Document}));
  });
  EXPECT_TRUE(record_of(t, 1)->kept.empty());
  EXPECT_EQ(record_of(t, 2)->kept.size(), 1u);
}

TEST(ConversationEnter, OpensAConversationTheVaultHolds) {
  TestStore t;
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "en");
  t.slot.run([&](Store& s) {
    ASSERT_TRUE(begin_default_session(s, n).has_value());
    s.open_conversation.reset();
    const auto row = conversation_enter(s, 1, std::nullopt);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->name, "Session 1");
    EXPECT_EQ(row->exchanges, 0u);
    EXPECT_EQ(row->pack, "en");
    EXPECT_EQ(s.open_conversation, 1u);
    EXPECT_EQ(conversation_enter(s, 2, std::nullopt).error(), payload_refused("there is no session 2"));
  });
}

// A document with a protected value, opened and filled in one step; no scan,
// so nothing is kept until a test keeps it.
std::uint32_t filled(TestStore& t, std::string name, std::string text = "Anna schreibt") {
  const auto n = open_session(t.slot, std::nullopt, "de");
  t.step([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    b.name = std::move(name);
    b.text = std::move(text);
    const std::string token = token_text(b.naming.name_space, Kind::Person, "A1B2");
    insert_token(b.tokens, token, TokenEntry{.value = "Anna", .kind = Kind::Person});
    b.protections.push_back({token, 0, 4, "selected by you", 1, true, false, Scope::Conversation,
                             Source::ByHand, Kind::Person});
  });
  return n;
}

Result<void> keep(TestStore& t, std::uint32_t n) {
  return t.step([&](Store& s) { return keep_in_session(s, n); });
}

// In a new vault, kept as doc1 of conversation 1.
std::uint32_t kept_document(TestStore& t) {
  t.create_vault();
  const auto n = filled(t, "brief.txt");
  EXPECT_TRUE(keep(t, n).has_value());
  return n;
}

KeptRef kept_place(TestStore& t, std::uint32_t n) {
  return t.step([&](Store& s) { return s.open_documents.at(n).kept_at; });
}

std::uint32_t new_conversation(TestStore& t) {
  return t.step([&](Store& s) {
    auto m = begin_session_entry(s.vault, "Zweite", std::nullopt, "de");
    EXPECT_TRUE(m.has_value());
    s.open_conversation = *m;
    return *m;
  });
}

void add_payload(TestStore& t, std::uint32_t n) {
  t.step([&](Store& s) { s.open_documents.at(n).payloads.emplace(1, Payload{.text = "x"}); });
}

TEST(KeepInSession, EdgeCases) {
  struct Case {
    const char* name;
    std::function<void(TestStore&)> run;
  };
  const Case cases[] = {
      {"a question alone is kept as chat1 once a word of it is protected by hand",
       [](TestStore& t) {
         const auto n = open_session(t.slot, std::nullopt, "de");
         t.step([&](Store& s) {
           Bench& b = s.open_documents.at(n);
           b.request = "Wer ist Anna?";
           b.request_protections.push_back({"__Q_AB12_PERSON_1A2B__", 8, 12, "iban", 0, false,
                                            false, Scope::Conversation, Source::GeneralRule,
                                            Kind::Person});
         });
         ASSERT_TRUE(keep(t, n).has_value());
         EXPECT_EQ(kept_place(t, n).kind, KeptKind::NotKept);
         t.step([&](Store& s) { s.open_documents.at(n).request_protections[0].source = Source::ByHand; });
         ASSERT_TRUE(keep(t, n).has_value());
         EXPECT_EQ(kept_place(t, n), (KeptRef{1, 1, KeptKind::Chat}));
       }},
      {"keeping twice keeps the number and the first time",
       [](TestStore& t) {
         const auto n = filled(t, "brief.txt");
         t.clock.set_unix(1'700'000'000);
         ASSERT_TRUE(keep(t, n).has_value());
         t.clock.set_unix(1'800'000'000);
         t.step([&](Store& s) { s.open_documents.at(n).text = "Anna schreibt wieder"; });
         ASSERT_TRUE(keep(t, n).has_value());
         EXPECT_EQ(kept_place(t, n), (KeptRef{1, 1, KeptKind::Document}));
         const auto record = record_of(t, 1);
         ASSERT_EQ(record->kept.size(), 1u);
         EXPECT_EQ(record->kept[0].time, 1'700'000'000u);
         EXPECT_EQ(record->kept[0].text, "Anna schreibt wieder");
         EXPECT_EQ(record->next_kept_document, 2u);
       }},
      {"keeping while another conversation is open moves the entry under its next number",
       [](TestStore& t) {
         const auto n = filled(t, "brief.txt");
         ASSERT_TRUE(keep(t, n).has_value());
         const auto m = new_conversation(t);
         SessionRecord other;
         other.next_kept_document = 5;
         ASSERT_TRUE(t.step([&](Store& s) { return store_session(s, m, other); }).has_value());
         ASSERT_TRUE(keep(t, n).has_value());
         EXPECT_EQ(kept_place(t, n), (KeptRef{m, 5, KeptKind::Document}));
         EXPECT_TRUE(record_of(t, 1)->kept.empty());
         ASSERT_EQ(record_of(t, m)->kept.size(), 1u);
         EXPECT_EQ(record_of(t, m)->kept[0].number, 5u);
       }},
      {"the first document is doc1 and the first chat chat1",
       [](TestStore& t) {
         const auto chat = filled(t, "");
         const auto doc = filled(t, "brief.txt");
         ASSERT_TRUE(keep(t, chat).has_value());
         ASSERT_TRUE(keep(t, doc).has_value());
         EXPECT_EQ(kept_place(t, chat), (KeptRef{1, 1, KeptKind::Chat}));
         EXPECT_EQ(kept_place(t, doc), (KeptRef{1, 1, KeptKind::Document}));
       }},
      {"with the vault locked nothing is kept and the keep succeeds",
       [](TestStore& t) {
         const auto n = filled(t, "brief.txt");
         t.lock_vault();
         ASSERT_TRUE(keep(t, n).has_value());
         EXPECT_EQ(kept_place(t, n).kind, KeptKind::NotKept);
         t.step([&](Store& s) {
           EXPECT_FALSE(s.open_conversation.has_value());
           EXPECT_EQ(s.vault.model(), nullptr);
         });
       }},
      {"a document whose tokens already fit is brought in without a change",
       [](TestStore& t) {
         const auto n = filled(t, "brief.txt");
         const auto m = new_conversation(t);
         t.step([&](Store& s) { (void)bring_document_into_conversation(s, m, n); });
         add_payload(t, n);
         const auto revision = t.step([&](Store& s) { return s.open_documents.at(n).revision; });
         EXPECT_EQ(t.step([&](Store& s) { return bring_document_into_conversation(s, m, n); }), 0u);
         t.step([&](Store& s) {
           const Bench& b = s.open_documents.at(n);
           EXPECT_EQ(b.payloads.size(), 1u);
           EXPECT_EQ(b.revision, revision);
           EXPECT_EQ(b.kept_at, (KeptRef{m, 1, KeptKind::Document}));
         });
       }},
      {"when only the answer-page token changes nothing moved in but the payloads go",
       [](TestStore& t) {
         const auto n = filled(t, "brief.txt");
         const auto m = new_conversation(t);
         t.step([&](Store& s) { (void)bring_document_into_conversation(s, m, n); });
         t.step([&](Store& s) {
           Bench& b = s.open_documents.at(n);
           const std::string page = token_text(b.naming.name_space, Kind::Custom, "FFFF");
           insert_token(b.tokens, page, TokenEntry{.value = std::string(kAnswerPageValue), .kind = Kind::Custom});
           b.answer_page_token = page;
         });
         add_payload(t, n);
         EXPECT_EQ(t.step([&](Store& s) { return bring_document_into_conversation(s, m, n); }), 0u);
         t.step([&](Store& s) {
           const Bench& b = s.open_documents.at(n);
           EXPECT_TRUE(b.payloads.empty());
           ASSERT_TRUE(b.answer_page_token.has_value());
           EXPECT_EQ(*b.answer_page_token,
                     token_text(b.naming.name_space, Kind::Custom,
                                value_digest(*b.naming.value_key, kAnswerPageValue)));
         });
       }},
      {"renaming a chat of a number only a document has is refused",
       [](TestStore& t) {
         const auto n = filled(t, "brief.txt");
         ASSERT_TRUE(keep(t, n).has_value());
         EXPECT_EQ(rename_kept_document(1, 1, true, "Brief", t.slot).error(),
                   not_found("this session is not holding chat1"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    t.create_vault();
    c.run(t);
  }
}

// The old entry goes only after the new one stands: when the new
// conversation cannot be read or written, the document stays kept where it was.
TEST(KeepInSession, AMoveThatCannotBeStoredLeavesTheDocumentWhereItWas) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> spoil;
  };
  const Case cases[] = {
      {"its file cannot be read",
       [](const std::filesystem::path& file) {
         std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a session";
       }},
      {"its file cannot be written",
       [](const std::filesystem::path& file) {
         auto in_the_way = file;
         in_the_way += ".new";
         std::filesystem::create_directories(in_the_way / "full");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    const auto n = kept_document(t);
    const auto m = new_conversation(t);
    ASSERT_TRUE(t.step([&](Store& s) { return store_session(s, m, SessionRecord{}); }).has_value());
    c.spoil(session_file_path(t.dir.path(), m));
    EXPECT_FALSE(keep(t, n).has_value());
    EXPECT_EQ(kept_place(t, n), (KeptRef{1, 1, KeptKind::Document}));
    ASSERT_EQ(record_of(t, 1)->kept.size(), 1u);
  }
}

TEST(RenameKeptDocument, NamesTheEntryOrRefuses) {
  struct Case {
    const char* name;
    std::uint32_t conversation;
    std::uint32_t number;
    bool chat;
    std::string given;
    std::optional<ApiError> error;
    std::string stored;
  };
  const Case cases[] = {
      {"padded and tabbed words", 1, 1, false, " \tMein\t  Brief \n", std::nullopt, "Mein Brief"},
      {"blank", 1, 1, false, " \t",
       input_refused("a session needs a name \u2014 it is the only thing that tells two apart"), "brief.txt"},
      {"a conversation without a record", 7, 1, false, "Brief",
       not_found("session 7 holds no documents"), "brief.txt"},
      {"no such document", 1, 2, false, "Brief", not_found("this session is not holding doc2"),
       "brief.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    (void)kept_document(t);
    const auto renamed = rename_kept_document(c.conversation, c.number, c.chat, c.given, t.slot);
    if (c.error) {
      ASSERT_FALSE(renamed.has_value());
      EXPECT_EQ(renamed.error(), *c.error);
    } else {
      EXPECT_TRUE(renamed.has_value());
    }
    EXPECT_EQ(record_of(t, 1)->kept.at(0).name, c.stored);
  }
}

TEST(KeepInSession, AnImportIsKeptAndOpensTheSameAfterARestart) {
  TestStore t;
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "de");
  const std::string text = "Bitte an anna@example.org und bernd@example.org schreiben.";
  ASSERT_TRUE(import_document(t.slot, n, "brief.txt", std::as_bytes(std::span(text)),
                              DocumentKind::Txt).has_value());
  t.step([&](Store& s) { EXPECT_EQ(s.vault.model()->sessions.at(0).name, "Sitzung 1"); });
  const auto rows = kept_documents(t.slot, 1);
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->at(0).name, "doc1");
  EXPECT_EQ(rows->at(0).title, "brief.txt");
  const auto before = t.step([&](Store& s) { return s.open_documents.at(n).protections; });
  ASSERT_EQ(before.size(), 2u);

  TestStore restarted;
  restarted.step([&](Store& s) {
    ASSERT_TRUE(s.vault.move_vault_to_data_dir(t.dir.path()).has_value());
    ASSERT_TRUE(s.vault.unlock_vault(SecretText("passphrase")).has_value());
  });
  const auto again = open_session(restarted.slot, std::nullopt, "de");
  ASSERT_TRUE(open_kept_document(restarted.slot, 1, 1, false, again).has_value());
  restarted.step([&](Store& s) {
    const auto& after = s.open_documents.at(again).protections;
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].start, before[i].start);
      EXPECT_EQ(after[i].end, before[i].end);
      EXPECT_EQ(after[i].token, before[i].token);
    }
  });
}


// What the conversation's file holds for the open document's entry, read
// from disk in a step that keeps nothing first: the places it has protected.
std::size_t marks_on_disk(TestStore& t, std::uint32_t conversation) {
  return t.slot.run_polled([&](Store& s) -> std::size_t {
    const SessionEntry* entry = session_entry(s.vault, conversation);
    if (!entry) return 0;
    auto read = read_session_file(s.vault.files(), t.dir.path(), conversation, entry->key);
    EXPECT_TRUE(read.has_value());
    if (!read || !*read || (*read)->record.kept.empty()) return 0;
    return (*read)->record.kept.at(0).marks.size();
  });
}

// "Anna met Bernd in Bonn." with three waiting findings, numbered 1 to 3.
std::uint32_t another_three_waiting(TestStore& t) {
  const auto n = testing::open_text(t, "Anna met Bernd in Bonn.");
  t.step([&](Store& s) { testing::add_waiting_names(s.open_documents.at(n), {{0, 4}, {9, 14}, {18, 22}}); });
  return n;
}

// The same in an unlocked vault: the first answer begins conversation 1 and
// keeps it.
std::uint32_t three_waiting(TestStore& t) {
  t.create_vault();
  return another_three_waiting(t);
}

// The places each kept entry of conversation 1 holds protected, in the
// order they were first kept, as a store started afresh reads them from
// disk, as after a crash.
std::vector<std::size_t> entries_after_a_crash(const std::filesystem::path& dir) {
  TestStore restarted;
  restarted.step([&](Store& s) {
    ASSERT_TRUE(s.vault.move_vault_to_data_dir(dir).has_value());
    ASSERT_TRUE(s.vault.unlock_vault(SecretText("passphrase")).has_value());
  });
  std::vector<std::size_t> places;
  if (const auto record = record_of(restarted, 1))
    for (const KeptEntry& e : record->kept) places.push_back(e.marks.size());
  return places;
}

// The same for the first entry alone.
std::size_t marks_after_a_crash(TestStore& t) {
  const auto places = entries_after_a_crash(t.dir.path());
  return places.empty() ? 0 : places.front();
}

TEST(KeepAfterAnswer, AnAnswerSoonAfterAnotherIsKeptByTheNextStepOrOnceTheGapIsOver) {
  TestStore t;
  const auto n = three_waiting(t);
  ASSERT_TRUE(answer_finding(t.slot, n, 1, FindingAnswer::Protect).has_value());
  EXPECT_EQ(marks_on_disk(t, 1), 1u) << "the first answer is kept at once";

  ASSERT_TRUE(answer_finding(t.slot, n, 2, FindingAnswer::Protect).has_value());
  EXPECT_EQ(marks_on_disk(t, 1), 1u) << "an answer right after it waits";
  // A step of any other operation keeps it before it reads anything.
  EXPECT_EQ(t.step([&](Store& s) { return s.keeping_waits.size(); }), 0u);
  EXPECT_EQ(marks_on_disk(t, 1), 2u);

  t.clock.advance(kAnswerKeepingGap);
  ASSERT_TRUE(answer_finding(t.slot, n, 3, FindingAnswer::Protect).has_value());
  EXPECT_EQ(marks_on_disk(t, 1), 3u) << "after the gap an answer is kept at once";
}

TEST(KeepAfterAnswer, WhatWaitsIsKeptBeforeTheNextStepActs) {
  struct Case {
    const char* name;
    std::function<void(TestStore&, std::uint32_t)> next;
  };
  const Case cases[] = {
      {"closing the document", [](TestStore& t, std::uint32_t n) { EXPECT_TRUE(close_session(t.slot, n)); }},
      {"locking the vault",
       [](TestStore& t, std::uint32_t) {
         t.lock_vault();
         t.step([](Store& s) { ASSERT_TRUE(s.vault.unlock_vault(SecretText("passphrase")).has_value()); });
       }},
      {"the last runtime ending", [](TestStore& t, std::uint32_t) { api::keep_waiting_documents(t.slot); }},
      {"reading the kept documents",
       [](TestStore& t, std::uint32_t) { EXPECT_TRUE(kept_documents(t.slot, 1).has_value()); }},
      {"moving the data directory",
       [](TestStore& t, std::uint32_t) {
         testing::TempDir elsewhere;
         EXPECT_TRUE(set_data_dir(elsewhere.path().string(), t.slot).has_value());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    const auto n = three_waiting(t);
    ASSERT_TRUE(answer_finding(t.slot, n, 1, FindingAnswer::Protect).has_value());
    ASSERT_TRUE(answer_finding(t.slot, n, 2, FindingAnswer::Protect).has_value());
    ASSERT_TRUE(answer_finding(t.slot, n, 3, FindingAnswer::NotSensitive).has_value());
    c.next(t, n);
    EXPECT_EQ(marks_after_a_crash(t), 2u);
  }
}

// An answer in one document leaves what waits for another waiting.
TEST(KeepAfterAnswer, TwoDocumentsInTheGapAreBothKept) {
  TestStore t;
  const auto first = three_waiting(t);
  const auto second = another_three_waiting(t);
  for (const auto n : {first, second}) {
    ASSERT_TRUE(answer_finding(t.slot, n, 1, FindingAnswer::Protect).has_value());
    ASSERT_TRUE(answer_finding(t.slot, n, 2, FindingAnswer::Protect).has_value());
  }
  EXPECT_EQ(entries_after_a_crash(t.dir.path()), (std::vector<std::size_t>{1, 1}));
  t.clock.advance(kAnswerKeepingGap);
  ASSERT_TRUE(t.alarm->ring_if_due());
  EXPECT_EQ(entries_after_a_crash(t.dir.path()), (std::vector<std::size_t>{2, 2}));
}

TEST(KeepAfterAnswer, AWaitingKeepingThatFailsIsTheLastErrorOfTheStepThatKeptIt) {
  TestStore t;
  const auto n = three_waiting(t);
  ASSERT_TRUE(answer_finding(t.slot, n, 1, FindingAnswer::Protect).has_value());
  ASSERT_TRUE(answer_finding(t.slot, n, 2, FindingAnswer::Protect).has_value());
  t.files.fail_at(testing::FileStep::Rename);
  const auto seen = t.step([](Store& s) { return s.last_error; });
  ASSERT_TRUE(seen.has_value()) << "the keeping's failure is what the step sees";
  t.files.clear();
  EXPECT_EQ(marks_on_disk(t, 1), 1u);
  // The change itself stays, and the next keeping stores it.
  ASSERT_TRUE(answer_finding(t.slot, n, 3, FindingAnswer::KeepWaiting).has_value());
  EXPECT_FALSE(t.step([](Store& s) { return s.last_error; }).has_value());
  EXPECT_EQ(marks_on_disk(t, 1), 2u);
}

std::string session_bytes(TestStore& t) {
  return testing::read_file(session_file_path(t.dir.path(), 1));
}

// Three waiting words of a letter answered in a run, and no call after them:
// what the answers changed is on disk once the gap is over.
TEST(KeepAfterAnswer, ARunOfAnswersIsOnDiskOnceTheGapIsOverWithoutAnotherCall) {
  TestStore t;
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "de");
  const std::string letter = testing::fixture_file("documents/txt/letter-de.txt");
  ASSERT_TRUE(import_document(t.slot, n, "letter-de.txt", std::as_bytes(std::span(letter)),
                              DocumentKind::Txt).has_value());
  std::vector<std::uint32_t> waiting;
  t.step([&](Store& s) {
    for (const auto& f : s.open_documents.at(n).findings)
      if (f.state == MarkState::Suggested) waiting.push_back(f.number);
  });
  ASSERT_GE(waiting.size(), 3u);
  const std::size_t imported = marks_after_a_crash(t);
  for (std::size_t i = 0; i < 3; ++i)
    ASSERT_TRUE(answer_finding(t.slot, n, waiting[i], FindingAnswer::Protect).has_value());
  const std::size_t places =
      t.slot.run_polled([&](Store& s) { return s.open_documents.at(n).protections.size(); });
  ASSERT_GE(places, imported + 3);
  EXPECT_LT(marks_after_a_crash(t), places) << "the answers after the first wait for the gap";

  ASSERT_TRUE(t.alarm->due().has_value()) << "the alarm is set";
  EXPECT_LE(*t.alarm->due(), t.clock.monotonic_now() + kAnswerKeepingGap);
  t.clock.advance(kAnswerKeepingGap);
  ASSERT_TRUE(t.alarm->ring_if_due());
  EXPECT_EQ(marks_after_a_crash(t), places);
}

// The store's own alarm, on its thread: an answer left waiting is on disk
// once the gap is over, though no call comes.
TEST(KeepAfterAnswer, TheRealAlarmKeepsAnAnswerWithoutAnotherCall) {
  std::mutex mutex;
  std::condition_variable rang;
  int rings = 0;
  TestStore t([&](std::function<void()> ring) {
    return thread_alarm([&, ring = std::move(ring)] {
      ring();
      {
        std::lock_guard lock(mutex);
        ++rings;
      }
      rang.notify_all();
    });
  });
  const auto n = three_waiting(t);
  ASSERT_TRUE(answer_finding(t.slot, n, 1, FindingAnswer::Protect).has_value());
  ASSERT_TRUE(answer_finding(t.slot, n, 2, FindingAnswer::Protect).has_value());
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(rang.wait_for(lock, std::chrono::seconds(10), [&] { return rings > 0; }));
  }
  EXPECT_EQ(marks_on_disk(t, 1), 2u);
}

// A ring finds nothing to keep once the document or the vault has gone: the
// step that took it away kept what waited first, or nothing can be kept.
TEST(KeepAfterAnswer, TheAlarmKeepsNothingThatWentMeanwhile) {
  struct Case {
    const char* name;
    std::function<void(TestStore&, std::uint32_t)> meanwhile;
    std::size_t kept;  // places on disk when the alarm has rung
  };
  const Case cases[] = {
      {"the document closed", [](TestStore& t, std::uint32_t n) { EXPECT_TRUE(close_session(t.slot, n)); },
       2},
      {"the vault locked", [](TestStore& t, std::uint32_t) { vault_lock(t.slot); }, 2},
      {"the vault locked itself while idle",
       [](TestStore& t, std::uint32_t) {
         t.slot.run_polled([](Store& s) { s.vault.set_auto_lock_minutes(1); });
         t.clock.advance(std::chrono::minutes(2));
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    const auto n = three_waiting(t);
    ASSERT_TRUE(answer_finding(t.slot, n, 1, FindingAnswer::Protect).has_value());
    ASSERT_TRUE(answer_finding(t.slot, n, 2, FindingAnswer::Protect).has_value());
    c.meanwhile(t, n);
    const std::string before = session_bytes(t);
    t.clock.advance(kAnswerKeepingGap);
    (void)t.alarm->ring_if_due();
    EXPECT_EQ(session_bytes(t), before) << "the ring wrote nothing";
    EXPECT_EQ(marks_after_a_crash(t), c.kept);
  }
}

// ---- A keeping that failed stays due ----

// Read as the store stands, keeping nothing first.
std::optional<ApiError> last_error_now(TestStore& t) {
  return t.slot.run_polled([](Store& s) { return s.last_error; });
}

std::vector<std::uint32_t> waiting_findings(TestStore& t, std::uint32_t n) {
  return t.slot.run_polled([&](Store& s) {
    std::vector<std::uint32_t> waiting;
    for (const auto& f : s.open_documents.at(n).findings)
      if (f.state == MarkState::Suggested) waiting.push_back(f.number);
    return waiting;
  });
}

void answer_every_waiting(TestStore& t, std::uint32_t n) {
  for (const std::uint32_t finding : waiting_findings(t, n))
    ASSERT_TRUE(answer_finding(t.slot, n, finding, FindingAnswer::Protect).has_value());
}

const std::string& letter_text() {
  static const std::string letter = testing::fixture_file("documents/txt/letter-de.txt");
  return letter;
}

// The letter imported, scanned and kept; some of its findings wait.
std::uint32_t imported_letter(TestStore& t, std::string name) {
  const auto n = open_session(t.slot, std::nullopt, "de");
  EXPECT_TRUE(import_document(t.slot, n, std::move(name), std::as_bytes(std::span(letter_text())),
                              DocumentKind::Txt).has_value());
  return n;
}

// "Mietvertrag" is no name the scan could find again; the text before it is
// ASCII, so its bytes count as the UI's units.
Span mietvertrag() {
  const auto at = static_cast<std::uint32_t>(letter_text().find("Mietvertrag"));
  return {at, at + 11};
}

Result<ProtectOutcome> protect_mietvertrag(TestStore& t, std::uint32_t n) {
  return protect(t.slot, n, mietvertrag(), Scope::Conversation, Kind::Contract);
}

// The entry kept under that name in conversation 1, as a store started
// afresh reads it.
std::optional<KeptEntry> kept_after_a_restart(TestStore& restarted, const std::string& name) {
  const auto record = record_of(restarted, 1);
  if (!record) return std::nullopt;
  for (const KeptEntry& e : record->kept)
    if (e.name == name) return e;
  return std::nullopt;
}

TestStore& restarted_over(TestStore& restarted, const std::filesystem::path& dir) {
  restarted.step([&](Store& s) {
    ASSERT_TRUE(s.vault.move_vault_to_data_dir(dir).has_value());
    ASSERT_TRUE(s.vault.unlock_vault(SecretText("passphrase")).has_value());
  });
  return restarted;
}

bool holds_the_hand_mark(const KeptEntry& entry) {
  return std::any_of(entry.marks.begin(), entry.marks.end(), [](const KeptMark& m) {
    return m.finder == Source::ByHand && m.start == mietvertrag().start && m.end == mietvertrag().end;
  });
}

bool hand_mark_on_disk(const std::filesystem::path& dir) {
  TestStore restarted;
  restarted_over(restarted, dir);
  const auto entry = kept_after_a_restart(restarted, "letter-de.txt");
  return entry && holds_the_hand_mark(*entry);
}

// The letter kept, then a word of it protected by hand while its session
// file cannot be written; closed afterwards when `closed`.
std::uint32_t a_letter_whose_keeping_failed(TestStore& t, bool closed) {
  const auto letter = imported_letter(t, "letter-de.txt");
  t.files.fail_at(testing::FileStep::Write, "1.qs");
  EXPECT_TRUE(protect_mietvertrag(t, letter).has_value());
  if (closed) {
    EXPECT_TRUE(close_session(t.slot, letter).has_value());
  }
  return letter;
}

// Any later step: each keeps what is due first.
void a_later_step(TestStore& t) { t.step([](Store&) {}); }

// Kept while the disk was full, the change stays due, also once the letter
// is closed; once the disk takes it again, the next step keeps it, an
// answer on another document too, and after a restart the letter opens as
// it was, with nothing of it in clear.
TEST(PersistBench, AKeepingThatFailedIsKeptByALaterStep) {
  struct Case {
    const char* name;
    const char* failing;  // the file no write reaches
    bool by_hand;         // a word protected by hand, or the letter's findings answered
    bool closed;          // the letter closed while the disk is still full
  };
  const Case cases[] = {
      {"vault.qv, a word protected by hand", "vault.qv", true, false},
      {"the session file, a word protected by hand", "1.qs", true, false},
      {"vault.qv, answers", "vault.qv", false, false},
      {"the session file, answers", "1.qs", false, false},
      {"vault.qv, a word protected by hand, the letter closed", "vault.qv", true, true},
      {"the session file, answers, the letter closed", "1.qs", false, true},
  };
  // A case in a function of its own: a fatal failure ends that case alone.
  const auto run = [](const Case& c) {
    TestStore t;
    t.create_vault();
    const auto letter = imported_letter(t, "letter-de.txt");
    const auto other = imported_letter(t, "letter-b.txt");
    if (c.by_hand) answer_every_waiting(t, letter);
    a_later_step(t);
    ASSERT_FALSE(last_error_now(t).has_value());

    t.files.fail_at(testing::FileStep::Write, c.failing);
    if (c.by_hand) {
      ASSERT_TRUE(protect_mietvertrag(t, letter).has_value());
    } else {
      answer_every_waiting(t, letter);
    }
    a_later_step(t);
    ASSERT_TRUE(last_error_now(t).has_value());
    const Bench in_memory = t.slot.run_polled([&](Store& s) { return s.open_documents.at(letter); });
    if (c.closed) {
      ASSERT_TRUE(close_session(t.slot, letter).has_value());
      const auto view = document_view(t.slot, letter);
      ASSERT_FALSE(view.has_value()) << "held out of reach";
      EXPECT_EQ(view.error(), invalid_session());
      a_later_step(t);
      EXPECT_TRUE(last_error_now(t).has_value());
    }
    t.files.clear();

    // An answer's step keeps first what failed, then its own document.
    ASSERT_TRUE(answer_finding(t.slot, other, waiting_findings(t, other).at(0), FindingAnswer::Protect).has_value());
    EXPECT_FALSE(last_error_now(t).has_value());
    EXPECT_TRUE(t.slot.run_polled([](Store& s) { return s.closed_while_due.empty(); }));

    TestStore restarted;
    restarted_over(restarted, t.dir.path());
    const auto entry = kept_after_a_restart(restarted, "letter-de.txt");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->marks.size(), in_memory.protections.size());
    if (c.by_hand) {
      EXPECT_TRUE(holds_the_hand_mark(*entry));
    }

    const auto again = open_session(restarted.slot, std::nullopt, "de");
    ASSERT_TRUE(open_kept_document(restarted.slot, 1, entry->number, false, again).has_value());
    const auto scanned = scan(restarted.slot, again);
    ASSERT_TRUE(scanned.has_value()) << scanned.error().describe();
    EXPECT_TRUE(waiting_findings(restarted, again).empty());
    const auto out = payload_to_take_out(restarted.slot, again);
    ASSERT_TRUE(out.has_value()) << out.error().describe();
    for (const Protection& p : in_memory.protections) {
      const std::string value = in_memory.text.substr(p.start, p.end - p.start);
      EXPECT_EQ(out->text.find(value), std::string::npos) << value << " leaves in clear";
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run(c);
  }
}

// The letter imported while the vault was locked, so kept nowhere yet, and
// open in conversation 1 ("Erste") once the vault is unlocked.
std::uint32_t a_letter_kept_nowhere(TestStore& t) {
  EXPECT_TRUE(conversation_begin("Erste", std::nullopt, t.slot).has_value());
  vault_lock(t.slot);
  const auto letter = imported_letter(t, "letter-de.txt");
  EXPECT_TRUE(vault_unlock_with_passphrase(SecretText("passphrase"), t.slot).has_value());
  EXPECT_EQ(conversation_open(t.slot), 1u);
  EXPECT_EQ(kept_place(t, letter).kind, KeptKind::NotKept);
  return letter;
}

// The user goes on in another conversation while the letter's keeping is
// due: keeping a document there is no news of the letter, and the letter,
// open or closed, is kept later in its own conversation, not moved into the
// one open by then, which stays open; also when the keeping that failed was
// the letter's first.
TEST(PersistBench, ARetryKeepsTheDocumentInItsOwnConversation) {
  struct Case {
    const char* name;
    // The letter, open in conversation 1, before its keeping is refused.
    std::function<std::uint32_t(TestStore&)> letter;
  };
  const Case cases[] = {
      {"a later keeping refused", [](TestStore& t) { return imported_letter(t, "letter-de.txt"); }},
      {"the first keeping already refused", a_letter_kept_nowhere},
  };
  const auto run = [](const Case& c, bool closed) {
    TestStore t;
    t.create_vault();
    const auto letter = c.letter(t);
    t.files.fail_at(testing::FileStep::Write, "1.qs");
    ASSERT_TRUE(protect_mietvertrag(t, letter).has_value());
    if (closed) {
      ASSERT_TRUE(close_session(t.slot, letter).has_value());
    }

    const auto other = another_three_waiting(t);
    ASSERT_TRUE(conversation_begin("Zweite", other, t.slot).has_value());
    EXPECT_EQ(kept_place(t, other).session, 2u);
    // One step: the letter tried first, then the answer keeps its own
    // document; nothing after it tries the letter again.
    ASSERT_TRUE(answer_finding(t.slot, other, 1, FindingAnswer::Protect).has_value());
    EXPECT_TRUE(last_error_now(t).has_value()) << "another document kept is no news of this one";

    t.files.clear();
    a_later_step(t);
    EXPECT_FALSE(last_error_now(t).has_value());
    EXPECT_EQ(conversation_open(t.slot), 2u);
    EXPECT_TRUE(hand_mark_on_disk(t.dir.path()));
    if (!closed) {
      EXPECT_EQ(kept_place(t, letter).session, 1u);
    }
  };
  for (const auto& c : cases) {
    for (const bool closed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (closed ? ", the letter closed" : ", the letter open"));
      run(c, closed);
    }
  }
}

// Deleting a conversation destroys its key and what it keeps: a keeping
// still due into it goes with it, and no later step begins a conversation
// to bring the letter back.
TEST(PersistBench, AKeepingDueIntoADeletedConversationGoesWithIt) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "the letter closed" : "the letter open");
    TestStore t;
    t.create_vault();
    (void)a_letter_whose_keeping_failed(t, closed);
    ASSERT_TRUE(conversation_forget(1, t.slot).has_value());
    EXPECT_FALSE(last_error_now(t).has_value());

    EXPECT_TRUE(keep_what_is_due(t.slot).has_value());
    t.files.clear();
    a_later_step(t);
    EXPECT_TRUE(conversations(t.slot).empty());
    EXPECT_EQ(conversation_open(t.slot), std::nullopt);
    EXPECT_TRUE(keep_what_is_due(t.slot).has_value());
    EXPECT_TRUE(conversations(t.slot).empty());
    EXPECT_TRUE(t.slot.run_polled([](Store& s) { return s.closed_while_due.empty(); }));
  }
}

// The letter brought into "Zwei" while the disk is full, before or after a
// word of it is protected: its tokens are Zwei's from then on, and once the
// disk takes writes again it is kept in Zwei, not back in the conversation
// it came from under Zwei's tokens.
TEST(PersistBench, ADocumentBroughtIntoAnotherConversationIsKeptThereOnceItCanBe) {
  for (const bool protect_first : {true, false}) {
    SCOPED_TRACE(protect_first ? "a word protected, then Zwei entered" : "Zwei entered, then a word protected");
    TestStore t;
    t.create_vault();
    const auto letter = imported_letter(t, "letter-de.txt");
    const auto zwei = open_session(t.slot, std::nullopt, "de");
    ASSERT_TRUE(conversation_begin("Zwei", zwei, t.slot).has_value());
    ASSERT_TRUE(conversation_enter(1, std::nullopt, t.slot).has_value());

    t.files.fail_at(testing::FileStep::Write);
    if (protect_first) {
      ASSERT_TRUE(protect_mietvertrag(t, letter).has_value());
    }
    ASSERT_TRUE(conversation_enter(2, letter, t.slot).has_value());
    if (!protect_first) {
      ASSERT_TRUE(protect_mietvertrag(t, letter).has_value());
    }
    ASSERT_TRUE(last_error_now(t).has_value());
    t.files.clear();
    a_later_step(t);
    EXPECT_FALSE(last_error_now(t).has_value());

    EXPECT_EQ(kept_place(t, letter).session, 2u);
    const auto first = record_of(t, 1);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->kept.empty()) << "the letter left conversation 1";
    const auto second = record_of(t, 2);
    ASSERT_TRUE(second.has_value());
    const auto entry = std::find_if(second->kept.begin(), second->kept.end(),
                                    [](const KeptEntry& e) { return e.name == "letter-de.txt"; });
    ASSERT_NE(entry, second->kept.end());
    EXPECT_TRUE(holds_the_hand_mark(*entry));
    const auto naming = t.step([](Store& s) { return session_naming(s.vault, 2); });
    ASSERT_TRUE(naming.has_value());
    for (const KeptMark& m : entry->marks) EXPECT_EQ(parse_token(m.token)->name_space, naming->name_space) << m.token;
  }
}

// The road as a user walks it: the letter kept, the disk full, a word
// protected by hand. Its kept entry, opened again while the keeping is
// still due, would be the copy before the word: the opening is refused with
// the keeping's own failure and nothing is opened, whether the letter was
// closed or is still open. Once space is found again the same opening
// brings the letter back with the word protected, and it stays so on disk.
TEST(PersistBench, AWordProtectedByHandOnAFullDiskSurvivesItsDocumentsClosing) {
  struct Case {
    const char* name;
    const char* failing;
    bool closed;
  };
  const Case cases[] = {
      {"vault.qv refused, the letter closed", "vault.qv", true},
      {"the session file refused, the letter closed", "1.qs", true},
      {"vault.qv refused, the letter still open", "vault.qv", false},
  };
  const auto run = [](const Case& c) {
    TestStore t;
    t.create_vault();
    const auto letter = imported_letter(t, "letter-de.txt");
    const std::size_t imported = testing::bench_of(t, letter).protections.size();
    t.files.fail_at(testing::FileStep::Write, c.failing);
    ASSERT_TRUE(protect_mietvertrag(t, letter).has_value());
    if (c.closed) {
      ASSERT_TRUE(close_session(t.slot, letter).has_value());
    }
    const auto rows = kept_documents(t.slot, 1);
    ASSERT_TRUE(rows.has_value());
    const auto row = std::find_if(rows->begin(), rows->end(), [](const KeptRow& r) { return r.title == "letter-de.txt"; });
    ASSERT_NE(row, rows->end());

    // Opened again as the window opens it, while the disk is still full.
    const auto again = open_session(t.slot, std::nullopt, "de");
    const auto refused = open_kept_document(t.slot, 1, row->number, false, again);
    ASSERT_FALSE(refused.has_value()) << "the entry on disk lacks the word protected since";
    EXPECT_TRUE(refused.error().is<api_error::StorageRefused>()) << refused.error().describe();
    EXPECT_EQ(std::optional<ApiError>(refused.error()), last_error_now(t));
    EXPECT_TRUE(testing::bench_of(t, again).text.empty()) << "nothing opened";
    EXPECT_FALSE(build_payload(t.slot, again).has_value()) << "nothing to send";

    t.files.clear();
    ASSERT_TRUE(open_kept_document(t.slot, 1, row->number, false, again).has_value());
    ASSERT_TRUE(scan(t.slot, again).has_value());
    answer_every_waiting(t, again);
    const Bench reopened = testing::bench_of(t, again);
    EXPECT_GE(reopened.protections.size(), imported + 1);
    const auto word = std::find_if(reopened.protections.begin(), reopened.protections.end(), [](const Protection& p) {
      return p.start == mietvertrag().start && p.end == mietvertrag().end;
    });
    ASSERT_NE(word, reopened.protections.end());
    EXPECT_EQ(word->source, Source::ByHand);
    const auto token = reopened.tokens.find(word->token);
    ASSERT_NE(token, reopened.tokens.end());
    EXPECT_EQ(token->second.value, "Mietvertrag");
    const auto handle = build_payload(t.slot, again);
    ASSERT_TRUE(handle.has_value()) << handle.error().describe();
    const auto out = payload_view(t.slot, *handle);
    ASSERT_TRUE(out.has_value()) << out.error().describe();
    EXPECT_EQ(out->text.find("Mietvertrag"), std::string::npos) << "leaves in clear";
    EXPECT_TRUE(hand_mark_on_disk(t.dir.path()));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run(c);
  }
}

// A conversation the core began for a document, whose file could not be
// written: the keeping that gets through ends the beginning, so the
// document's tokens are the conversation's and the conversation is named by
// its number, as if the disk had never refused.
TEST(PersistBench, ABeginningTheCoreMadeIsEndedByTheKeepingAfterIt) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "the letter closed meanwhile" : "the letter open");
    TestStore t;
    t.create_vault();
    // Imported while the vault was locked, the letter is kept nowhere; the
    // word protected by hand begins its conversation.
    t.lock_vault();
    const auto letter = imported_letter(t, "letter-de.txt");
    ASSERT_TRUE(vault_unlock_with_passphrase(SecretText("passphrase"), t.slot).has_value());
    ASSERT_TRUE(conversations(t.slot).empty());
    t.files.fail_at(testing::FileStep::Write, "1.qs");
    ASSERT_TRUE(protect_mietvertrag(t, letter).has_value());
    ASSERT_TRUE(last_error_now(t).has_value());
    const Bench in_memory = t.slot.run_polled([&](Store& s) { return s.open_documents.at(letter); });
    if (closed) {
      ASSERT_TRUE(close_session(t.slot, letter).has_value());
    }
    t.files.clear();
    a_later_step(t);
    EXPECT_FALSE(last_error_now(t).has_value());

    const auto rows = conversations(t.slot);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Sitzung 1");
    EXPECT_EQ(conversation_open(t.slot), 1u);
    const auto naming = t.step([](Store& s) { return session_naming(s.vault, 1); });
    ASSERT_TRUE(naming.has_value());
    const auto record = record_of(t, 1);
    ASSERT_TRUE(record.has_value());
    ASSERT_EQ(record->kept.size(), 1u);
    const KeptEntry& entry = record->kept[0];
    EXPECT_EQ(entry.marks.size(), in_memory.protections.size());
    std::map<std::string, std::set<std::string>> tokens_of_word;
    for (const KeptMark& m : entry.marks) {
      tokens_of_word[entry.text.substr(m.start, m.end - m.start)].insert(m.token);
      EXPECT_EQ(parse_token(m.token)->name_space, naming->name_space) << m.token;
    }
    for (const auto& [word, tokens] : tokens_of_word) EXPECT_EQ(tokens.size(), 1u) << word;
  }
}

// Every end of a keeping's chances tries it first. Failing again, it goes
// ahead with the failure still what the store says, and a step once the
// disk takes it again keeps the change; only a move of the data directory,
// which would leave the change behind, is refused.
TEST(PersistBench, EveryEndTriesAKeepingThatFailedFirst) {
  struct Case {
    const char* name;
    // `other` is a document opened before the keeping failed.
    std::function<void(TestStore&, std::uint32_t letter, std::uint32_t other,
                       const std::filesystem::path& elsewhere, bool restored)>
        end;
    std::function<bool(Store&, std::uint32_t letter)> went_ahead;
    bool goes_ahead_failing;  // when writes still fail
    bool kept_later;          // by a step once writes succeed again, after that
  };
  const Case cases[] = {
      {"closing the document",
       [](TestStore& t, std::uint32_t letter, std::uint32_t, const auto&, bool) {
         EXPECT_TRUE(close_session(t.slot, letter));
       },
       [](Store& s, std::uint32_t letter) { return find_bench(s, letter) == nullptr; }, true, true},
      {"locking the vault",
       [](TestStore& t, std::uint32_t, std::uint32_t, const auto&, bool) { vault_lock(t.slot); },
       [](Store& s, std::uint32_t) { return s.vault.model() == nullptr; }, true, false},
      {"moving the data directory",
       [](TestStore& t, std::uint32_t, std::uint32_t, const std::filesystem::path& elsewhere, bool restored) {
         const auto moved = set_data_dir(elsewhere.string(), t.slot);
         EXPECT_EQ(moved.has_value(), restored);
         if (!restored) {
           EXPECT_TRUE(moved.error().is<api_error::StorageRefused>()) << moved.error().describe();
         }
       },
       [](Store& s, std::uint32_t) { return s.vault.model() == nullptr; }, false, true},
      {"moving the data directory while locked",
       [](TestStore& t, std::uint32_t, std::uint32_t, const std::filesystem::path& elsewhere, bool restored) {
         vault_lock(t.slot);
         const auto moved = set_data_dir(elsewhere.string(), t.slot);
         EXPECT_EQ(moved.has_value(), restored);
         if (!restored) {
           EXPECT_TRUE(moved.error().is<api_error::StorageRefused>()) << moved.error().describe();
         }
       },
       [](Store& s, std::uint32_t) { return s.vault.model() == nullptr; }, true, false},
      {"the last runtime ending",
       [](TestStore& t, std::uint32_t, std::uint32_t, const auto&, bool) { api::keep_waiting_documents(t.slot); },
       [](Store&, std::uint32_t) { return true; }, true, true},
      {"the alarm ringing for another document's answer",
       [](TestStore& t, std::uint32_t, std::uint32_t other, const auto&, bool) {
         ASSERT_TRUE(answer_finding(t.slot, other, 1, FindingAnswer::Protect).has_value());
         ASSERT_TRUE(answer_finding(t.slot, other, 2, FindingAnswer::Protect).has_value());
         t.clock.advance(kAnswerKeepingGap);
         EXPECT_TRUE(t.alarm->ring_if_due());
       },
       [](Store&, std::uint32_t) { return true; }, true, true},
      {"an answer on another document",
       [](TestStore& t, std::uint32_t, std::uint32_t other, const auto&, bool) {
         ASSERT_TRUE(answer_finding(t.slot, other, 1, FindingAnswer::Protect).has_value());
       },
       [](Store&, std::uint32_t) { return true; }, true, true},
  };
  // A case in a function of its own: a fatal failure ends that case alone.
  const auto run = [](const Case& c, bool restored) {
    TestStore t;
    testing::TempDir elsewhere;
    t.create_vault();
    const auto letter = imported_letter(t, "letter-de.txt");
    const auto other = another_three_waiting(t);
    t.files.fail_at(testing::FileStep::Write, "1.qs");
    ASSERT_TRUE(protect_mietvertrag(t, letter).has_value());
    ASSERT_TRUE(last_error_now(t).has_value());
    EXPECT_FALSE(t.alarm->due().has_value()) << "a failed keeping rings no alarm of its own";
    if (restored) t.files.clear();

    c.end(t, letter, other, elsewhere.path(), restored);
    t.files.clear();
    EXPECT_EQ(t.slot.run_polled([&](Store& s) { return c.went_ahead(s, letter); }),
              restored || c.goes_ahead_failing);
    EXPECT_EQ(hand_mark_on_disk(t.dir.path()), restored);
    EXPECT_EQ(last_error_now(t).has_value(), !restored);
    if (restored) return;
    a_later_step(t);
    EXPECT_EQ(hand_mark_on_disk(t.dir.path()), c.kept_later);
    EXPECT_EQ(last_error_now(t).has_value(), !c.kept_later);
  };
  for (const auto& c : cases) {
    for (const bool restored : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (restored ? ", writes restored" : ", writes still failing"));
      run(c, restored);
    }
  }
}

// The reads the window polls while a value is shown keep nothing first, so
// that a full disk is not written to at every poll; the workspace's own
// snapshot, read after every change, keeps what is due.
TEST(PersistBench, PolledReadsLeaveAKeepingThatFailedToTheNextStep) {
  struct Case {
    const char* name;
    std::function<void(TestStore&, std::uint32_t letter)> read;
  };
  const Case cases[] = {
      {"the store's revision", [](TestStore& t, std::uint32_t) { (void)store_revision(t.slot); }},
      {"the vault value shown", [](TestStore& t, std::uint32_t) { (void)reveal_state(t.slot); }},
      {"the tokens shown",
       [](TestStore& t, std::uint32_t letter) { EXPECT_TRUE(revealed_tokens(letter, t.slot).has_value()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    t.create_vault();
    const auto letter = imported_letter(t, "letter-de.txt");
    t.files.fail_at(testing::FileStep::Write, "1.qs");
    ASSERT_TRUE(protect_mietvertrag(t, letter).has_value());
    t.files.clear();
    c.read(t, letter);
    EXPECT_FALSE(hand_mark_on_disk(t.dir.path()));
    EXPECT_TRUE(last_error_now(t).has_value());
    ASSERT_TRUE(workspace_snapshot(t.slot, letter).has_value());
    EXPECT_TRUE(hand_mark_on_disk(t.dir.path()));
    EXPECT_FALSE(last_error_now(t).has_value());
  }
}

// What made a keeping due is gone: a question alone whose word protected by
// hand could not be kept, then cleared; or an import answered as refused,
// whose document the window then closes. One step later nothing is due,
// though the disk still refuses, and once it takes writes again nothing of
// the refused document is kept.
TEST(PersistBench, ADocumentLeftWithNothingToKeepIsDueNoMore) {
  struct Case {
    const char* name;
    const char* failing;
    std::function<void(TestStore&, const char* failing)> due_then_gone;
    const char* never_kept;  // the title it would be kept under; a chat has none
  };
  const auto a_question_cleared = [](TestStore& t, const char* failing) {
    (void)imported_letter(t, "letter-de.txt");
    const auto question = open_session(t.slot, std::nullopt, "de");
    ASSERT_TRUE(conversation_begin("Frage", question, t.slot).has_value());
    ASSERT_TRUE(set_question(t.slot, question, "Wer ist Mietvertrag?").has_value());
    t.files.fail_at(testing::FileStep::Write, failing);
    ASSERT_TRUE(protect(t.slot, question, {8, 19}, Scope::Conversation, Kind::Contract).has_value());
    ASSERT_TRUE(last_error_now(t).has_value());
    ASSERT_TRUE(set_question(t.slot, question, "").has_value());
  };
  const auto an_import_refused = [](TestStore& t, const char* failing) {
    t.files.fail_at(testing::FileStep::Write, failing);
    const auto letter = open_session(t.slot, std::nullopt, "de");
    ASSERT_FALSE(import_document(t.slot, letter, "letter-de.txt", std::as_bytes(std::span(letter_text())),
                                 DocumentKind::Txt).has_value());
    ASSERT_TRUE(close_session(t.slot, letter).has_value());
  };
  const Case cases[] = {
      {"a question cleared, vault.qv refused", "vault.qv", a_question_cleared, ""},
      {"a question cleared, its session file refused", "2.qs", a_question_cleared, ""},
      {"an import refused at vault.qv, then closed", "vault.qv", an_import_refused, "letter-de.txt"},
      {"an import refused at its session file, then closed", "1.qs", an_import_refused, "letter-de.txt"},
  };
  const auto run = [](const Case& c) {
    TestStore t;
    t.create_vault();
    c.due_then_gone(t, c.failing);
    a_later_step(t);
    EXPECT_FALSE(last_error_now(t).has_value());
    EXPECT_TRUE(keep_what_is_due(t.slot).has_value());

    t.files.clear();
    a_later_step(t);
    for (const ConversationRow& row : conversations(t.slot)) {
      const auto kept = kept_documents(t.slot, row.number);
      ASSERT_TRUE(kept.has_value());
      for (const KeptRow& entry : *kept) EXPECT_NE(entry.title, c.never_kept) << row.name << " keeps it";
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run(c);
  }
}

// A document closed while its keeping was due, with no conversation left to
// keep it in: the step that keeps it begins one for it, and leaves the
// conversation the user has open as it was.
TEST(PersistBench, AClosedDocumentKeptLaterOpensNoConversationOfItsOwn) {
  TestStore t;
  t.create_vault();
  t.lock_vault();
  const auto letter = imported_letter(t, "letter-de.txt");
  ASSERT_TRUE(vault_unlock_with_passphrase(SecretText("passphrase"), t.slot).has_value());
  t.files.fail_at(testing::FileStep::Write, "vault.qv");
  ASSERT_TRUE(protect_mietvertrag(t, letter).has_value());
  ASSERT_TRUE(last_error_now(t).has_value());
  ASSERT_TRUE(close_session(t.slot, letter).has_value());
  ASSERT_EQ(conversation_open(t.slot), std::nullopt);

  t.files.clear();
  a_later_step(t);
  EXPECT_FALSE(last_error_now(t).has_value());
  EXPECT_EQ(conversation_open(t.slot), std::nullopt);
  EXPECT_EQ(conversations(t.slot).size(), 1u);
  EXPECT_TRUE(hand_mark_on_disk(t.dir.path()));
}

// A keeping that failed before a lock is tried again after the unlock in
// the conversation open at the lock, not in a new one; a wrong passphrase
// first changes nothing of that.
TEST(PersistBench, AKeepingThatFailedBeforeALockGoesBackToItsConversation) {
  struct Case {
    const char* name;
    bool wrong_first;
    bool closed;  // the letter closed before the lock
  };
  const Case cases[] = {
      {"the right passphrase", false, false},
      {"a wrong passphrase before the right one", true, false},
      {"the letter closed before the lock", false, true},
  };
  for (const auto& [name, wrong_first, closed] : cases) {
    SCOPED_TRACE(name);
    TestStore t;
    t.create_vault();
    const auto letter = a_letter_whose_keeping_failed(t, closed);
    vault_lock(t.slot);
    t.files.clear();
    a_later_step(t);
    EXPECT_TRUE(last_error_now(t).has_value()) << "a locked vault keeps nothing";

    if (wrong_first) {
      EXPECT_EQ(vault_unlock_with_passphrase(SecretText("wrong passphrase"), t.slot).error(),
                api_error::VaultAuthenticationFailed{});
      a_later_step(t);
    }
    ASSERT_TRUE(vault_unlock_with_passphrase(SecretText("passphrase"), t.slot).has_value());
    a_later_step(t);
    EXPECT_FALSE(last_error_now(t).has_value());
    t.step([&](Store& s) {
      EXPECT_EQ(s.vault.model()->sessions.size(), 1u);
      EXPECT_EQ(s.open_conversation, 1u);
      if (!closed) {
        EXPECT_EQ(s.open_documents.at(letter).kept_at, (KeptRef{1, 1, KeptKind::Document}));
      }
    });
    EXPECT_TRUE(hand_mark_on_disk(t.dir.path()));
  }
}

// Whether a store started afresh finds the letter kept as it stands now.
bool kept_as_it_stands(TestStore& t, std::uint32_t letter) {
  const std::size_t places = t.slot.run_polled([&](Store& s) {
    const auto open = s.open_documents.find(letter);
    return (open != s.open_documents.end() ? open->second : s.closed_while_due.at(letter)).protections.size();
  });
  TestStore restarted;
  restarted_over(restarted, t.dir.path());
  const auto entry = kept_after_a_restart(restarted, "letter-de.txt");
  return entry && entry->marks.size() == places;
}

// What the window asks before it closes: everything due kept now, or why
// it cannot be.
TEST(KeepWhatIsDue, KeepsWhatIsDueOrSaysWhyNot) {
  struct Case {
    const char* name;
    std::function<void(TestStore&, std::uint32_t letter)> meanwhile;
    std::optional<ApiError> answer;  // nothing when all is kept
    bool kept;  // the letter on disk as it stands
  };
  const auto refused_keep = [](TestStore& t, std::uint32_t letter) {
    t.files.fail_at(testing::FileStep::Write, "1.qs");
    ASSERT_TRUE(protect_mietvertrag(t, letter).has_value());
  };
  const Case cases[] = {
      {"nothing due", [](TestStore&, std::uint32_t) {}, std::nullopt, true},
      {"a keeping that failed, the disk still full", refused_keep,
       storage_refused("the disk refused the write"), false},
      {"a keeping that failed, space found again",
       [&](TestStore& t, std::uint32_t letter) {
         refused_keep(t, letter);
         t.files.clear();
       },
       std::nullopt, true},
      {"answers waiting for their gap",
       [](TestStore& t, std::uint32_t letter) {
         ASSERT_TRUE(protect_mietvertrag(t, letter).has_value());
         answer_every_waiting(t, letter);
         ASSERT_FALSE(t.slot.run_polled([](Store& s) { return s.keeping_waits.empty(); }));
       },
       std::nullopt, true},
      {"a keeping that failed, the letter closed, the disk still full",
       [&](TestStore& t, std::uint32_t letter) {
         refused_keep(t, letter);
         ASSERT_TRUE(close_session(t.slot, letter).has_value());
       },
       storage_refused("the disk refused the write"), false},
      {"a keeping that failed before the vault locked",
       [&](TestStore& t, std::uint32_t letter) {
         refused_keep(t, letter);
         t.lock_vault();
       },
       api_error::VaultLocked{}, false},
  };
  // A case in a function of its own: a fatal failure ends that case alone.
  const auto run = [](const Case& c) {
    TestStore t;
    t.create_vault();
    const auto letter = imported_letter(t, "letter-de.txt");
    c.meanwhile(t, letter);
    const auto kept = keep_what_is_due(t.slot);
    t.files.clear();
    if (c.answer) {
      ASSERT_FALSE(kept.has_value());
      if (c.answer->is<api_error::StorageRefused>()) {
        EXPECT_TRUE(kept.error().is<api_error::StorageRefused>()) << kept.error().describe();
      } else {
        EXPECT_EQ(kept.error(), *c.answer);
      }
    } else {
      EXPECT_TRUE(kept.has_value()) << kept.error().describe();
      EXPECT_FALSE(last_error_now(t).has_value());
    }
    EXPECT_EQ(kept_as_it_stands(t, letter), c.kept);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run(c);
  }
}

}  // namespace
}  // namespace quillet
