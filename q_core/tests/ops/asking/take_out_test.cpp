/*
 * Checks how a document's payload or its chat is taken out of the store, and how a text that came
 * back is read. The tests import a letter or set a question, call payload_to_take_out or
 * chat_to_take_out, and compare the result with the open document: its token table, kept payloads,
 * payload counter and kept reference. Repeated take-outs share one answer-page token, and
 * protected values go out as tokens. For the way back, the text is handed as bytes to
 * read_a_document_that_came_back after the document was closed, so restoring rests on what the
 * vault keeps.
 */
#include "ops/asking/take_out.h"

#include "documents/read_document.h"
#include "ops/asking/answers.h"
#include "ops/asking/payloads.h"
#include "ops/sessions/read_back.h"
#include "ops/document/request.h"
#include "ops/document/import.h"
#include "ops/document/kept_documents.h"
#include "ops/document/open_documents.h"
#include "tokens/token_text.h"
#include "support/open_text.h"
#include "support/test_store.h"
#include "ops/sessions/session_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quillet {
namespace {

using testing::bench_of;
using testing::open_text;
using testing::TestStore;

constexpr const char* kLetter =
    "Mail anna@example.org about the invoice.\n"
    "Pay into DE89 3704 0044 0532 0130 00 by Friday.\n";
constexpr const char* kEmail = "anna@example.org";
constexpr const char* kIban = "DE89 3704 0044 0532 0130 00";
// A token of a namespace that no conversation of any vault here holds.
constexpr const char* kForeignToken = "__Q_ZZ99_EMAIL_77AB__";

// No protected value of the document (nor of the fixture) stands anywhere in
// a text that was taken out.
void expect_no_protected_value(const Bench& bench, const std::vector<std::string>& texts) {
  // The table gives the spellings the document knows of; the fixture's own values are added so
  // that a value that never reached the table is still searched for. The compact IBAN is listed
  // separately because a search for the spaced spelling would miss it.
  std::vector<std::string> secrets = protected_spellings(bench.tokens);
  secrets.insert(secrets.end(), {kEmail, kIban, "DE89370400440532013000"});
  for (const auto& secret : secrets) {
    if (secret == kAnswerPageValue) continue;  // the answer page's own marker, no one's data
    for (const auto& text : texts) {
      SCOPED_TRACE(secret);
      EXPECT_EQ(text.find(secret), std::string::npos) << text;
    }
  }
}

// The table is keyed by token, so the same marker could sit under two tokens without a clash;
// counting by value is what shows a second registration.
std::size_t answer_page_entries(const Bench& bench) {
  return static_cast<std::size_t>(std::count_if(
      bench.tokens.begin(), bench.tokens.end(),
      [](const auto& entry) { return entry.second.value == kAnswerPageValue; }));
}

bool carries(const Payload& payload, const std::string& token) {
  return std::find(payload.tokens.begin(), payload.tokens.end(), token) != payload.tokens.end();
}

// Searches by value because the table is keyed by token, and returns the first match. On no match
// it records a test failure and returns an empty string; a find for that would succeed at position
// 0, so the recorded failure is what keeps such a check from passing unnoticed.
std::string token_of(const Bench& bench, std::string_view value) {
  for (const auto& [token, entry] : bench.tokens) {
    if (entry.value == value) return token;
  }
  ADD_FAILURE() << "no token for " << value;
  return {};
}

// The letter imported into a new unlocked vault, which begins conversation 1
// ("Session 1") and keeps the letter there (as a chat: it has no file name);
// nothing waits.
struct LetterInConversation {
  // GoogleTest's ASSERT macros return from the enclosing function and cannot be used in a
  // constructor. A failed step here is therefore recorded by EXPECT, and the test body still runs.
  LetterInConversation() {
    t.create_vault();
    n = open_session(t.slot, std::nullopt, "en");
    auto view = import_text(t.slot, n, kLetter);
    EXPECT_TRUE(view.has_value()) << view.error().describe();
    const Bench b = bench_of(t, n);
    // Payloads are refused with OpenSuggestions while findings wait, so the tests built on this
    // letter depend on the import leaving none open.
    EXPECT_TRUE(std::none_of(b.findings.begin(), b.findings.end(), is_waiting));
    EXPECT_EQ(b.kept_at, (KeptRef{1, 1, KeptKind::Chat}));
  }
  Bench bench() { return bench_of(t, n); }

