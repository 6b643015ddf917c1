/*
 * These tests send payloads to a fake provider on loopback and check what leaves, what is kept and
 * what state the payload ends in. A document is imported, its findings are answered, a payload is
 * built, and the ask turns its handle into a request, an answer in the document and a turn in the
 * session file. A payload moves from free to taken while the request is out, and ends as sent or
 * free again, which decides whether the same handle may be used once more. Most checks compare
 * three places: the requests the fake received, the open document and the session file.
 */
#include "ops/asking/asking.h"

#include "ops/document/answer_finding.h"
#include "ops/asking/answers.h"
#include "ops/asking/payload_sending.h"
#include "ops/asking/payloads.h"
#include "ops/asking/take_out.h"
#include "ops/sessions/session_store.h"
#include "ops/document/request.h"
#include "ops/sessions/turns.h"
#include "ops/document/import.h"
#include "ops/document/kept_documents.h"
#include "ops/document/open_documents.h"
#include "ops/snapshots/workspace_snapshot.h"
#include "ops/taught/vault_lifecycle.h"
#include "tokens/token_table.h"
#include "vault/session_file.h"
#include "support/entered_value.h"
#include "support/open_text.h"
#include "ops/provider/provider_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <span>
#include <thread>

namespace quillet {
namespace {

using testing::bench_of;
using testing::FakeProvider;
using testing::open_text;
using testing::ProviderFixture;
using testing::TestStore;

// Holds three kinds of value to protect: an IBAN, a mail address and a phone number. The tests
// that search for leaks depend on these being found.
constexpr std::string_view kPaymentText =
    "Pay to IBAN DE89 3704 0044 0532 0130 00, mail anna@example.org or call +49 30 1234567.";

// A success and an error of another kind both give nullopt, so a comparison with an expected
// reason fails cleanly and std::get is reached only when it can succeed.
std::optional<NetworkRefusal> network_reason(const Result<ModelAnswer>& r) {
  if (r || !r.error().is<api_error::NetworkRefused>()) return std::nullopt;
  return std::get<api_error::NetworkRefused>(r.error().value()).reason;
}

// Every string a JSON body holds, keys and values, decoded.
void collect_strings(const nlohmann::json& j, std::vector<std::string>& out) {
  // Numbers, booleans and nulls match none of the three branches and are left out; objects and
  // arrays are walked to any depth.
  if (j.is_string()) out.push_back(j.get<std::string>());
  if (j.is_object())
    for (const auto& [key, value] : j.items()) {
      out.push_back(key);
      collect_strings(value, out);
    }
  if (j.is_array())
    for (const auto& value : j) collect_strings(value, out);
}

// What the fake received in one request: its raw bytes and every text of its
// body, decoded.
std::vector<std::string> texts_received(const testing::FakeRequest& request) {
  // Both forms are searched because JSON may escape characters: a value could be hidden in the raw
  // bytes and show only once decoded, while the raw bytes also cover what lies outside the body.
  std::vector<std::string> texts{request.raw};
  // With exceptions turned off, a body that is not JSON comes back as discarded and fails the
  // expectation below.
  const auto body = nlohmann::json::parse(request.body, nullptr, false);
  EXPECT_FALSE(body.is_discarded());
  collect_strings(body, texts);
  return texts;
}

// The last request's body as JSON.
nlohmann::json last_body(const FakeProvider& fake) {
  const auto requests = fake.requests();
  EXPECT_FALSE(requests.empty());
  // The null JSON avoids calling back() on an empty list after the expectation above has already
  // failed.
  return requests.empty() ? nlohmann::json() : nlohmann::json::parse(requests.back().body);
}

SendState send_state_of(TestStore& t, const PayloadHandle& h) {
  return bench_of(t, h.session).payloads.at(h.payload).sent;
}

// An unlocked vault, openai connected to the echoing fake at loopback, and
// a document whose every finding is protected.
struct Asking : ProviderFixture {
  Asking() { connect_to(url()); }

  // A separate void function because a fatal gtest assertion returns from its function and cannot
  // stand in a constructor. Calling it again points "openai" at another address, which the failure
  // tests use.
  void connect_to(const std::string& address) {
    auto connected = connect("", address);
    ASSERT_TRUE(connected.has_value()) << connected.error().describe();
  }

