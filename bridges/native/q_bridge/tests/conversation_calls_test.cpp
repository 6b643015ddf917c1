// The conversation, request, answer and provider operations called as the UI
// calls them: argument bytes through the exported entry point and the
// operation table, on the process's one store, and each reply read back.
#include "call/bridge_handler.h"
#include "records/all_records.h"
#include "fake_runtime.h"
#include "call/operation_table.h"
#include "q_bridge.h"
#include "record_test_support.h"

#include "support/fake_provider/fake_chat_api.h"
#include "support/open_text.h"
#include "support/test_store.h"
#include "ops/sessions/conversations.h"
#include "ops/document/open_documents.h"
#include "ops/taught/vault_lifecycle.h"
#include "ops/sessions/session_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

namespace quillet {
namespace {

// The bytes of an ApiError reply.
const char* const kInvalidSession = "01 01 00 00 00";
// An error reply is the byte 01, then the error's tag as four bytes with the lowest first, here 2,
// then its fields if it has any.
const char* const kInvalidHandle = "01 02 00 00 00";
// Tag 8 carries one string, the reason, so the exact wording is part of the expected bytes.
std::string not_found(std::string_view reason) { return wire({"01 08 00 00 00", str(reason)}); }

// One call: its argument bytes and either the reply's bytes or, for a value
// that holds times or tokens, what reading it after the success byte finds.
struct Call {
  const char* name;
  const char* operation;
  std::string args;
  // Compared only when read is empty.
  std::string reply;
  // Empty by default, which is how run() tells the two kinds of call apart.
  std::function<void(WireDeserializer&)> read = {};
};

// Reads one field per statement, because the order of the reads is the order of the bytes. Passing
// the reads as function arguments would leave that order open.
ConversationRow read_conversation_row(WireDeserializer& in) {
  ConversationRow row;
  row.number = in.read_u32();
  row.name = in.read_string();
  row.created = in.read_u64();
  row.exchanges = in.read_u32();
  row.moved = in.read_u32();
  row.pack = in.read_optional([&in] { return in.read_string(); });
  return row;
}

// The row with its time of beginning checked and left out of the comparison.
std::function<void(WireDeserializer&)> conversation_row(ConversationRow expected) {
  return [expected](WireDeserializer& in) {
    ConversationRow row = read_conversation_row(in);
    EXPECT_GT(row.created, 1'700'000'000u);
    // The expected rows are written with 0 here, so the remaining fields can be compared as a
    // whole.
    row.created = 0;
    EXPECT_EQ(row, expected);
  };
}

ProviderRow read_provider_row(WireDeserializer& in) {
  ProviderRow row;
  row.id = in.read_string();
  row.protocol = in.read_string();
  row.connected = in.read_bool();
  row.this_run_only = in.read_bool();
  row.address = in.read_string();
  row.model = in.read_string();
  row.needs_credential = in.read_bool();
  return row;
}

std::function<void(WireDeserializer&)> provider_row(ProviderRow expected) {
  return [expected](WireDeserializer& in) { EXPECT_EQ(read_provider_row(in), expected); };
}

// Joins the pieces of a text with the number that follows each, so that one string comparison
// covers them all. The pieces "Die Adresse ist " with 0, an address with 1 and "." with 0 give
// "Die Adresse ist |0|address|1|.|0|".
std::string read_segments(WireDeserializer& in) {
  std::string joined;
  const std::uint32_t count = in.read_u32();
  // A wrong count could run into the billions, so the loop also stops at the first failed read.
  for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
    joined += in.read_string();
    joined += "|" + std::to_string(in.read_u32()) + "|";
  }
  return joined;
}

// A mark of a question: span, state, token, kind, source, by you, reason,
// place. Answers its token.
std::optional<std::string> read_mark(WireDeserializer& in) {
  in.read_u32();
  in.read_u32();
  in.read_u32();
  auto token = in.read_optional([&in] { return in.read_string(); });
  in.read_u32();
  in.read_u32();
  in.read_bool();
  in.read_string();
  // Braces evaluate their elements from left to right, so the two numbers are read in the order of
  // the bytes.
  in.read_optional([&in] { return std::pair{in.read_u32(), in.read_u32()}; });
  return token;
}

// Finds the first __Q_ and the next __ after it. The search goes on at start + 4 so that the
// opening underscores are not taken for the closing ones. In "a __Q_7__ b" start is 2 and end is
// 7, and the 7 characters from 2 are "__Q_7__". Without a complete token the answer is empty.
std::string first_token(std::string_view text) {
  const auto start = text.find("__Q_");
  const auto end = start == text.npos ? text.npos : text.find("__", start + 4);
  return end == text.npos ? "" : std::string(text.substr(start, end + 2 - start));
}

// A fresh data directory with an unlocked vault of cheap passphrase costs,
// made the process store's own.
class WiredCalls : public ::testing::Test {
protected:
  // The order matters: the vault is created in the temporary directory, the process store is then
  // pointed at that directory, and the unlocking comes last because it needs the vault found
  // there.
  void SetUp() override {
    fake_runtime::clear();
    bridge_store_post_object(&fake_runtime::post);
    made.create_vault();
    ASSERT_TRUE(set_data_dir(made.dir.path().string()).has_value());
    ASSERT_TRUE(vault_unlock_with_passphrase(SecretText("passphrase")).has_value());
  }
  void TearDown() override {
    EXPECT_EQ(fake_runtime::malformed_messages(), 0u);
  }

