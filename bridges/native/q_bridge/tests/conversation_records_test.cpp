/*
 * Checks the byte layout of conversation records in both directions. Builder functions fill sample
 * records, and a golden table encodes each one and compares the result with hex text that spells
 * out every field. One test takes a real payload from a bench with protected text through the same
 * encoder, so the view is checked as it is derived and not only as it is filled in by hand. The
 * last two tables feed hex to the argument decoders: well-formed input must come back as the
 * expected value with nothing left over, and malformed input must be refused with a particular
 * fault.
 */
#include "records/all_records.h"
#include "record_test_support.h"

#include "platform/checked_math.h"
#include "ops/asking/payload_text.h"
#include "support/bench_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

// The answer text, answer pieces and names stay at their defaults, so the golden bytes must still
// carry an empty string and two zero counts for them. Leaving a field unset here never removes it
// from the expected bytes.
TurnRow turn_with_kept_chat_12() {
  TurnRow row;
  row.via = turn_via::Pasted{};
  row.document = turn_document::Named{"a"};
  row.chat = 3;
  row.kept_reference = "chat12";
  row.request_text = "q";
  row.question = {{"q", Piece::Words}};
  // Two different non-zero bytes make the byte order visible: 0x0102 must come out as 02 01
  // followed by six zero bytes.
  row.time = 0x0102;
  return row;
}

// The counterpart of the turn above: no kept reference, so the golden bytes hold a lone 00 where
// the other turn has 01 and a string. Its pieces use all three kinds seen here, which encode as 0
// for Words, 1 for Restored and 2 for Unresolved.
TurnRow turn_without_kept_entry() {
  TurnRow row;
  row.via = turn_via::Through{"openai", "m"};
  row.document = turn_document::Typed{};
  row.request_text = "T";
  row.answer_text = "T!";
  row.question = {{"T", Piece::Unresolved}};
  row.answer = {{"Eva", Piece::Restored}, {"!", Piece::Words}};
  row.names_from_other_sessions = {"T"};
  return row;
}

// Both mark lists get the length given by each, and the row carries their sum. With 70000 in each
// list the count is 140000, or 0x000222E0, which reads E0 22 02 00 on the wire.
KeptEntry kept_with_marks(std::uint32_t number, bool chat, std::size_t each) {
  KeptEntry entry;
  entry.number = number;
  entry.is_chat = chat;
  entry.name = "Lease";
  entry.time = 1700000000;
  entry.marks.resize(each);
  entry.request_marks.resize(each);
  return entry;
}

// The mark's own layout belongs to the document records.
Mark question_mark() {
  Mark mark;
  mark.span = {0, 1};
  mark.token = "__Q_0A0B_PERSON_0C0D__";
  return mark;
}

// 1700000000 is 0x6553F100, written as eight bytes with the lowest first.
const char* const kTime1700000000 = "00 F1 53 65 00 00 00 00";

PayloadView payload_with_one_page_edge() {
  PayloadView view;
  view.text = "a\nb";
  view.tokens = 3;
  view.waiting = 1;
  // The edge is the offset of the line break, 1 in this text, paired with the number of the page
  // that starts after it.
  view.page_edges = {{1, 2}};
  // By stored code: person, custom, BIC.
  view.kind_tallies = {{Kind::Person, 1}, {Kind::Custom, 1}, {Kind::Bic, 1}};
  view.session = PayloadSession{4, "Talk"};
  return view;
}

// The tallies keep the order they have in the view, so their kind numbers read 0, 0x12, 5 and do
// not ascend. An encoder that sorted them by wire number would fail here.
const std::string kPayloadWithOnePageEdge =
    wire({str("a\nb"), "03 00 00 00", "01 00 00 00", "01 00 00 00", "01 00 00 00 02 00 00 00",
          "03 00 00 00", "00 00 00 00 01 00 00 00", "12 00 00 00 01 00 00 00",
          "05 00 00 00 01 00 00 00", "01", "04 00 00 00", str("Talk"), "00"});