  TestStore t;
  std::uint32_t n = 0;
};

std::vector<std::byte> bytes_of(std::string_view text) {
  std::vector<std::byte> out(text.size());
  std::transform(text.begin(), text.end(), out.begin(), [](char c) { return std::byte(c); });
  return out;
}

std::string joined(const std::vector<Segment>& segments) {
  std::string out;
  for (const auto& s : segments) out += s.text;
  return out;
}

TEST(PayloadToTakeOut, TwiceRegistersTheAnswerPageOnceAndKeepsTheKeptEntry) {
  LetterInConversation c;
  const auto earlier = build_payload(c.t.slot, c.n);  // kept before the answer page exists
  ASSERT_TRUE(earlier.has_value()) << earlier.error().describe();

  const auto first = payload_to_take_out(c.t.slot, c.n);
  ASSERT_TRUE(first.has_value()) << first.error().describe();
  // The second call must find the marker already in the table and reuse its token; a new one would
  // make the count below 2 and leave two tokens for one page.
  const auto second = payload_to_take_out(c.t.slot, c.n);
  ASSERT_TRUE(second.has_value()) << second.error().describe();

  ASSERT_TRUE(first->answer_page_token.has_value());
  EXPECT_EQ(second->answer_page_token, first->answer_page_token);
  const std::string& token = *first->answer_page_token;
  const Bench b = c.bench();
  EXPECT_EQ(answer_page_entries(b), 1u);
  EXPECT_EQ(b.answer_page_token, token);
  EXPECT_EQ(b.tokens.at(token), (TokenEntry{.value = "Quillet-svara",
                                           .detail = "the answer page of a q-pdf",
                                           .scope = Scope::Conversation,
                                           .source = Source::GeneralRule,
                                           .kind = Kind::Custom}));
  const auto parts = parse_token(token);
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ(parts->name_space, b.naming.name_space);  // the conversation's naming

  // Every kept payload carries it, the one built before it was registered too;
  // the letter's text went out with its values as tokens.
  ASSERT_EQ(b.payloads.size(), 3u);
  for (const auto& [number, payload] : b.payloads) {
    SCOPED_TRACE(number);
    EXPECT_TRUE(carries(payload, token));
  }
  EXPECT_EQ(first->text, second->text);
  EXPECT_NE(first->text.find(token_of(b, kEmail)), std::string::npos);

  // The letter stays kept where it was, under its number.
  EXPECT_EQ(b.kept_at, (KeptRef{1, 1, KeptKind::Chat}));
  // Three payloads were built from the letter, yet the conversation must hold it once; a take-out
  // that kept the document again would give a second entry here.
  const auto kept = kept_documents(c.t.slot, 1);
  ASSERT_TRUE(kept.has_value()) << kept.error().describe();
  ASSERT_EQ(kept->size(), 1u);
  EXPECT_EQ(kept->front().name, "chat1");
  expect_no_protected_value(b, {first->text, second->text});
}

TEST(PayloadToTakeOut, AQuestionAloneBeginsTheDefaultConversationFirst) {
  TestStore t;
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "en");
  ASSERT_TRUE(set_question(t.slot, n, std::string("Who writes from ") + kEmail + "?").has_value());
  // Setting a question must not begin a conversation by itself. Checking this first shows that the
  // conversation seen after the take-out comes from that call.
  EXPECT_EQ(t.step([](Store& s) { return s.open_conversation; }), std::nullopt);

  const auto view = payload_to_take_out(t.slot, n);
  ASSERT_TRUE(view.has_value()) << view.error().describe();
  EXPECT_EQ(t.step([](Store& s) { return s.open_conversation; }), 1u);
  EXPECT_EQ(view->session, (PayloadSession{1, "Session 1"}));
  const Bench b = bench_of(t, n);
  EXPECT_EQ(view->text, b.safe_request);  // a question payload: the request alone
  EXPECT_EQ(view->answer_page_token, b.answer_page_token);
  ASSERT_TRUE(view->answer_page_token.has_value());
  // The namespace is compared with the one the document has after the call, so the conversation
  // has to be begun before the marker gets its token; the other order would leave a token from the
  // earlier naming.
  EXPECT_EQ(parse_token(*view->answer_page_token)->name_space, b.naming.name_space);
  EXPECT_EQ(b.kept_at, KeptRef{});
  expect_no_protected_value(b, {view->text});
}