  // Looks the number up by name, so that these tests hold when the table is renumbered. An unknown
  // name fails the test and gives -1, which call() does not send.
  static std::int32_t operation_id(std::string_view operation) {
    const auto table = operation_table();
    const auto it = std::ranges::find(table, operation, &Operation::name);
    EXPECT_NE(it, table.end()) << operation;
    return it == table.end() ? -1 : it->id;
  }

  // Sends one call through the exported entry point and waits for its reply. An unknown operation
  // or a missing reply comes back as an empty vector, so callers check for that before they index
  // the first byte.
  std::vector<std::byte> call(std::string_view operation, std::string_view hex) {
    const std::int32_t id = operation_id(operation);
    if (id < 0) return {};
    const auto bytes = hex_bytes(hex);
    const auto length = static_cast<std::int32_t>(bytes.size());
    // A call without arguments passes null with lengths of 0, which the bridge accepts as an empty
    // message.
    std::uint8_t* buffer = length > 0 ? bridge_buffer_new(length) : nullptr;
    if (length > 0) std::memcpy(buffer, bytes.data(), bytes.size());
    const q_bridge_port port = ++next_port;
    bridge_call_async(id, port, buffer, length, length);
    // Waits for the total number of replies since SetUp. A test that sends a call by other means
    // must therefore raise the count itself when that reply is due.
    EXPECT_TRUE(fake_runtime::wait_for_replies(++replies));
    EXPECT_EQ(fake_runtime::replies_to(port), 1u);
    auto reply = fake_runtime::reply_to(port).value_or(std::vector<std::byte>{});
    // Kept together so that a test can search everything the library has answered so far.
    every_reply.insert(every_reply.end(), reply.begin(), reply.end());
    return reply;
  }

  // Runs the calls in order, each on the state that the one before it left. A failed ASSERT leaves
  // the function and skips the calls that remain.
  void run(std::span<const Call> calls) {
    for (const auto& c : calls) {
      SCOPED_TRACE(c.name);
      const auto reply = call(c.operation, c.args);
      if (!c.read) {
        // The expected text is turned into bytes and back, so that its spacing does not matter.
        EXPECT_EQ(hex_text(reply), hex_text(hex_bytes(c.reply)));
        continue;
      }
      ASSERT_FALSE(reply.empty());
      ASSERT_EQ(reply[0], std::byte{0}) << hex_text(reply) << defect_text(reply);
      WireDeserializer in{std::span<const std::byte>(reply).subspan(1), reply.size() - 1};
      c.read(in);
      // The reader must have consumed the whole reply. A field that was added to the reply or left
      // out of the reader is noticed here.
      EXPECT_TRUE(in.end().has_value()) << hex_text(reply);
    }
  }

