/*
 * Checks how token text is built, parsed and found inside other text. A token is __Q_, a namespace
 * of four characters, a kind code, a tag and a closing __, with single underscores between the
 * pieces. parse_token judges one whole string, find_tokens scans a longer text for such strings,
 * and token_over_span picks the token that a byte range touches. Positions are byte offsets with
 * an exclusive end.
 */
#include "tokens/token_text.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(TokenText, ParsesOnlyTheGrammar) {
  struct Case {
    const char* text;
    bool parses;
    const char* name_space;
    const char* kind_code;
    const char* tag;
  };
  // Rows that must not parse leave the last three pointers null. In the last row the namespace is
  // exactly four bytes, C3 84 42 31, so the length check alone would let it through and the
  // character check has to reject it.
  const Case cases[] = {
      {"__Q_AB12_PERSON_1A2B3C4D__", true, "AB12", "PERSON", "1A2B3C4D"},
      {"__Q_ab12_PERSON_1a2b__", true, "ab12", "PERSON", "1a2b"},
      {"__Q_AB12_XYZ_1A2B__", true, "AB12", "XYZ", "1A2B"},  // any code of the right characters
      {"__Q_AB12_E2_1A2B__", true, "AB12", "E2", "1A2B"},
      {"__Q_AB12_person_1A2B__", false},
      {"__Q_AB12_PERSON_1A2__", false},        // tag of 3
      {"__Q_AB12_PERSON_1A2B3C4D5__", false},  // tag of 9
      {"__Q_AB1_PERSON_1A2B__", false},        // namespace of 3
      {"__Q_AB123_PERSON_1A2B__", false},      // namespace of 5
      {"__Q_AB12__1A2B__", false},             // empty kind code
      {"__Q_AB12_PERSON_1A2B_EXTRA__", false}, // a fourth piece
      {"__Q_AB12_PERSON_1A-B__", false},
      {"__Q_AB12_PERSON_1A2B_", false},
      {"_Q_AB12_PERSON_1A2B__", false},
      {"__Q___", false},
      {"__Q__", false},
      {"", false},
      {"__Q_\xC3\x84\x42\x31_PERSON_1A2B__", false},  // non-ASCII letter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parts = parse_token(c.text);
    // Ends the test on a mismatch, because the lines below read through the optional.
    ASSERT_EQ(parts.has_value(), c.parses);
    // Skips the rejected rows, whose expected strings are null pointers and must not be compared
    // as text.
    if (!c.parses) continue;
    EXPECT_EQ(parts->name_space, c.name_space);
    EXPECT_EQ(parts->kind_code, c.kind_code);
    EXPECT_EQ(parts->tag, c.tag);
  }
}

TEST(TokenText, FindsTokensInAnyText) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<ByteSpan> spans;
  };
  // In the third row the candidate __Q___ covers bytes 0 to 6 and is rejected. A well-formed token
  // starts at byte 4, inside it, and is lost because the search goes on behind the candidate. In
  // the row with umlauts the token starts at byte 15 although only 13 characters precede it, as
  // two of them take two bytes each.
  const Case cases[] = {
      {"one token in a sentence", "see __Q_AB12_EMAIL_00FF__.", {{4, 25}}},
      {"opening but no close ends the search", "see __Q_AB12_EMAIL_00FF and more", {}},
      {"rejected candidate hides what starts inside it", "__Q___Q_AB12_PERSON_1A2B__", {}},
      {"two tokens back to back", "__Q_AB12_PERSON_1A2B____Q_AB12_IBAN_FFFF__", {{0, 22}, {22, 42}}},
      {"between non-ASCII text", "Frau \xC3\x96zt\xC3\xBCrk (__Q_0A0B_PERSON_12345678__) schrieb",
       {{15, 41}}},
      {"no tokens", "plain text without markers", {}},
      {"empty", "", {}},
      {"a bad candidate, then a good one", "__Q_x_y__ then __Q_C0DE_BIC_BEEF__", {{15, 34}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_tokens(c.text), c.spans);
  }
}

TEST(TokenText, FindsTheFirstTokenARangeOverlaps) {
  const std::string text = "a __Q_AB12_PERSON_1A2B__ b __Q_AB12_IBAN_FFFF__";  // tokens at 2..24 and 27..47
  struct Case {
    const char* name;
    std::size_t start;
    std::size_t end;
    std::optional<std::string> token;
  };
  // A range overlaps a token only if they share a byte. The range 24 to 26 begins where the first
  // token ends, and 25 to 27 ends where the second begins, so neither finds a token.
  const Case cases[] = {
      {"inside the first", 5, 6, "__Q_AB12_PERSON_1A2B__"},
      {"over both: the first", 0, 47, "__Q_AB12_PERSON_1A2B__"},
      {"meeting the first's end only", 24, 26, std::nullopt},
      {"ending where the second starts", 25, 27, std::nullopt},
      {"the last byte of the second", 46, 47, "__Q_AB12_IBAN_FFFF__"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(token_over_span(text, c.start, c.end), c.token);
  }
}

TEST(TokenText, BuildsTheTextOfEveryKind) {
  // Goes through every kind, so a new one fails here if its code does not fit the grammar or does
  // not lead back to the same kind.
  for (Kind kind : kAllKinds) {
    const std::string text = token_text("0AF0", kind, "DEADBEEF");
    SCOPED_TRACE(text);
    const auto parts = parse_token(text);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(kind_from_token_code(parts->kind_code), kind);
  }
  // Pins the exact text once, since the round trip above would still pass if a kind's code were
  // changed in both directions.
  EXPECT_EQ(token_text("AB12", Kind::CustomerNo, "1A2B"), "__Q_AB12_CUSTNO_1A2B__");
}

}  // namespace
}  // namespace quillet