TEST(PayloadToTakeOut, ARefusedPayloadLeavesTheAnswerPageRegistered) {
  TestStore t;
  const auto n = open_text(t, "anna anna");
  t.step([&](Store& s) {
    // The table, the protection and the sent form are written straight into the open document. The
    // value anna then stands unreplaced in safe_request, and building the payload has to be
    // refused.
    Bench& b = s.open_documents.at(n);
    insert_token(b.tokens, "__Q_AB12_CUSTOM_AAAA__", TokenEntry{.value = "anna", .kind = Kind::Custom});
    b.protections = {{"__Q_AB12_CUSTOM_AAAA__", 0, 4}};
    b.safe_request = "anna";  // a sent form that lets the value out
  });
  const auto view = payload_to_take_out(t.slot, n);
  ASSERT_FALSE(view.has_value());
  EXPECT_TRUE(view.error().is<api_error::PayloadRefused>()) << view.error().describe();
  const Bench b = bench_of(t, n);
  // The refusal comes after the marker was registered: no payload is kept, but the token and its
  // table entry remain.
  EXPECT_TRUE(b.payloads.empty());
  ASSERT_TRUE(b.answer_page_token.has_value());
  EXPECT_EQ(b.tokens.at(*b.answer_page_token).value, kAnswerPageValue);
}