  // Opens the document directly on the process store, which is the one the wired calls work on,
  // and gives its number.
  std::uint32_t open_document() {
    return open_session(process_store(), std::nullopt, "de");
  }

  // Owns the temporary directory and the vault, which the process store uses until the test ends.
  testing::TestStore made;
  q_bridge_port next_port = 0;
  // How many replies are expected in all so far, not how many the last call gave.
  std::size_t replies = 0;
  std::vector<std::byte> every_reply;
};

TEST_F(WiredCalls, ConversationsAreBegunKeptRecordedAndForgotten) {
  // One sequence on one vault. The conversation begun first gets number 1, which the later rows
  // use, and what they expect builds on the renaming, the pack, the recorded turn and the ended
  // chat before them.
  const Call calls[] = {
      {"none is open in a new vault", "conversation_open", "", "00 00"},
      {"none is kept", "conversations", "", "00 00 00 00 00"},
      {"begun without a document", "conversation_begin", wire({str("Fall Berg"), "00"}), "",
       conversation_row({1, "Fall Berg", 0, 0, 0, std::nullopt})},
      {"the one begun is open", "conversation_open", "", "00 01 01 00 00 00"},
      {"renamed", "conversation_rename", wire({num(1), str("Fall Berg II")}), "00"},
      {"given a pack", "conversation_set_pack", wire({num(1), str("sv")}), "00"},
      {"a pack the build does not know", "conversation_set_pack", wire({num(1), str("xx")}),
       not_found("\u00ABxx\u00BB is not a language this build knows")},
      {"a turn recorded by hand", "conversation_record",
       wire({str("Wer ist das?"), str("Niemand."), "02 00 00 00", str("openai"), str("gpt-x"),
             "01 00 00 00"}),
       "00 01 00 00 00"},
      {"its turn read back", "conversation_turns", wire({num(1), "00"}), "",
       [](WireDeserializer& in) {
         ASSERT_EQ(in.read_u32(), 1u);
         // The 3 is the number of valid tags, so 0 to 2 pass. Tag 2 is followed by the provider
         // and the model, the two strings that were sent when the turn was recorded.
         EXPECT_EQ(in.read_tag("TurnVia", 3), 2);
         EXPECT_EQ(in.read_string(), "openai");
         EXPECT_EQ(in.read_string(), "gpt-x");
         EXPECT_EQ(in.read_tag("TurnDocument", 3), 1);
         EXPECT_EQ(in.read_u32(), 1u);     // the chat
         EXPECT_FALSE(in.read_bool());     // no kept reference
         EXPECT_EQ(in.read_string(), "Wer ist das?");
         EXPECT_EQ(in.read_string(), "Niemand.");
         // Nothing in either text is protected, so each comes back as a single piece with the
         // number 0.
         EXPECT_EQ(read_segments(in), "Wer ist das?|0|");
         EXPECT_EQ(read_segments(in), "Niemand.|0|");
         EXPECT_GT(in.read_u64(), 1'700'000'000u);
         EXPECT_EQ(in.read_u32(), 0u);     // no names from other sessions
       }},
      {"its open chat", "the_open_chat", num(1), "00 01 00 00 00"},
      {"the chat ended", "end_the_chat", num(1), "00 02 00 00 00"},
      {"the next chat is open", "the_open_chat", num(1), "00 02 00 00 00"},
      {"listed with its turn and pack", "conversations", "", "",
       [](WireDeserializer& in) {
         ASSERT_EQ(in.read_u32(), 1u);
         // The row's one exchange is the turn recorded by hand. The chat that has ended since does
         // not take it away.
         conversation_row({1, "Fall Berg II", 0, 1, 0, "sv"})(in);
       }},
      {"entered again", "conversation_enter", wire({num(1), "00"}), "",
       conversation_row({1, "Fall Berg II", 0, 1, 0, "sv"})},
      {"no open document to match", "conversation_document_matches", num(77), "00 00"},
      {"a kept entry it does not have", "rename_kept_document",
       wire({num(1), num(1), "00", str("Brief")}), not_found("this session is not holding doc1")},
      {"forgotten, answering its name", "conversation_forget", num(1),
       wire({"00", str("Fall Berg II")})},
      {"then none is open", "conversation_open", "", "00 00"},
  };
  run(calls);
}

TEST_F(WiredCalls, AQuestionAloneIsBuiltShownAnsweredByHandAndRestored) {
  const std::uint32_t session = open_document();
  const std::string email = "anna@example.de";
  std::string token;
  std::string sent;
  std::string handle;
  // The readers of these rows fill token and handle as a side effect, so the rows cannot be
  // reordered or dropped without breaking the steps after them.
  const Call asking[] = {
      {"an open document without a question", "question", num(session),
       "00 00 00 00 00 00 00 00 00"},
      {"a document that is not open", "question", num(session + 100), kInvalidSession},
      {"the question set and protected at once", "set_question",
       wire({num(session), str("Schreib an " + email + " bitte")}), "",
       [&](WireDeserializer& in) {
         const std::string text = in.read_string();
         // The token's text is not fixed in advance. It is taken from the reply, and the next line
         // then checks that it replaced the address and nothing else.
         token = first_token(text);
         EXPECT_EQ(text, "Schreib an " + token + " bitte");
         ASSERT_EQ(in.read_u32(), 1u);
         EXPECT_EQ(read_mark(in), token);
       }},
      {"built alone, in a conversation begun for it", "build_the_question_alone", num(session),
       "",
       [&](WireDeserializer& in) {
         const std::uint32_t payload = in.read_u32();
         EXPECT_EQ(in.read_u32(), session);
         const std::uint32_t revision = in.read_u32();
         // The payload's handle is its number, the session and the revision. It is put back into
         // wire form here to be the leading arguments of payload_view and ingest_answer.
         handle = wire({num(payload), num(session), num(revision)});
       }},
      {"that conversation is open", "conversation_open", "", "00 01 01 00 00 00"},
  };
  run(asking);
  ASSERT_NE(handle, "");
  // A second array is needed because a Call copies its arguments when the array is built, and
  // handle was still empty when asking was built.
  const Call shown[] = {
      {"the payload as it leaves", "payload_view", handle, "",
       [&](WireDeserializer& in) {
         const std::string text = in.read_string();
         sent = first_token(text);
         EXPECT_NE(sent, token) << "the conversation's naming replaced the document's own";
         EXPECT_EQ(text, "Schreib an " + sent + " bitte");
         EXPECT_EQ(in.read_u32(), 1u);  // tokens
         EXPECT_EQ(in.read_u32(), 0u);  // waiting
         EXPECT_EQ(in.read_u32(), 0u);  // page edges
         ASSERT_EQ(in.read_u32(), 1u);  // one kind
         EXPECT_EQ(in.read_u32(), 2u);  // e-mail
         EXPECT_EQ(in.read_u32(), 1u);
         ASSERT_TRUE(in.read_bool());
         EXPECT_EQ(in.read_u32(), 1u);
         // Not compared, but it has to be read, or run() would find bytes left over at the end.
         in.read_string();
         in.read_optional([&in] { return in.read_string(); });
       }},
  };
  run(shown);
  ASSERT_NE(sent, "");

  // Written as a model would answer, with the token from the payload that left and not the
  // document's own, so that restoring it has something to resolve.
  const std::string answer = "Die Adresse ist " + sent + ".";
  const Call answering[] = {
      {"a payload the document does not keep", "payload_view",
       wire({num(99), num(session), num(1)}), kInvalidHandle},
      {"an answer pasted back", "ingest_answer", wire({handle, str(answer)}),
       "00 01 00 00 00"},
      {"an answer for a document that is not open", "ingest_answer",
       wire({num(1), num(session + 100), num(1), str(answer)}), kInvalidSession},
      {"the answer as stored", "ai_view", wire({num(session), num(1)}),
       wire({"00", str(answer)})},
      {"an answer the document has not given", "ai_view", wire({num(session), num(9)}),
       "01 11 00 00 00"},
      {"the answer restored", "restored_view", wire({num(session), num(1)}), "",
       [&](WireDeserializer& in) {
         // The token has become the address again, in a piece of its own numbered 1, while the
         // plain text around it has 0.
         EXPECT_EQ(read_segments(in), "Die Adresse ist |0|" + email + "|1|.|0|");
       }},
      {"the answer with its neighbours", "answer_snapshot", wire({num(session), num(1)}), "",
       [&](WireDeserializer& in) {
         in.read_u32();  // the store's revision
         EXPECT_EQ(in.read_u32(), 1u);
         EXPECT_EQ(in.read_u32(), 1u);
         EXPECT_EQ(in.read_u32(), 1u);
         EXPECT_FALSE(in.read_bool());
         EXPECT_FALSE(in.read_bool());
         EXPECT_EQ(read_segments(in), "Die Adresse ist |0|" + email + "|1|.|0|");
         EXPECT_EQ(in.read_string(), answer);
         EXPECT_EQ(in.read_u32(), 0u);
       }},
      {"the pasted answer is the conversation's turn", "conversation_turns",
       wire({num(1), "01", num(session)}), "",
       [&](WireDeserializer& in) {
         ASSERT_EQ(in.read_u32(), 1u);
         EXPECT_EQ(in.read_tag("TurnVia", 3), 1);  // pasted
         EXPECT_EQ(in.read_tag("TurnDocument", 3), 1);
         in.read_u32();
         in.read_optional([&in] { return in.read_string(); });
         // The turn keeps the question as it was sent, with the conversation's token. The pieces
         // read further down show the same question with the address restored.
         EXPECT_EQ(in.read_string(), "Schreib an " + sent + " bitte");
         EXPECT_EQ(in.read_string(), answer);
         EXPECT_EQ(read_segments(in), "Schreib an |0|" + email + "|1| bitte|0|");
         EXPECT_EQ(read_segments(in), "Die Adresse ist |0|" + email + "|1|.|0|");
         in.read_u64();
         EXPECT_EQ(in.read_u32(), 0u);
       }},
  };
  run(answering);
}

TEST_F(WiredCalls, ProvidersAreConnectedConfiguredAndDisconnectedWithoutShowingTheCredential) {
  // Kept apart from the prefix so that the search at the end looks for the distinctive part alone.
  // The refused credential contains it as well, so that error reply is searched too.
  const std::string secret_part = "7f3a9c1e";
  const std::string credential = "sk-test-" + secret_part;
  const std::string address = "https://llm.example.com/v1";
  const ProviderRow connected{"openai", "OpenAI-compatible", true, false, address, "gpt-x", true};
  // configure_provider sends no credential and no address, only a model, so the row must be the
  // earlier one with that single change.
  ProviderRow other_model = connected;
  other_model.model = "gpt-y";
  const Call calls[] = {
      {"six presets, none connected", "providers", "", "",
       [](WireDeserializer& in) {
         const char* const ids[] = {"openai", "anthropic", "xai", "deepseek", "moonshot", "google"};
         ASSERT_EQ(in.read_u32(), 6u);
         for (const char* id : ids) {
           const ProviderRow row = read_provider_row(in);
           EXPECT_EQ(row.id, id);
           EXPECT_FALSE(row.connected) << id;
         }
       }},
      {"connected with a credential, kept in the vault", "connect_provider",
       wire({str("openai"), str(credential), "01", str(address), "01", str("gpt-x")}), "",
       provider_row(connected)},
      {"the snapshot says where the credential is", "provider_snapshot", "", "",
       [&](WireDeserializer& in) {
         in.read_u32();
         ASSERT_EQ(in.read_u32(), 6u);
         EXPECT_EQ(in.read_string(), "openai");
         EXPECT_EQ(in.read_string(), "OpenAI-compatible");
         EXPECT_TRUE(in.read_bool());
         // The snapshot's fields are not those of a ProviderRow: it adds a number for where the
         // credential is, so read_provider_row cannot be used here.
         EXPECT_TRUE(in.read_bool());
         EXPECT_EQ(in.read_string(), address);
         EXPECT_EQ(in.read_string(), "gpt-x");
         EXPECT_TRUE(in.read_bool());
         EXPECT_EQ(in.read_u32(), 2u);  // sealed in the vault
         EXPECT_FALSE(in.read_bool());
         // The other five presets are read past, nine fields each, so that run() reaches the end
         // of the reply.
         for (int i = 0; i < 5; ++i) {
           in.read_string(); in.read_string(); in.read_bool(); in.read_bool();
           in.read_string(); in.read_string(); in.read_bool(); in.read_u32(); in.read_bool();
         }
       }},
      {"another model, the credential kept", "configure_provider",
       wire({str("openai"), "00", "01", str("gpt-y")}), "", provider_row(other_model)},
      {"a credential with a control character", "connect_provider",
       wire({str("openai"), str("sk-test\t" + secret_part), "00", "00"}),
       wire({"01 07 00 00 00", str("a credential cannot hold line breaks or control characters")})},
      {"the models of the presets", "models", "", "",
       [](WireDeserializer& in) {
         const std::uint32_t count = in.read_u32();
         EXPECT_GT(count, 6u);
         for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
           const std::string provider = in.read_string();
           if (i == 0) {
             EXPECT_EQ(provider, "openai");
           }
           in.read_string();
           in.read_string();
           in.read_list(4, [&in] { return in.read_u32(); });
           in.read_u32();
           in.read_bool();
           const bool connected = in.read_bool();
           // Connecting one provider must mark its own models and leave those of the others
           // unmarked.
           EXPECT_EQ(connected, provider == "openai") << provider;
         }
       }},
      {"timing a preset that is not connected", "test_provider", str("deepseek"),
       wire({"01 15 00 00 00", "00 00 00 00", str("deepseek has no credential in this run")})},
      {"disconnected", "disconnect_provider", str("openai"), "",
       [](WireDeserializer& in) {
         const ProviderRow row = read_provider_row(in);
         EXPECT_EQ(row.id, "openai");
         EXPECT_FALSE(row.connected);
         EXPECT_TRUE(row.needs_credential);
       }},
  };
  run(calls);
  // Searches the raw bytes of all replies in this test, the error for the refused credential
  // included. A range of size 0 means no match; a match would have the size of the part.
  EXPECT_EQ(std::ranges::search(every_reply, std::as_bytes(std::span(secret_part))).size(), 0u);
}

TEST_F(WiredCalls, MalformedArgumentsAreRefusedBeforeTheOperationRuns) {
  // Gives the refused calls a conversation they could have changed. Without it, the checks at the
  // end would find nothing either way.
  call("conversation_begin", wire({str("Fall"), "00"}));
  struct Refused {
    const char* name;
    const char* operation;
    std::string args;
    const char* says;
  };
  // In the credential case the strings take 4 + 6 and 4 + 12 bytes and the two absent options one
  // each, which makes 28. The extra byte brings the used length to 29. The last case announces a
  // string of 9 bytes and supplies 2.
  const Refused cases[] = {
      {"a TurnVia tag of 3", "conversation_record",
       wire({str("q"), str("a"), "03 00 00 00", "01 00 00 00"}), "TurnVia"},
      {"a TurnDocument tag of 3", "conversation_record",
       wire({str("q"), str("a"), "01 00 00 00", "03 00 00 00"}), "TurnDocument"},
      {"a byte after no arguments", "conversation_open", "00", "used length 1, read position 0"},
      {"a byte after the conversation", "end_the_chat", wire({num(1), "00"}),
       "used length 5, read position 4"},
      {"a byte after the credential's arguments", "connect_provider",
       wire({str("openai"), str("sk-left-over"), "00", "00", "00"}),
       "used length 29, read position 28"},
      {"a name longer than the message", "conversation_begin", "09 00 00 00 46 61", "ended"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reply = call(c.operation, c.args);
    EXPECT_NE(defect_text(reply).find(c.says), std::string::npos) << defect_text(reply);
  }
  // A refusal must come before any effect. Each row looks at something that one of the refused
  // calls would have changed had it run.
  const Call unchanged[] = {
      {"no turn was recorded", "conversation_turns", wire({num(1), "00"}), "00 00 00 00 00"},
      {"the chat did not end", "the_open_chat", num(1), "00 01 00 00 00"},
      {"only the one conversation", "conversations", "", "",
       [](WireDeserializer& in) {
         ASSERT_EQ(in.read_u32(), 1u);
         conversation_row({1, "Fall", 0, 0, 0, std::nullopt})(in);
       }},
      {"the provider was not connected", "providers", "", "",
       [](WireDeserializer& in) {
         ASSERT_EQ(in.read_u32(), 6u);
         EXPECT_FALSE(read_provider_row(in).connected);
         // The other rows are read so that the reply is used up, as run() requires.
         for (int i = 0; i < 5; ++i) read_provider_row(in);
       }},
  };
  run(unchanged);
}

// A change the disk refused to keep stays due: asked before the window
// closes, the library keeps it once it can and says why while it cannot.
TEST_F(WiredCalls, WhatIsDueIsKeptOrTheLibrarySaysWhyNot) {
  const std::uint32_t session = open_document();
  const Call before[] = {
      {"nothing is due in a new vault", "keep_what_is_due", "", "00"},
  };
  run(before);
  const auto imported = call("import_text", wire({num(session), str("Mail an anna@example.org")}));
  ASSERT_FALSE(imported.empty());
  ASSERT_EQ(imported[0], std::byte{0}) << defect_text(imported);

  // A folder where the session file's temporary file goes: no write of it
  // can succeed, whoever runs the test.
  const auto in_the_way = made.dir / "sessions" / "1.qs.new";
  // The inner folder keeps the obstacle from being empty, so a plain removal or a rename onto it
  // fails as well.
  std::filesystem::create_directories(in_the_way / "full");
  const auto protect = call("protect", wire({num(session), num(0), num(4), num(1), num(10)}));
  ASSERT_FALSE(protect.empty());
  // The failed write does not undo the change or turn its reply into an error. It surfaces only
  // when the library is asked to keep what is due.
  EXPECT_EQ(protect[0], std::byte{0}) << "the change itself stands";
  const auto refused = call("keep_what_is_due", "");
  // Compares the status byte and the error's tag and leaves open what follows them. The length is
  // capped because taking the first 5 of a shorter span is undefined.
  EXPECT_EQ(hex_text(std::span(refused).first(std::min<std::size_t>(refused.size(), 5))),
            "01 0B 00 00 00")
      << "storageRefused";

  std::filesystem::remove_all(in_the_way);
  // The first call makes up for the refused write. The second shows that the debt is settled.
  const Call after[] = {
      {"kept once the disk takes it", "keep_what_is_due", "", "00"},
      {"and nothing is due after it", "keep_what_is_due", "", "00"},
  };
  run(after);
}

// Answers given in quick succession leave their keeping waiting for the
// gap; when the last runtime ends inside it, nothing is left unkept: a store
// started afresh over the same folder finds both answers on disk.
TEST_F(WiredCalls, TheLastRuntimesEndKeepsTheAnswersThatWaitForTheGap) {
  const std::uint32_t session = open_document();
  // Sets the text and its findings directly in the store, so the test does not depend on what a
  // detector would find.
  process_store().run([&](Store& s) {
    Bench& b = s.open_documents.at(session);
    b.name = "brief.txt";
    b.text = "Anna met Bernd in Bonn.";
    // Half-open ranges into the text above: 0 to 4 is "Anna" and 9 to 14 is "Bernd".
    testing::add_waiting_names(b, {{0, 4}, {9, 14}});
  });
  // The findings are answered by number, 1 and 2, right after each other, so that the second falls
  // into the gap that the first one opens.
  for (const std::uint32_t finding : {1u, 2u}) {
    const auto answered = call("answer_finding", wire({num(session), num(finding), "00 00 00 00"}));
    ASSERT_FALSE(answered.empty());
    ASSERT_EQ(answered[0], std::byte{0}) << defect_text(answered);
  }
  // On a slow machine the second answer can come after the gap and be kept at once. The shutdown
  // would then have nothing to do, so the test is skipped and does not pass for the wrong reason.
  if (process_store().run_polled([](Store& s) { return s.keeping_waits.empty(); }))
    GTEST_SKIP() << "the second answer came after the gap: its keeping did not wait";

  // Counts one runtime in and straight out again, which makes it the last. What waits must be on
  // disk when this returns, because the next lines read it.
  bridge_shutdown_callback()(nullptr);

  // A separate store that shares nothing with the process store but the folder, so what it finds
  // there can only have come from disk.
  testing::TestStore restarted;
  restarted.step([&](Store& s) {
    ASSERT_TRUE(s.vault.move_vault_to_data_dir(made.dir.path()).has_value());
    ASSERT_TRUE(s.vault.unlock_vault(SecretText("passphrase")).has_value());
    const auto record = load_session(s, 1);
    // The outer value says that reading succeeded, the inner one that there is such a session.
    ASSERT_TRUE(record.has_value() && record->has_value());
    ASSERT_EQ((*record)->kept.size(), 1u);
    EXPECT_EQ((*record)->kept[0].marks.size(), 2u) << "both answers kept";
  });
}

// A model that keeps its answer waiting holds one worker; with two, the other
// still answers the UI.
TEST_F(WiredCalls, AnAskWaitingOnTheModelLeavesTheOtherWorkerFree) {
  // The ask will hold one worker for as long as the model is silent, so a second is needed to
  // answer vault_state.
  BridgeHandler::instance(2);
  testing::FakeProvider slow;
  // The pause holds the model's answer back until release() is called.
  testing::serve_chat_apis(slow, {.answer = "held", .pause = testing::FakePause{}});
  const std::uint32_t session = open_document();
  // Both steps are needed before the ask: a connected provider whose address is the fake server,
  // and a document with text to build the payload from.
  for (const auto& [operation, arguments] :
       {std::pair{"connect_provider", wire({str("openai"), str(""), "01", str(slow.url("/v1")), "00"})},
        std::pair{"import_text", wire({num(session), str("A plain note about lunch.")})}}) {
    const auto reply = call(operation, arguments);
    ASSERT_FALSE(reply.empty()) << operation;
    ASSERT_EQ(reply[0], std::byte{0}) << operation << " " << defect_text(reply);
  }
  const auto built = call("build_payload", num(session));
  ASSERT_FALSE(built.empty());
  ASSERT_EQ(built[0], std::byte{0}) << defect_text(built);
  // Without the success byte the reply is the payload's handle, which can be passed on unread as
  // the first arguments of ask_model.
  const std::vector<std::byte> handle(built.begin() + 1, built.end());

  // The ask goes out and waits on the model.
  const auto ask = hex_bytes(hex_text(handle) + " " + wire({str("openai"), "00", num(0)}));
  const auto length = static_cast<std::int32_t>(ask.size());
  std::uint8_t* buffer = bridge_buffer_new(length);
  std::memcpy(buffer, ask.data(), ask.size());
  // Sent by hand, because call() would wait for a reply that cannot come before release(). The
  // port comes from the shared counter so that it stays unique.
  const q_bridge_port asking = ++next_port;
  // The loop after this waits until the request has reached the fake server. From then on a worker
  // is known to be held, and the next call tests what it is meant to.
  bridge_call_async(operation_id("ask_model"), asking, buffer, length, length);
  while (slow.requests().empty()) std::this_thread::yield();

  const auto state = call("vault_state", "");
  EXPECT_EQ(hex_text(state), "00 02 00 00 00") << "the unlocked vault, answered while the ask waits";
  // Shows that the two really overlapped: vault_state was answered while the ask still had no
  // reply.
  EXPECT_EQ(fake_runtime::replies_to(asking), 0u);

  slow.release();
  // The ask was not counted when it was sent, so its reply is added to the total here.
  ASSERT_TRUE(fake_runtime::wait_for_replies(++replies));
  const auto asked = fake_runtime::reply_to(asking).value_or(std::vector<std::byte>{});
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0], std::byte{0}) << defect_text(asked);
}

}  // namespace
}  // namespace quillet
