/*
 * Checks that turns are recorded in a conversation and read back with their tokens resolved. A
 * turn is stored with its tokens still in the text; reading it splits request and answer into
 * segments and looks each token up in the given document and in the vault. The same stored turn
 * can therefore read differently later, once a document or the vault knows more. The tests record
 * through the open conversation or directly by number, then compare the rows.
 */
#include "ops/sessions/turns.h"

#include "ops/sessions/chats.h"
#include "ops/sessions/conversations.h"
#include "ops/document/open_documents.h"
#include "support/test_store.h"
#include "ops/document/begin_and_enter.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::TestStore;

// These only need to have the form of tokens. No store knows them until a test adds them to a
// document or to the vault.
constexpr const char* kAnna = "__Q_AB12_PERSON_1A2B__";
constexpr const char* kBerg = "__Q_AB12_PERSON_3C4D__";
constexpr const char* kMail = "__Q_AB12_EMAIL_5E6F__";

// Begins the conversation and leaves it open, which conversation_record relies on since it is
// given no number. Gives 0 on failure.
std::uint32_t begun(TestStore& t) {
  auto row = conversation_begin("Vertrag", std::nullopt, t.slot);
  EXPECT_TRUE(row.has_value()) << row.error().describe();
  return row ? row->number : 0;
}

TEST(Turns, ConversationRecordWritesToTheOpenConversationsCurrentChat) {
  TestStore t;
  t.create_vault();
  const std::uint32_t n = begun(t);
  // Set before recording, because the turn takes its time from the clock at that moment.
  t.clock.set_unix(1'800'000'000);
  const TurnVia via = turn_via::Through{"openai", "gpt"};
  const TurnDocument document = turn_document::Named{"vertrag.pdf"};
  EXPECT_EQ(conversation_record("eins", "Antwort", via, document, t.slot).value(), 1u);
  ASSERT_EQ(end_the_chat(n, t.slot).value(), 2u);
  // The returned count runs over the whole conversation: this is the first turn of chat 2, yet the
  // result is 2.
  EXPECT_EQ(conversation_record("zwei", "", turn_via::Pasted{}, turn_document::Typed{}, t.slot).value(), 2u);

  // Without a document, only the vault could restore tokens. Turns of both chats come back in the
  // order they were recorded.
  const auto rows = conversation_turns(n, std::nullopt, t.slot).value();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].request_text, "eins");
  EXPECT_EQ(rows[0].answer_text, "Antwort");
  EXPECT_EQ(rows[0].via, via);
  EXPECT_EQ(rows[0].document, document);
  EXPECT_EQ(rows[0].chat, 1u);
  EXPECT_EQ(rows[0].time, 1'800'000'000u);
  EXPECT_EQ(rows[0].kept_reference, std::nullopt);
  EXPECT_EQ(rows[1].chat, 2u);
  // Text without tokens is a single segment of words.
  EXPECT_EQ(rows[1].question, (std::vector<Segment>{{"zwei", Piece::Words}}));
}

TEST(Turns, AKeptReferenceIsReadAsItsKindAndNumber) {
  struct Case {
    const char* name;
    std::optional<KeptRef> kept;
    std::optional<std::string> reference;
  };
  // The second number is the one that shows in the reference: {1, 3, Document} reads "doc3", not
  // "doc1". With NotKept the number 4 is ignored and there is no reference at all.
  const Case cases[] = {
      {"none", std::nullopt, std::nullopt},
      {"not kept", KeptRef{1, 4, KeptKind::NotKept}, std::nullopt},
      {"a document", KeptRef{1, 3, KeptKind::Document}, "doc3"},
      {"a chat", KeptRef{1, 12, KeptKind::Chat}, "chat12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    t.create_vault();
    const std::uint32_t n = begun(t);
    auto count = t.step([&](Store& s) {
      return record_turn(s, n, "Frage", "", {}, turn_via::Pasted{}, turn_document::Typed{}, c.kept);
    });
    ASSERT_EQ(count.value(), 1u);
    EXPECT_EQ(conversation_turns(n, std::nullopt, t.slot).value().at(0).kept_reference, c.reference);
  }
}

TEST(Turns, TokensAreRestoredFromTheDocumentOrTheVaultElseListedOnce) {
  TestStore t;
  t.create_vault();
  const std::uint32_t n = begun(t);
  // Anna stands twice in the request and Berg in both texts, so a list that repeated names would
  // show it.
  const std::string request = std::string("Was schreibt ") + kAnna + " an " + kBerg + " und " + kAnna + "?";
  const std::string answer = std::string(kBerg) + " antwortet " + kMail;
  auto count = t.step([&](Store& s) {
    return record_turn(s, n, request, answer, {kAnna, kBerg}, turn_via::Pasted{},
                       turn_document::Typed{}, std::nullopt);
  });
  ASSERT_EQ(count.value(), 1u);

  // Nothing knows them.
  auto row = conversation_turns(n, std::nullopt, t.slot).value().at(0);
  // Names are listed by first appearance, request before answer: Anna, Berg, then the mail, each
  // once although Anna occurs twice.
  EXPECT_EQ(row.names_from_other_sessions, (std::vector<std::string>{kAnna, kBerg, kMail}));
  EXPECT_EQ(row.request_text, request);
  // Index 1 because the words before the first token form segment 0.
  EXPECT_EQ(row.question.at(1), (Segment{kAnna, Piece::Unresolved}));

  // The document knows Anna, the vault remembers Berg; the mail was never
  // listed with the turn, so it stays.
  const auto d = open_session(t.slot, std::nullopt, "de");
  t.step([&](Store& s) {
    insert_token(s.open_documents.at(d).tokens, kAnna, TokenEntry{.value = "Anna"});
  });
  // The vault resolves a token through an exemption that lists it, and the exemption's text is
  // what gets shown.
  t.teach([](VaultModel& m) {
    m.exemptions.push_back(Exemption{.number = 1, .text = "Berg", .tokens = {kBerg}});
  });
  // The turn is not recorded again; only the reading differs, now with document d. The two sources
  // are combined within one text, Anna from the document and Berg from the vault.
  row = conversation_turns(n, d, t.slot).value().at(0);
  EXPECT_EQ(row.names_from_other_sessions, (std::vector<std::string>{kMail}));
  EXPECT_EQ(row.question, (std::vector<Segment>{{"Was schreibt ", Piece::Words},
                                                {"Anna", Piece::Restored},
                                                {" an ", Piece::Words},
                                                {"Berg", Piece::Restored},
                                                {" und ", Piece::Words},
                                                {"Anna", Piece::Restored},
                                                {"?", Piece::Words}}));
  EXPECT_EQ(row.answer, (std::vector<Segment>{{"Berg", Piece::Restored},
                                              {" antwortet ", Piece::Words},
                                              {kMail, Piece::Unresolved}}));
}

}  // namespace
}  // namespace quillet