// Each row pairs a lambda that encodes one record with the full hex it must give. Changing the
// order, width or number of any field covered here breaks a row, so a deliberate layout change has
// to be made in the expected bytes as well as in the encoder and whatever reads the records.
TEST(ConversationRecords, WriteTheGoldenBytes) {
  const GoldenCase cases[] = {
      {"turn that refers to kept chat 12",
       [](auto& out) { encode_turn_row(out, turn_with_kept_chat_12()); },
       wire({"01 00 00 00", "02 00 00 00", str("a"), "03 00 00 00", "01", str("chat12"), str("q"),
             str(""), "01 00 00 00", str("q"), "00 00 00 00", "00 00 00 00",
             "02 01 00 00 00 00 00 00", "00 00 00 00"})},
      {"turn that refers to no kept entry",
       [](auto& out) { encode_turn_row(out, turn_without_kept_entry()); },
       wire({"02 00 00 00", str("openai"), str("m"), "01 00 00 00", "00 00 00 00", "00", str("T"),
             str("T!"), "01 00 00 00", str("T"), "02 00 00 00", "02 00 00 00", str("Eva"),
             "01 00 00 00", str("!"), "00 00 00 00", "00 00 00 00 00 00 00 00", "01 00 00 00",
             str("T")})},
      {"answer through a provider with two empty texts",
       [](auto& out) { encode_turn_via(out, turn_via::Through{"", ""}); },
       "02 00 00 00 00 00 00 00 00 00 00 00"},
      {"kept document with 70000 marks in each list",
       [](auto& out) { encode_kept_row(out, kept_row(kept_with_marks(3, false, 70000))); },
       wire({"03 00 00 00", "00", str("doc3"), str("Lease"), kTime1700000000, "E0 22 02 00"})},
      {"kept chat 12 without marks",
       [](auto& out) { encode_kept_row(out, kept_row(kept_with_marks(12, true, 0))); },
       wire({"0C 00 00 00", "01", str("chat12"), str("Lease"), kTime1700000000, "00 00 00 00"})},
      {"kept entry with places beyond the 32-bit range",
       [](auto& out) {
         // Two to the power 33 does not fit in 32 bits, and a plain cast would turn it into 0. The
         // saturated count must be the largest value instead, FF FF FF FF.
         encode_kept_row(out, {1, false, "doc1", "", 0, saturated_count(std::size_t{1} << 33)});
       },
       wire({"01 00 00 00", "00", str("doc1"), str(""), "00 00 00 00 00 00 00 00",
             "FF FF FF FF"})},
      {"conversation just begun",
       [](auto& out) { encode_conversation_row(out, {5, "Lease", 1700000000, 0, 2, "sv"}); },
       wire({"05 00 00 00", str("Lease"), kTime1700000000, "00 00 00 00", "02 00 00 00", "01",
             str("sv")})},
      {"payload view with one page edge and tallies out of wire order",
       [](auto& out) { encode_payload_view(out, payload_with_one_page_edge()); },
       kPayloadWithOnePageEdge},
      {"chat to take out",
       [](auto& out) { encode_chat_to_take_out(out, {PayloadView{}, {2, 7, 9}}); },
       wire({str(""), "00 00 00 00", "00 00 00 00", "00 00 00 00", "00 00 00 00", "00", "00",
             "02 00 00 00 07 00 00 00 09 00 00 00"})},
      {"model answer with a saturated count",
       [](auto& out) {
         // The answer number is optional, hence the 01 before its four bytes. The count 0xFFFFFFFF
         // passes through unchanged, and 1500 is 0x05DC, which gives DC 05 00 00.
         encode_model_answer(out, {AnswerId{4}, "hi", {"openai", "m", 0xFFFFFFFF, 0, 1500, true}});
       },
       wire({"01 04 00 00 00", str("hi"), str("openai"), str("m"), "FF FF FF FF", "00 00 00 00",
             "DC 05 00 00", "01"})},
      {"first of three answers",
       [](auto& out) {
         // The two neighbouring optional fields cover both forms: the empty one takes a single 00,
         // and the one holding 2 takes 01 and then four bytes.
         encode_answer_snapshot(out, {9, 1, 1, 3, std::nullopt, 2, {{"x", Piece::Words}}, "x", {}});
       },
       wire({"09 00 00 00", "01 00 00 00", "01 00 00 00", "03 00 00 00", "00", "01 02 00 00 00",
             "01 00 00 00", str("x"), "00 00 00 00", str("x"), "00 00 00 00"})},
      {"question without marks", [](auto& out) { encode_question_view(out, {"q", {}}); },
       wire({str("q"), "00 00 00 00"})},
      {"question with one mark",
       [](auto& out) { encode_question_view(out, {"q", {question_mark()}}); },
       wire({str("q"), "01 00 00 00",
             encoded([](auto& out) { encode_mark(out, question_mark()); })})},
      {"returned document without tokens",
       [](auto& out) {
         ReturnedText text;
         text.segments = {{"plain", Piece::Words}};
         text.vault_state = VaultState::Locked;
         encode_returned_document(out, text);
       },
       wire({"01 00 00 00", str("plain"), "00 00 00 00", "00 00 00 00", "01 00 00 00",
             "00 00 00 00", "00 00 00 00", "00 00 00 00", "00 00 00 00", "00 00 00 00"})},
      {"returned document with one conversation and a foreign namespace",
       [](auto& out) {
         ReturnedText text;
         text.tokens_found = 3;
         text.vault_state = VaultState::Unlocked;
         // Unlocked also encodes as 2, so this row alone would not show the vault state and the
         // distinct count swapped. The locked row above does, since there they are 1 and 0.
         text.distinct_tokens = 2;
         text.restored_count = 1;
         text.unresolved = {"__Q_FFFF_PERSON_0001__"};
         text.from = {{6, "Lease", 1, 0, true}};
         text.foreign_namespaces = {"FFFF"};
         encode_returned_document(out, text);
       },
       wire({"00 00 00 00", "03 00 00 00", "02 00 00 00", "02 00 00 00", "01 00 00 00",
             "01 00 00 00", str("__Q_FFFF_PERSON_0001__"), "01 00 00 00", "06 00 00 00",
             str("Lease"), "01 00 00 00", "00 00 00 00", "01", "01 00 00 00", str("FFFF")})},
  };
  expect_golden(cases);
}