  std::uint32_t protected_document(std::string_view text, std::string_view question = {}) {
    const auto n = open_session(t.slot, std::nullopt, "en");
    EXPECT_TRUE(import_text(t.slot, n, text).has_value());
    for (const auto& f : bench_of(t, n).findings) {
      // The result is dropped on purpose: what counts is that nothing is waiting in the end, and
      // refuse_while_waiting below checks exactly that, including whatever the question added.
      if (is_waiting(f)) (void)answer_finding(t.slot, n, f.number, FindingAnswer::Protect);
    }
    if (!question.empty()) {
      EXPECT_TRUE(set_question(t.slot, n, std::string(question)).has_value());
    }
    EXPECT_TRUE(refuse_while_waiting(t.slot, n).has_value());
    return n;
  }

  PayloadHandle payload(std::uint32_t n) {
    auto h = build_payload(t.slot, n);
    EXPECT_TRUE(h.has_value()) << h.error().describe();
    // A failed build is reported above and yields an empty handle, so the caller goes on and fails
    // at its own check.
    return h.value_or(PayloadHandle{});
  }

  Result<ModelAnswer> ask(const PayloadHandle& h, std::optional<std::string> model = std::nullopt,
                          std::vector<std::string> instructions = {}) {
    return ask_model(t.slot, h, "openai", std::move(model), std::move(instructions));
  }
};

std::string restored_text(const std::vector<Segment>& segments) {
  std::string text;
  for (const auto& s : segments) text += s.text;
  return text;
}

TEST(AskModel, TheEchoedAnswerIsKeptRestoredAndNoProtectedValueLeaves) {
  Asking f;
  const auto n = f.protected_document(kPaymentText, "Is anna@example.org the payee, and who is Bernd Krause?");
  const auto h = f.payload(n);
  // Text, question and instructions all hold personal details, so the one request covers each way
  // a value could get out.
  const auto asked = f.ask(h, std::nullopt, {"Answer briefly; Bernd Krause reads it.", "  "});
  ASSERT_TRUE(asked.has_value()) << asked.error().describe();
  const Bench b = bench_of(f.t, n);
  EXPECT_EQ(asked->answer, AnswerId{1});
  // The fake answers with the payload it was sent, tokens and all. That lets the restored turn
  // below be checked against the real values of the document.
  EXPECT_EQ(asked->text, b.payloads.at(h.payload).text);  // the echo
  EXPECT_EQ(asked->usage.provider, "openai");
  EXPECT_EQ(asked->usage.model, "gpt-6-luna");
  EXPECT_TRUE(asked->usage.from_provider);
  EXPECT_EQ(b.answers.at(1).text, asked->text);
  EXPECT_EQ(b.payloads.at(h.payload).sent, SendState::Sent);

  const auto turns = conversation_turns(1, std::nullopt, f.t.slot);
  ASSERT_TRUE(turns.has_value());
  ASSERT_EQ(turns->size(), 1u);
  EXPECT_EQ(turns->back().via, TurnVia(turn_via::Through{"openai", "gpt-6-luna"}));
  const std::string restored = restored_text(turns->back().answer);
  for (const char* value : {"DE89 3704 0044 0532 0130 00", "anna@example.org"})
    EXPECT_NE(restored.find(value), std::string::npos) << value;

  const auto spellings = protected_spellings(b.tokens);
  // Guards the search below from passing on an empty list: the payment text alone contributes the
  // IBAN, the mail address and the phone number.
  ASSERT_GE(spellings.size(), 3u);
  const auto requests = f.fake.requests();
  ASSERT_EQ(requests.size(), 1u);
  for (const auto& request : requests)
    for (const std::string& text : texts_received(request))
      for (const std::string& spelling : spellings)
        EXPECT_EQ(text.find(spelling), std::string::npos) << spelling;

  // The handle was spent by the first ask. Both ways of sending must refuse it, and the unchanged
  // request count shows that they do so before anything goes out.
  EXPECT_EQ(f.ask(h).error(), ApiError(api_error::PayloadAlreadySent{}));
  EXPECT_EQ(send(f.t.slot, h, "openai").error(), ApiError(api_error::PayloadAlreadySent{}));
  EXPECT_EQ(f.fake.requests().size(), 1u);
}

// The names of the entries conversation 1 keeps, as the sessions room lists them.
std::vector<std::string> kept_in_the_first_session(StoreSlot& slot) {
  const auto rows = kept_documents(slot, 1);
  EXPECT_TRUE(rows.has_value()) << rows.error().describe();
  std::vector<std::string> names;
  // Number name and title are joined into one string, such as "doc1 letter.txt", so a single
  // comparison catches a new entry, a new number and a lost title.
  for (const auto& row : rows.value_or(std::vector<KeptRow>{})) names.push_back(row.name + " " + row.title);
  return names;
}

// A letter saved as a protected file, sent, and copied as a chat is still
// the one entry its conversation keeps, under its first number, and every
// turn names that entry: so a restart lists it as sent and answered.
TEST(AskModel, ASaveASendAndACopyKeepTheLettersEntryAndTheTurnsNameIt) {
  Asking f;
  const auto n = open_session(f.t.slot, std::nullopt, "en");
  ASSERT_TRUE(import_document(f.t.slot, n, "letter.txt", std::as_bytes(std::span(kPaymentText)),
                              DocumentKind::Txt).has_value());
  for (const auto& finding : bench_of(f.t, n).findings) {
    if (is_waiting(finding)) (void)answer_finding(f.t.slot, n, finding.number, FindingAnswer::Protect);
  }
  const std::vector<std::string> the_letter{"doc1 letter.txt"};
  // The entry exists from the import on, before anything is taken out or sent; the later checks
  // only show that it stays the same one.
  ASSERT_EQ(kept_in_the_first_session(f.t.slot), the_letter);

  // Saved as a protected file.
  const auto saved = payload_to_take_out(f.t.slot, n);
  ASSERT_TRUE(saved.has_value()) << saved.error().describe();
  EXPECT_EQ(kept_in_the_first_session(f.t.slot), the_letter);

  // Sent as the send sheet sends: what may leave first, then the request.
  ASSERT_TRUE(payload_to_take_out(f.t.slot, n).has_value());
  const auto asked = f.ask(f.payload(n));
  ASSERT_TRUE(asked.has_value()) << asked.error().describe();
  EXPECT_EQ(kept_in_the_first_session(f.t.slot), the_letter);

  // Copied as a chat to go on with elsewhere.
  ASSERT_TRUE(set_question(f.t.slot, n, "And when is it due?").has_value());
  const auto copied = chat_to_take_out(f.t.slot, n);
  ASSERT_TRUE(copied.has_value()) << copied.error().describe();
  EXPECT_EQ(kept_in_the_first_session(f.t.slot), the_letter);

  // A second store on the same directory knows only what was written to disk, so anything held
  // just in the first store's memory would be missing here.
  TestStore restarted;
  restarted.step([&](Store& s) {
    // A fatal assertion inside the lambda leaves only the lambda; the checks after the step still
    // run.
    ASSERT_TRUE(s.vault.move_vault_to_data_dir(f.t.dir.path()).has_value());
    ASSERT_TRUE(s.vault.unlock_vault(SecretText("passphrase")).has_value());
  });
  EXPECT_EQ(kept_in_the_first_session(restarted.slot), the_letter);
  const auto turns = conversation_turns(1, std::nullopt, restarted.slot);
  ASSERT_TRUE(turns.has_value()) << turns.error().describe();
  // Only the ask makes a turn. Saving the file and copying the chat took payloads out without
  // bringing an answer back.
  ASSERT_EQ(turns->size(), 1u);
  EXPECT_EQ(turns->front().kept_reference, "doc1");
  EXPECT_FALSE(turns->front().answer_text.empty());
}

// After a 500 the provider may have read the request, so the payload counts as sent and a second
// ask is refused. When no connection was made nothing left, so the handle is free and works again.
TEST(AskModel, AFailedExchangeSpendsTheHandleOnlyWhenTheRequestMayHaveArrived) {
  struct Case {
    const char* name;
    std::function<std::string(FakeProvider&)> address;
    NetworkRefusal reason;
    SendState then;
  };
  const Case cases[] = {
      {"a 500 may have arrived",
       [](FakeProvider& fake) {
         testing::serve_chat_apis(fake, {.status = 500});
         return fake.url();
       },
       network_refusal::BadStatus{500}, SendState::Sent},
      {"a closed port never received it",
       [](FakeProvider&) {
         // The local fake is destroyed on return, so its address points at a port nobody listens
         // on any more.
         FakeProvider gone;
         return gone.url();
       },
       network_refusal::Unreachable{}, SendState::Free},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Asking f;
    // Lives as long as the loop body, so the address taken from it in the first case is still
    // served during the ask.
    FakeProvider other;
    f.connect_to(c.address(other));
    const auto n = f.protected_document(kPaymentText);
    const auto h = f.payload(n);
    EXPECT_EQ(network_reason(f.ask(h)), c.reason);
    EXPECT_EQ(send_state_of(f.t, h), c.then);
    // The second ask goes to the working fake, so its result depends only on the state the first
    // one left the payload in.
    f.connect_to(f.url());
    const auto again = f.ask(h);
    if (c.then == SendState::Sent) {
      EXPECT_EQ(again.error(), ApiError(api_error::PayloadAlreadySent{}));
    } else {
      EXPECT_TRUE(again.has_value());
    }
    // A spent payload leaves no answer at all, and a free one has the single answer of the second
    // ask.
    EXPECT_TRUE(bench_of(f.t, n).answers.size() == (c.then == SendState::Sent ? 0u : 1u));
  }
}

TEST(AskModel, TextsUpTo512KiBGoAndLongerOnesStayFree) {
  struct Case {
    std::size_t bytes;
    bool goes;
  };
  // 512 KiB is 512 * 1024 = 524288 bytes, so the cases are the last size that goes and the first
  // that does not. The text is all "x", which JSON does not escape, so its length is also its
  // length in the body.
  for (const Case& c : {Case{524288, true}, Case{524289, false}}) {
    SCOPED_TRACE(c.bytes);
    Asking f;
    const auto n = open_text(f.t, std::string(c.bytes, 'x'));
    const auto h = f.payload(n);
    const auto asked = f.ask(h);
    if (c.goes) {
      ASSERT_TRUE(asked.has_value()) << asked.error().describe();
      // The text fits exactly although the body around it adds keys and the model's name, so that
      // frame is not part of the measured size.
      EXPECT_EQ(last_body(f.fake)["messages"][0]["content"].get<std::string>().size(), c.bytes);
      continue;
    }
    // Sizes in the message are whole KiB rounded down: 524289 / 1024 is just over 512 and is shown
    // as 512, the same figure as the limit.
    const ApiError too_large = network_refused(
        network_refusal::PayloadTooLarge{512, 512},
        "this request is 512 KiB and OpenAI-compatible accepts 512 KiB in one request");
    EXPECT_EQ(asked.error(), too_large);
    EXPECT_EQ(send_state_of(f.t, h), SendState::Free);
    EXPECT_EQ(send(f.t.slot, h, "openai").error(), too_large);  // free again, not spent
    EXPECT_TRUE(f.fake.requests().empty());
  }
}

// The limit holds for the request as it leaves: the earlier exchange that
// goes beside a follow-up, and the escapes JSON writes, count as well.
TEST(AskModel, TheLimitHoldsForTheWholeRequestAsItLeaves) {
  struct Case {
    const char* name;
    std::string text;
    bool follow_up;
    std::uint32_t kib;
  };
  // The expected figures are rounded down as well. 300,000 quotes become 600,000 bytes once each
  // has its backslash, and 600,000 / 1024 = 585.9 gives 585. The follow-up also starts from
  // 600,000 bytes, but its headings and framing lift it to at least 600,064, which is 586.
  const Case cases[] = {
      // 200,000 bytes three times (the payload, the earlier request and its
      // echo), the blocks' headings and the system message's framing.
      {"the earlier exchange beside a follow-up", std::string(200000, 'x'), true, 586},
      {"quotes, each escaped in the body", std::string(300000, '"'), false, 585},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Asking f;
    const auto n = open_text(f.t, c.text);
    if (c.follow_up) {
      // The first ask fits, since the text alone is far below the limit. Its request and echoed
      // answer form the turn that the next ask takes along.
      ASSERT_TRUE(f.ask(f.payload(n)).has_value());
    }
    // One for the follow-up and none for the quotes, so the later check has to compare with this
    // count and not with zero.
    const std::size_t sent_before = f.fake.requests().size();
    const auto h = f.payload(n);
    const auto asked = f.ask(h);
    ASSERT_FALSE(asked.has_value());
    EXPECT_EQ(asked.error(),
              network_refused(network_refusal::PayloadTooLarge{c.kib, 512},
                              "this request is " + std::to_string(c.kib) +
                                  " KiB and OpenAI-compatible accepts 512 KiB in one request"));
    EXPECT_EQ(f.fake.requests().size(), sent_before) << "nothing left";
    EXPECT_EQ(send_state_of(f.t, h), SendState::Free);
  }
}

// A blank model falls back to the default, but a name that holds anything else is passed on as it
// is, spaces included: " m " is not trimmed.
TEST(AskModel, TheModelIsTheCallersUnlessItIsBlank) {
  struct Case {
    const char* name;
    std::optional<std::string> model;
    std::string sent;
  };
  const Case cases[] = {
      {"none", std::nullopt, "gpt-6-luna"},
      {"white space only", " \t ", "gpt-6-luna"},
      {"blanks around it are kept", " m ", " m "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Asking f;
    const auto n = f.protected_document("Nothing to hide here.");
    const auto asked = f.ask(f.payload(n), c.model);
    ASSERT_TRUE(asked.has_value()) << asked.error().describe();
    EXPECT_EQ(asked->usage.model, c.sent);
    // The usage reported to the caller and the model in the body must name the same one.
    EXPECT_EQ(last_body(f.fake)["model"], c.sent);
  }
}

// The messages of the last request: the system text, if any, then the payload.
std::vector<std::pair<std::string, std::string>> messages_sent(const FakeProvider& fake) {
  std::vector<std::pair<std::string, std::string>> out;
  // Held in a variable because the loop below walks a reference into it; looping over a member of
  // the temporary would leave that reference dangling.
  const nlohmann::json body = last_body(fake);
  for (const auto& m : body["messages"])
    out.emplace_back(m["role"].get<std::string>(), m["content"].get<std::string>());
  return out;
}

TEST(AskModel, TheOpenChatsLastExchangeGoesAsSystemTextButNotWithSend) {
  Asking f;
  const auto n = open_session(f.t.slot, std::nullopt, "en");
  ASSERT_TRUE(set_question(f.t.slot, n, "What is due?").has_value());
  // The document has no text, so the question is the whole request. The chat has no turn yet
  // either, which is why the first request has only a user message.
  const auto first = build_the_question_alone(f.t.slot, n);
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(f.ask(*first).has_value());
  using Messages = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(messages_sent(f.fake), (Messages{{"user", "What is due?"}}));

  ASSERT_TRUE(f.ask(f.payload(n)).has_value());
  // The fake echoes, so the earlier request and the earlier answer read the same. The history goes
  // in a system message of its own, ahead of the payload.
  EXPECT_EQ(messages_sent(f.fake),
            (Messages{{"system", "--- Earlier request ---\nWhat is due?\n\n--- Earlier answer ---\nWhat is due?"},
                      {"user", "What is due?"}}));

  ASSERT_TRUE(send(f.t.slot, f.payload(n), "openai").has_value());
  // By now the chat has two turns, yet send passes the payload on alone. Its answer is still kept,
  // which makes three.
  EXPECT_EQ(messages_sent(f.fake), (Messages{{"user", "What is due?"}}));
  EXPECT_EQ(bench_of(f.t, n).answers.size(), 3u);
}

TEST(AskModel, WaitingFindingsRefuseBeforeAnythingIsScanned) {
  Asking f;
  const auto n = open_text(f.t, "Anna and Bernd");
  // The payload is built while nothing is waiting and the findings are put in by hand afterwards,
  // so the handle stays valid and the waiting findings are the only reason to refuse.
  const auto h = f.payload(n);
  f.t.step([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    // Ends are exclusive: in "Anna and Bernd" the first name covers 0 to 4 and the second 9 to 14.
    b.findings.push_back(BenchFinding{.start = 0, .end = 4, .number = 1});
    b.findings.push_back(BenchFinding{.start = 9, .end = 14, .number = 2});
  });
  const Bench before = bench_of(f.t, n);
  EXPECT_EQ(f.ask(h, std::nullopt, {"mail anna@example.org"}).error(),
            ApiError(api_error::OpenSuggestions{2}));
  EXPECT_EQ(send(f.t.slot, h, "openai").error(), ApiError(api_error::OpenSuggestions{2}));
  // The instruction holds a mail address that a scan would have given a token. Unchanged tokens
  // show that the refusal came before the scan.
  EXPECT_EQ(bench_of(f.t, n).tokens, before.tokens);
  EXPECT_TRUE(f.fake.requests().empty());
}

// The check for a spent handle comes after the instructions are protected, unlike the one for
// waiting findings, so this refusal leaves new tokens behind.
TEST(AskModel, ARefusedSendStillLeavesTheInstructionTokensInThePayload) {
  Asking f;
  const auto n = f.protected_document(kPaymentText);
  const auto h = f.payload(n);
  ASSERT_TRUE(f.ask(h).has_value());
  EXPECT_EQ(f.ask(h, std::nullopt, {"Write to bernd@example.org"}).error(),
            ApiError(api_error::PayloadAlreadySent{}));
  const Bench b = bench_of(f.t, n);
  const auto token = token_for_value(b.tokens, "bernd@example.org");
  ASSERT_TRUE(token.has_value());
  // Views restore only the tokens a payload lists, so a token made for an instruction has to join
  // the list of the payload it goes with.
  EXPECT_NE(std::ranges::find(b.payloads.at(h.payload).tokens, *token), b.payloads.at(h.payload).tokens.end());
}

TEST(AskModel, AnEarlierExchangeNeverCarriesAProtectedValueOut) {
  struct Case {
    const char* name;
    std::string pasted;
    bool sent;
  };
  // An earlier answer may hold real values, as the user can paste anything. The mail address is
  // replaced by its token and the request goes. "zorvane" sits inside "zorvanex", where it is not
  // replaced as a word, so the request is refused instead of letting it out.
  const Case cases[] = {
      {"a value the document protects is protected again", "Write to anna@example.org today.", true},
      {"a value inside a longer word stops the request", "ask the zorvanex desk", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Asking f;
    const auto n = f.protected_document(kPaymentText, "Who gets it?");
    testing::enter_value(f.t, n, testing::kAlpha, "zorvane");
    // Pasting records the turn that the next ask takes along as the earlier exchange. A new
    // payload is built for that ask.
    ASSERT_TRUE(ingest_answer(f.t.slot, f.payload(n), c.pasted).has_value());
    const auto asked = f.ask(f.payload(n));
    if (!c.sent) {
      EXPECT_TRUE(asked.error().is<api_error::PayloadRefused>());
      EXPECT_TRUE(f.fake.requests().empty());
      continue;
    }
    ASSERT_TRUE(asked.has_value()) << asked.error().describe();
    for (const std::string& text : texts_received(f.fake.requests().back()))
      EXPECT_EQ(text.find("anna@example.org"), std::string::npos);
    // The text up to the address is unchanged, so the exchange did go along and was not simply
    // dropped.
    EXPECT_NE(messages_sent(f.fake).front().second.find("--- Earlier answer ---\nWrite to "), std::string::npos);
  }
}

// A provider that holds its answer until released, with an ask running
// against it on a thread of its own.
struct SlowAsk {
  explicit SlowAsk(Asking& f) {
    testing::serve_chat_apis(slow, {.answer = "held", .pause = testing::FakePause{}});
    f.connect_to(slow.url());
    n = f.protected_document(kPaymentText);
    handle = f.payload(n);
    // The thread starts in the constructor's body, when every member is initialised, including the
    // result it writes, which is declared last.
    asker = std::thread([this, &f] { asked = f.ask(handle); });
    // Until the payload is out with the provider.
    while (send_state_of(f.t, handle) != SendState::Taken) std::this_thread::yield();
  }
  // The answer is released first, or the join would wait for ever, and the result is read only
  // after the join, when the thread no longer writes it. A test has to get here, since destroying
  // a thread that is still joinable ends the program.
  Result<ModelAnswer> finish() {
    slow.release();
    asker.join();
    return asked;
  }

  FakeProvider slow;
  std::uint32_t n = 0;
  PayloadHandle handle;
  std::thread asker;
  // Starts as an error, so a result that was never written cannot pass for an answer.
  Result<ModelAnswer> asked = fail(api_error::NotImplemented{});
};

TEST(AskModel, SnapshotsDuringASlowAnswerKeepItsPayload) {
  Asking f;
  SlowAsk ask(f);
  // Twenty is more than the sixteen newer payloads after which an answer can no longer be
  // restored. If each snapshot pushed a payload out, the one being asked about would be gone.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(workspace_snapshot(f.t.slot, ask.n).has_value());
  const auto asked = ask.finish();
  ASSERT_TRUE(asked.has_value()) << asked.error().describe();
  EXPECT_EQ(asked->text, "held");
  const auto restored = restored_view(f.t.slot, ask.n, asked->answer->number);
  ASSERT_TRUE(restored.has_value()) << restored.error().describe();
  EXPECT_EQ(restored_text(*restored), "held");
}

TEST(AskModel, AnAnswerWhoseTurnCannotBeRecordedIsKeptAndTheFailureShown) {
  Asking f;
  SlowAsk ask(f);
  // Unlike a pasted answer, this one is kept without its turn, because the provider has already
  // answered and the payload is spent. The failure goes to last_error instead of the caller.
  std::ofstream(session_file_path(f.t.dir.path(), 1), std::ios::binary | std::ios::trunc) << "changed";
  const auto asked = ask.finish();
  ASSERT_TRUE(asked.has_value()) << asked.error().describe();
  EXPECT_EQ(*ai_view(f.t.slot, ask.n, asked->answer->number), "held");
  const auto last_error = f.t.step([](Store& s) { return s.last_error; });
  ASSERT_TRUE(last_error.has_value());
  // Loading the broken file again gives the error to compare with, so the test does not spell out
  // its wording.
  const auto turn_failure = f.t.step([](Store& s) { return load_session(s, 1); });
  ASSERT_FALSE(turn_failure.has_value());
  EXPECT_EQ(*last_error, turn_failure.error());
}

// The provider has answered and cannot be asked again: whatever became of
// the vault or the document while it did, the answer comes back and what
// was not kept is there for the user to see.
TEST(AskModel, AnAnswerIsNeverLostUnseenWhateverHappensDuringTheAsk) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    std::function<void(Asking&, SlowAsk&)> meanwhile;
    bool kept_in_document;
    ApiError shown;
  };
  // Locking costs only the turn: the document is still open and keeps the answer. Closing the
  // document leaves nowhere to keep it, so the text comes back without an answer number.
  const Case cases[] = {
      {"the vault was locked", [](Asking& f, SlowAsk&) { vault_lock(f.t.slot); }, true,
       api_error::VaultLocked{}},
      {"the vault locked itself when idle",
       [](Asking& f, SlowAsk&) {
         // The test clock is moved on, so no real time passes; asking for the vault's state then
         // shows it locked.
         f.t.clock.advance(16min);
         ASSERT_EQ(vault_state(f.t.slot), VaultState::Locked);
       },
       true, api_error::VaultLocked{}},
      {"the document was closed",
       [](Asking& f, SlowAsk& ask) { ASSERT_TRUE(close_session(f.t.slot, ask.n).has_value()); }, false,
       api_error::InvalidSession{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Asking f;
    SlowAsk ask(f);
    // Runs while the provider still holds its answer, so the ask finds the changed store only when
    // it comes to keep what it got.
    c.meanwhile(f, ask);
    const auto asked = ask.finish();
    ASSERT_TRUE(asked.has_value()) << asked.error().describe();
    EXPECT_EQ(asked->text, "held");
    EXPECT_EQ(f.t.step([](Store& s) { return s.last_error; }), c.shown);
    if (c.kept_in_document) {
      ASSERT_TRUE(asked->answer.has_value());
      EXPECT_EQ(*ai_view(f.t.slot, ask.n, asked->answer->number), "held");
    } else {
      EXPECT_FALSE(asked->answer.has_value()) << "no document holds it";
    }
  }
}

}  // namespace
}  // namespace quillet
