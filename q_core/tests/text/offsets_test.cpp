/*
 * Tests the conversion between UTF-8 byte offsets and UTF-16 unit offsets, in both directions.
 * There are two ways to convert, free functions that take the text and an OffsetIndex built once
 * from it, and they must agree on results and on errors alike. Small tables fix the edges and the
 * wording of the errors; random texts are then compared with a count made by ICU, which shares no
 * code with the conversions under test.
 */
#include "text/offsets.h"
#include "text/utf8.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <random>
#include <variant>

namespace quillet {
namespace {

// Another kind of error comes back as a text that matches no expected reason, so the failed
// comparison shows what it was.
std::string reason_of(const ApiError& e) {
  const auto* b = e.get_if<api_error::BadSpan>();
  return b ? b->reason : "not badSpan: " + e.describe();
}

TEST(Offsets, EdgeCases) {
  // The literal is split because a hex escape takes in as many hex digits as follow, and b is one.
  const std::string emoji = "a\xF0\x9F\x98\x80"
                            "b";  // a😀b
  const std::string smile = "\xF0\x9F\x98\x80";
  const std::string ae = "a\xC3\xA9";  // aé
  struct UnitCase {
    const char* name;
    std::string text;
    std::size_t units;
    // A number is the offset expected on success, a string the reason expected on failure.
    std::variant<std::size_t, std::string> expected;
  };
  // The emoji takes four bytes but two units, so "a😀b" has 6 bytes and 4 units: unit 3 is byte 5,
  // and unit 2 falls between the two halves of the pair.
  const UnitCase unit_cases[] = {
      {"inside the emoji", emoji, 2, std::string("offset 2 falls inside a character")},
      {"after the emoji", emoji, 3, std::size_t{5}},
      {"end", emoji, 4, std::size_t{6}},
      {"past the end", emoji, 5, std::string("offset 5 is past the end of the text (4 units)")},
      {"inside a lone emoji", smile, 1, std::string("offset 1 falls inside a character")},
      {"zero in empty text", "", 0, std::size_t{0}},
      {"past the end of empty text", "", 1, std::string("offset 1 is past the end of the text (0 units)")},
  };
  for (const auto& c : unit_cases) {
    SCOPED_TRACE(c.name);
    const auto r = unit_to_byte_offset(c.text, c.units);
    const auto indexed = OffsetIndex(c.text).unit_to_byte(c.units);
    if (const auto* want = std::get_if<std::size_t>(&c.expected)) {
      ASSERT_TRUE(r.has_value()) << r.error().describe();
      EXPECT_EQ(*r, *want);
      EXPECT_EQ(indexed, r);
    } else {
      ASSERT_FALSE(r.has_value());
      EXPECT_EQ(reason_of(r.error()), std::get<std::string>(c.expected));
      // Compares the errors as well, so the index must fail with the same reason as the free
      // function.
      EXPECT_EQ(indexed, r);
    }
  }

  struct ByteCase {
    const char* name;
    std::size_t bytes;
    std::variant<std::size_t, std::string> expected;
  };
  // Here é takes bytes 1 and 2 but a single unit, so the end is byte 3 and unit 2.
  const ByteCase byte_cases[] = {
      {"inside é", 2, std::string("byte offset 2 falls inside a character")},
      {"end", 3, std::size_t{2}},
      {"past the end", 4, std::string("byte offset 4 is past the end")},
  };
  for (const auto& c : byte_cases) {
    SCOPED_TRACE(c.name);
    const auto r = byte_to_unit_offset(ae, c.bytes);
    EXPECT_EQ(OffsetIndex(ae).byte_to_unit(c.bytes), r);
    if (const auto* want = std::get_if<std::size_t>(&c.expected)) {
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(*r, *want);
    } else {
      ASSERT_FALSE(r.has_value());
      EXPECT_EQ(reason_of(r.error()), std::get<std::string>(c.expected));
    }
  }
}

TEST(Offsets, SpanConversionReportsTheFirstFailure) {
  const std::string ae = "a\xC3\xA9";
  EXPECT_EQ(byte_span_to_units(ae, 0, 3), (std::pair<std::size_t, std::size_t>{0, 2}));
  // Both ends are bad, 2 inside é and 9 past the end; the start's error is the one reported.
  auto r = byte_span_to_units(ae, 2, 9);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(reason_of(r.error()), "byte offset 2 falls inside a character");
  // The two ends are not compared.
  EXPECT_EQ(byte_span_to_units(ae, 3, 1), (std::pair<std::size_t, std::size_t>{2, 1}));
}

// An independent count: ICU's UTF-8 to UTF-16 conversion of the prefix.
std::size_t utf16_length(std::string_view prefix) {
  int32_t len = 0;
  UErrorCode status = U_ZERO_ERROR;
  // With no buffer and a capacity of 0, ICU just computes the length needed. It then sets status
  // to a buffer overflow, which is expected here and not looked at.
  u_strFromUTF8(nullptr, 0, &len, prefix.data(), static_cast<int32_t>(prefix.size()), &status);
  return static_cast<std::size_t>(len);
}

TEST(Offsets, AgreeWithAnIndependentUtf16CountOnRandomTexts) {
  // Pieces mix characters of one to four bytes and of one or two units, so byte and unit offsets
  // drift apart unevenly.
  const std::vector<std::string> pieces = {
      "a", "Z", " ", "\n", "e\xCC\x81",          // e + combining acute
      "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF",        // محمد
      "\xE4\xB8\xAD\xE6\x96\x87",                // 中文
      "\xF0\x9F\x98\x80", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",  // emoji, with a skin tone
      "\xC3\x9F", "\xEF\xBB\xBF"};              // ß, U+FEFF
  // The fixed seed gives the same texts in each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    // Every fifth text opens with U+FEFF, which must count as an ordinary character of three bytes
    // and one unit rather than be skipped.
    std::string text = round % 5 == 0 ? "\xEF\xBB\xBF" : "";
    const int n = 1 + static_cast<int>(rng() % 600);
    for (int i = 0; i < n; ++i) text += pieces[rng() % pieces.size()];
    const OffsetIndex index(text);
    // The end of the text is a valid offset too, hence <=.
    for (std::size_t b = 0; b <= text.size(); ++b) {
      const auto r = byte_to_unit_offset(text, b);
      ASSERT_EQ(index.byte_to_unit(b), r);
      if (is_char_boundary(text, b)) {
        ASSERT_TRUE(r.has_value()) << b;
        ASSERT_EQ(*r, utf16_length(std::string_view(text).substr(0, b)));
        // A boundary must come back to the same byte after a trip through units.
        ASSERT_EQ(unit_to_byte_offset(text, *r), b);
        ASSERT_EQ(index.unit_to_byte(*r), b);
      } else {
        ASSERT_FALSE(r.has_value());
      }
    }
    const std::size_t total = utf16_length(text);
    EXPECT_EQ(index.total_units(), total);
    EXPECT_EQ(utf16_units(text), total);
    // Goes over offsets inside surrogate pairs and one past the end as well, where both ways must
    // fail alike.
    for (std::size_t u = 0; u <= total + 1; ++u) ASSERT_EQ(index.unit_to_byte(u), unit_to_byte_offset(text, u));
  }
}

}  // namespace
}  // namespace quillet