// Four places are protected but only three tokens are distinct, because both occurrences of Anna
// share one token; the expected count is 3 and the person tally is 1. The form feed in the source
// becomes a line break in the payload and yields the edge for page 2.
TEST(ConversationRecords, PayloadViewOfADocumentCountsDistinctTokensAndTalliesByStoredCode) {
  Bench bench = testing::bench_with_text("Anna and Anna\fX-1 DEUTDEFF");
  const std::string anna = testing::protect_text(bench, "Anna");
  testing::protect_text(bench, "Anna", Kind::Person, 5);
  const std::string custom = testing::protect_text(bench, "X-1", Kind::Custom);
  const std::string bic = testing::protect_text(bench, "DEUTDEFF", Kind::Bic);
  const auto payload = payload_text(bench, 1, std::nullopt);
  ASSERT_TRUE(payload.has_value()) << payload.error().describe();

  const std::string text = anna + " and " + anna + "\n" + custom + " " + bic;
  // Two tokens and the five characters of " and " stand before the line break. With tokens of 22
  // characters the edge would be 2 * 22 + 5 = 49. The sum holds only while the text is ASCII.
  const auto edge = static_cast<std::uint32_t>(2 * anna.size() + 5);  // ASCII: bytes are units
  EXPECT_EQ(encoded([&](auto& out) { encode_payload_view(out, payload_view_of(*payload)); }),
            wire({str(text), "03 00 00 00", "00 00 00 00", "01 00 00 00", num(edge),
                  "02 00 00 00", "03 00 00 00", "00 00 00 00 01 00 00 00",
                  "12 00 00 00 01 00 00 00", "05 00 00 00 01 00 00 00", "00", "00"}));
}

// Every row starts from literal hex and not from an encoder's output, so an encoder and decoder
// that share the same mistake cannot hide it from each other.
TEST(ConversationRecords, ArgumentsReadBackAsWritten) {
  struct Case {
    const char* name;
    std::string hex;
    std::function<void(WireDeserializer&)> read_and_check;
  };
  const Case cases[] = {
      {"through with two empty texts", "02 00 00 00 00 00 00 00 00 00 00 00",
       [](auto& in) { EXPECT_EQ(decode_turn_via(in), TurnVia(turn_via::Through{"", ""})); }},
      {"pasted", "01 00 00 00",
       [](auto& in) { EXPECT_EQ(decode_turn_via(in), TurnVia(turn_via::Pasted{})); }},
      {"not recorded", "00 00 00 00",
       [](auto& in) { EXPECT_EQ(decode_turn_document(in), TurnDocument(turn_document::NotRecorded{})); }},
      {"named document", wire({"02 00 00 00", str("Lease.pdf")}),
       [](auto& in) {
         EXPECT_EQ(decode_turn_document(in), TurnDocument(turn_document::Named{"Lease.pdf"}));
       }},
      {"typed question", "01 00 00 00",
       [](auto& in) { EXPECT_EQ(decode_turn_document(in), TurnDocument(turn_document::Typed{})); }},
      {"payload handle", "02 00 00 00 07 00 00 00 09 00 00 00",
       [](auto& in) { EXPECT_EQ(decode_payload_handle(in), (PayloadHandle{2, 7, 9})); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = hex_bytes(c.hex);
    WireDeserializer in(bytes, bytes.size());
    c.read_and_check(in);
    // A decoder that stopped too early could still return an equal value, so the end check must
    // also find every byte consumed.
    EXPECT_TRUE(in.end().has_value());
  }
}

// Tag 3 is the first one past the largest tag read above, 2, for both variants, and -1 covers the
// other side of the range. The two short inputs begin correctly and then run out: one lacks the
// whole second string, the other holds 10 of the 12 bytes of a handle.
TEST(ConversationRecords, ArgumentsThatCannotBeReadAreRefused) {
  const RefusedCase cases[] = {
      {"answer way tag 3", "03 00 00 00", [](auto& in) { decode_turn_via(in); },
       WireFault::unknown_variant, "variant 3 of TurnVia"},
      {"document tag 3", "03 00 00 00", [](auto& in) { decode_turn_document(in); },
       WireFault::unknown_variant, "variant 3 of TurnDocument"},
      {"document tag -1", "FF FF FF FF", [](auto& in) { decode_turn_document(in); },
       WireFault::unknown_variant, "TurnDocument"},
      {"through without its model", wire({"02 00 00 00", str("openai")}),
       [](auto& in) { decode_turn_via(in); }, WireFault::bytes_missing},
      {"payload handle cut short", "02 00 00 00 07 00 00 00 09 00",
       [](auto& in) { decode_payload_handle(in); }, WireFault::bytes_missing},
  };
  expect_refused(cases);
}

}  // namespace
}  // namespace quillet