TEST(TakingOut, RefusesAndBuildsNothing) {
  struct Case {
    const char* name;
    std::function<std::uint32_t(TestStore&)> open;  // the document, in a prepared store
    std::function<Result<void>(TestStore&, std::uint32_t)> take;
    ApiError refusal;
  };
  // Marks Anna (0 to 4), Bert (9 to 13) and the word between them (5 to 8). The third finding is
  // already protected and must not be counted, which is why the expected error says 2 and not 3.
  const auto waiting = [](TestStore& t) {
    const auto n = open_text(t, "Anna and Bert");
    t.step([&](Store& s) {
      auto& findings = s.open_documents.at(n).findings;
      findings.push_back(BenchFinding{.start = 0, .end = 4, .number = 1});
      findings.push_back(BenchFinding{.start = 9, .end = 13, .number = 2});
      findings.push_back(BenchFinding{.start = 5, .end = 8, .number = 3, .state = MarkState::Protected});
    });
    return n;
  };
  const auto document = [](TestStore& t, std::uint32_t n) -> Result<void> {
    auto view = payload_to_take_out(t.slot, n);
    return view ? Result<void>{} : fail(view.error());
  };
  const auto chat = [](TestStore& t, std::uint32_t n) -> Result<void> {
    auto taken = chat_to_take_out(t.slot, n);
    return taken ? Result<void>{} : fail(taken.error());
  };
  // A conversation with no turn yet, the document kept in it, a question set.
  const auto asked_in_new_conversation = [](TestStore& t) {
    // A turn is recorded when an answer is ingested, not when a question is set, so this
    // conversation stays without one.
    t.create_vault();
    const auto n = open_session(t.slot, std::nullopt, "en");
    EXPECT_TRUE(import_text(t.slot, n, kLetter).has_value());
    EXPECT_TRUE(set_question(t.slot, n, "What is due?").has_value());
    return n;
  };
  const Case cases[] = {
      {"a document that is not open", [](TestStore& t) { return open_text(t, "x") + 1; }, document,
       api_error::InvalidSession{}},
      {"a chat of a document that is not open", [](TestStore& t) { return open_text(t, "x") + 1; },
       chat, api_error::InvalidSession{}},
      {"findings still waiting", waiting, document, api_error::OpenSuggestions{2}},
      {"a chat with findings still waiting", waiting, chat, api_error::OpenSuggestions{2}},
      {"no text and a blank question", [](TestStore& t) { return open_text(t, "", " \n\t"); },
       document, api_error::NothingToSend{}},
      {"a chat with no conversation open", [](TestStore& t) { return open_text(t, "Contract", "Why?"); },
       chat, api_error::NothingToSend{}},
      {"a chat whose open chat has no turns", asked_in_new_conversation, chat,
       api_error::NothingToSend{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    const auto n = c.open(t);
    // A document that is not open has no counter, so 0 takes its place and the later check returns
    // early for it.
    const auto before = t.step([&](Store& s) {
      const Bench* b = find_bench(s, n);
      return b ? b->next_payload : 0;
    });
    const auto taken = c.take(t, n);
    ASSERT_FALSE(taken.has_value());
    EXPECT_EQ(taken.error(), c.refusal);
    t.step([&](Store& s) {
      const Bench* b = find_bench(s, n);
      if (!b) return;
      EXPECT_EQ(b->next_payload, before);  // no payload number was spent
      // Unlike a payload refused for its content, these refusals happen before the marker is
      // registered, so the document is left without an answer-page token.
      EXPECT_EQ(b->answer_page_token, std::nullopt);
      EXPECT_EQ(answer_page_entries(*b), 0u);
    });
  }
}

std::vector<Turn> load_turns(LetterInConversation& c) {
  // load_session can fail, or succeed with no record for the number. Both end in an empty list,
  // but only a failed read is reported here; for a missing record the callers' size checks fail.
  return c.t.step([](Store& s) {
    auto record = load_session(s, 1);
    EXPECT_TRUE(record.has_value());
    return record && *record ? (*record)->turns : std::vector<Turn>{};
  });
}

// The letter in conversation 1 with one exchange about it, recorded in the
// open chat; then the next question.
struct ChatWithAnExchange : LetterInConversation {
  // The base constructor has already opened and kept the letter. The order matters: the question
  // is set before the payload is built, and the answer is ingested against that payload's handle,
  // which records the turn. The last question is left unanswered, so it is the one a chat take-out
  // sends.
  ChatWithAnExchange() {
    EXPECT_TRUE(set_question(t.slot, n, std::string("Who is ") + kEmail + "?").has_value());
    const auto asked = build_payload(t.slot, n);
    EXPECT_TRUE(asked.has_value()) << asked.error().describe();
    email = token_of(bench(), kEmail);
    EXPECT_TRUE(ingest_answer(t.slot, *asked, "It is " + email + ".").has_value());
    EXPECT_TRUE(set_question(t.slot, n, std::string("And how to reach ") + kEmail + "?").has_value());
  }
  std::string email;
};

TEST(ChatToTakeOut, WithAnExchangeTheRequestGoesOutCarryingTheChat) {
  ChatWithAnExchange c;
  const Bench before = c.bench();
  const auto chat_before = load_turns(c);
  ASSERT_EQ(chat_before.size(), 1u);

  const auto taken = chat_to_take_out(c.t.slot, c.n);
  ASSERT_TRUE(taken.has_value()) << taken.error().describe();
  const Bench b = c.bench();
  // If the counter stood at p, the question's payload takes p and the chat's p + 1, leaving the
  // counter at p + 2. The returned handle names the chat's payload, the later one.
  EXPECT_EQ(b.next_payload, before.next_payload + 2);  // the question's and the chat's
  EXPECT_EQ(taken->handle, (PayloadHandle{before.next_payload + 1, c.n, b.revision}));

  const Payload& question = b.payloads.at(before.next_payload);
  const Payload& chat = b.payloads.at(taken->handle.payload);
  EXPECT_EQ(question.origin, PayloadOrigin::NextPayload);
  EXPECT_EQ(chat.origin, PayloadOrigin::Chat);
  EXPECT_EQ(taken->payload.text, b.safe_request);
  // The chat payload adds no wording: both texts are the request with its values as tokens. Its
  // token list must include those of the earlier turn, so that an answer naming them can be
  // restored.
  EXPECT_EQ(chat.text, question.text);
  EXPECT_TRUE(carries(chat, c.email));
  for (const auto& token : chat_before[0].tokens) EXPECT_TRUE(carries(chat, token)) << token;
  EXPECT_EQ(chat.kept_ref, before.kept_at);  // the entry the exchange was about
  EXPECT_EQ(taken->payload.session, (PayloadSession{1, "Session 1"}));
  expect_no_protected_value(b, {taken->payload.text});

  // An answer pasted for it is a turn without request, restored through the
  // tokens the chat payload carries.
  const auto answer = ingest_answer(c.t.slot, taken->handle, "Write to " + c.email);
  ASSERT_TRUE(answer.has_value()) << answer.error().describe();
  const auto turns = load_turns(c);
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[1].request, "");
  EXPECT_EQ(turns[1].answer, "Write to " + c.email);
  const auto restored = restored_view(c.t.slot, c.n, answer->number);
  ASSERT_TRUE(restored.has_value()) << restored.error().describe();
  EXPECT_EQ(*restored, (std::vector<Segment>{{"Write to ", Piece::Words}, {kEmail, Piece::Restored}}));
}

TEST(ChatToTakeOut, ABlankQuestionAfterAnExchangeSpendsNoNumber) {
  ChatWithAnExchange c;
  ASSERT_TRUE(set_question(c.t.slot, c.n, "  ").has_value());
  // The letter is open and an exchange exists, yet a chat still needs a question. An unchanged
  // counter shows that the blank question is noticed before the question's payload is built.
  const auto before = c.bench().next_payload;
  EXPECT_EQ(chat_to_take_out(c.t.slot, c.n).error(), ApiError(api_error::NothingToSend{}));
  EXPECT_EQ(c.bench().next_payload, before);
}

// The taken-out payload as the answer page of the protected PDF carries it:
// its text, the answer-page token, and a token from somewhere else.
std::string written_back(const PayloadView& view) {
  // Needs a view whose answer_page_token is set, as it is dereferenced without a check. For the
  // letter the result holds four different tokens: email, IBAN, answer page and the foreign one.
  return view.text + "\nAnswer page: " + *view.answer_page_token + "\nAlso: " + kForeignToken + "\n";
}

TEST(ReadADocumentThatCameBack, RestoresWhatItsConversationAccountsFor) {
  LetterInConversation c;
  const auto view = payload_to_take_out(c.t.slot, c.n);
  ASSERT_TRUE(view.has_value()) << view.error().describe();
  const Bench b = c.bench();
  const std::string email = token_of(b, kEmail);
  const std::string iban = token_of(b, kIban);
  ASSERT_TRUE(close_session(c.t.slot, c.n).has_value());  // nothing open any more
  const std::string text = written_back(*view);
  const auto revision = store_revision(c.t.slot);

  const auto back = read_a_document_that_came_back(c.t.slot, bytes_of(text), DocumentKind::Txt);
  ASSERT_TRUE(back.has_value()) << back.error().describe();
  EXPECT_EQ(back->vault_state, VaultState::Unlocked);
  EXPECT_EQ(back->tokens_found, 4u);     // email, iban, answer page, foreign
  EXPECT_EQ(back->restored_count, 2u);   // the answer page is not counted
  EXPECT_EQ(back->distinct_tokens, 3u);  // and the foreign one that stayed
  EXPECT_EQ(back->unresolved, std::vector<std::string>{kForeignToken});
  EXPECT_EQ(back->from, (std::vector<ReturnedFrom>{{1, "Session 1", 2, 0, true}}));
  EXPECT_EQ(back->foreign_namespaces, std::vector<std::string>{"ZZ99"});
  const std::string restored = joined(back->segments);
  EXPECT_NE(restored.find(kEmail), std::string::npos);
  EXPECT_NE(restored.find(kIban), std::string::npos);
  // The answer-page token is replaced by its marker in the text, although restored_count leaves it
  // out.
  EXPECT_NE(restored.find("Answer page: Quillet-svara"), std::string::npos);
  EXPECT_EQ(restored.find(email), std::string::npos);
  EXPECT_EQ(restored.find(iban), std::string::npos);
  EXPECT_EQ(store_revision(c.t.slot), revision);
  EXPECT_TRUE(c.t.step([](Store& s) { return s.open_documents.empty(); }));

  // Locked, the vault gives nothing: every token stays, none is foreign.
  c.t.lock_vault();
  const auto locked = read_a_document_that_came_back(c.t.slot, bytes_of(text), DocumentKind::Txt);
  ASSERT_TRUE(locked.has_value()) << locked.error().describe();
  EXPECT_EQ(locked->vault_state, VaultState::Locked);
  EXPECT_EQ(locked->restored_count, 0u);
  EXPECT_EQ(locked->unresolved.size(), 4u);
  EXPECT_TRUE(locked->from.empty());
  EXPECT_TRUE(locked->foreign_namespaces.empty());
  EXPECT_TRUE(std::none_of(locked->segments.begin(), locked->segments.end(),
                           [](const Segment& s) { return s.piece == Piece::Restored; }));
  EXPECT_EQ(joined(locked->segments), text);
}

TEST(ReadADocumentThatCameBack, ReadsDisplayFormsAndRefusesWhatCannotBeRead) {
  TestStore t;
  // Arabic stored in presentation forms, as some PDFs hold it.
  std::string display_forms;
  // Each round adds five characters of three bytes and a space, 16 bytes, so twenty rounds make
  // 320 bytes.
  for (int i = 0; i < 20; ++i) display_forms += "\xEF\xBB\xA3\xEF\xBA\xAE\xEF\xBA\xA3\xEF\xBA\x92\xEF\xBA\x8E ";
  ASSERT_FALSE(refuse_display_forms(display_forms).has_value());  // an import would refuse it
  const auto read = read_a_document_that_came_back(t.slot, bytes_of(display_forms), DocumentKind::Txt);
  ASSERT_TRUE(read.has_value()) << read.error().describe();
  // The text comes back as one segment in its stored form, without being converted to ordinary
  // letters.
  EXPECT_EQ(read->segments, (std::vector<Segment>{{display_forms, Piece::Words}}));

  const auto empty = read_a_document_that_came_back(t.slot, {}, DocumentKind::Txt);
  ASSERT_FALSE(empty.has_value());
  EXPECT_TRUE(empty.error().is<api_error::DocumentRefused>()) << empty.error().describe();
}

}  // namespace
}  // namespace quillet
