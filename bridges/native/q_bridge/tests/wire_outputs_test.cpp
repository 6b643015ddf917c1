// What the app needs of the codec beyond what the library uses: UTF-16 texts,
// writing through a counter or into a buffer of fixed length, and reading a
// reply by the app's rules.
#include "wire_deserializer.h"
#include "wire_output.h"
#include "wire_serializer.h"
#include "wire_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quillet {
namespace {

// The writes are kept as a function so that the same case can be replayed on several serializers.
struct WriteCase {
  const char* name;
  std::function<void(WireSerializer&)> write;
  const char* hex;
};

std::vector<WriteCase> write_cases() {
  // The inner lambda holds its own copy of the text, because it runs long after this call has
  // returned.
  const auto utf16 = [](std::u16string text) {
    return [text](WireSerializer& out) { out.put_utf16(text); };
  };
  // The length in front counts UTF-8 bytes, not UTF-16 units: "aß€" is 1 + 2 + 3 = 6. A surrogate
  // without its partner becomes U+FFFD, EF BF BD, and each one is replaced separately, so two in
  // the wrong order give six bytes. DBFF DFFF is a proper pair, U+10FFFF.
  return {
      {"empty text", utf16(u""), "00 00 00 00"},
      {"é", utf16(u"é"), "02 00 00 00 C3 A9"},
      {"ASCII, two- and three-byte letters", utf16(u"aß€"), "06 00 00 00 61 C3 9F E2 82 AC"},
      {"a pair of surrogates is one four-byte letter", utf16(u"😀"), "04 00 00 00 F0 9F 98 80"},
      {"a lone high surrogate", utf16(std::u16string{u'a', char16_t(0xD83D), u'b'}),
       "05 00 00 00 61 EF BF BD 62"},
      {"a lone low surrogate", utf16(std::u16string{char16_t(0xDE00)}), "03 00 00 00 EF BF BD"},
      {"a high surrogate at the end", utf16(std::u16string{u'a', char16_t(0xD83D)}),
       "04 00 00 00 61 EF BF BD"},
      {"surrogates in the wrong order",
       utf16(std::u16string{char16_t(0xDE00), char16_t(0xD83D)}),
       "06 00 00 00 EF BF BD EF BF BD"},
      {"U+FEFF at the start stays", utf16(u"\uFEFFa"), "04 00 00 00 EF BB BF 61"},
      {"the last code point", utf16(std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}),
       "04 00 00 00 F4 8F BF BF"},
      {"numbers, a byte list and a text after each other",
       [](WireSerializer& out) {
         out.put_u32(7), out.put_bool(true), out.put_bytes(hex_bytes("01 FF"));
         out.put_utf16(u"é");
       },
       "07 00 00 00 01 02 00 00 00 01 FF 02 00 00 00 C3 A9"},
  };
}

TEST(WireOutputs, EveryOutputTakesTheSameBytes) {
  for (const auto& c : write_cases()) {
    SCOPED_TRACE(c.name);
    WireSerializer own;
    c.write(own);
    EXPECT_EQ(hex_text(own.bytes()), c.hex);

    WireCounter counter;
    WireSerializer counting(counter);
    c.write(counting);
    EXPECT_EQ(counter.size(), hex_bytes(c.hex).size());
    // With an output given from outside, the serializer keeps nothing itself.
    EXPECT_TRUE(counting.bytes().empty());

    // Sized by the counting pass, so the buffer has no spare byte: a count that is too low shows
    // as an overflow, one too high as a shorter written().
    std::vector<std::byte> buffer(counter.size());
    WireFixedOutput fixed(buffer);
    WireSerializer into(fixed);
    c.write(into);
    EXPECT_FALSE(fixed.overflowed());
    EXPECT_EQ(fixed.written(), buffer.size());
    EXPECT_EQ(hex_text(buffer), c.hex);
  }
}

TEST(WireOutputs, AFixedOutputWritesNothingPastItsEnd) {
  std::vector<std::byte> buffer = hex_bytes("AA AA AA AA AA AA AA");
  // The seventh byte lies outside the output and must still be AA at the end.
  WireFixedOutput fixed(std::span<std::byte>(buffer).first(6));
  WireSerializer out(fixed);
  out.put_u32(1);
  out.put_utf16(u"ab");  // 6 bytes where 2 are left
  out.put_byte(9);       // would fit, but the output has overflowed
  EXPECT_TRUE(fixed.overflowed());
  // Only the number 1 was written. The text is refused without leaving a part of itself behind, so
  // the two free bytes stay AA as well.
  EXPECT_EQ(fixed.written(), 4u);
  EXPECT_EQ(hex_text(buffer), "01 00 00 00 AA AA AA");
}

TEST(WireOutputs, ACountBeyondTheI32RangeMarksAGivenOutputTooLarge) {
  WireCounter counter;
  WireSerializer out(counter);
  out.put_count(0x7FFFFFFF);
  EXPECT_FALSE(out.too_large());
  // One more than the largest i32. The count is not written, so the size stays at the four bytes
  // of the first one, and the caller learns of it from too_large() instead of an exception.
  EXPECT_NO_THROW(out.put_count(0x80000000u));
  EXPECT_TRUE(out.too_large());
  EXPECT_EQ(counter.size(), 4u);
}

TEST(WireReadRules, TheClientReadsAListCountOfZeroOrLessAsAnEmptyList) {
  struct Case {
    const char* name;
    const char* hex;
  };
  // The 2A = 42 after each count proves that the empty list used up just its four count bytes. 00
  // 00 00 80 is -2147483648.
  const Case cases[] = {
      {"count 0", "00 00 00 00 2A 00 00 00"},
      {"count -1", "FF FF FF FF 2A 00 00 00"},
      {"the lowest count", "00 00 00 80 2A 00 00 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = hex_bytes(c.hex);
    WireDeserializer in(bytes, bytes.size(), WireReadRules::client);
    EXPECT_TRUE(in.read_list(4, [&] { return in.read_u32(); }).empty());
    EXPECT_EQ(in.read_u32(), 42u);
    EXPECT_FALSE(in.error());
    EXPECT_TRUE(in.end());
  }
}

TEST(WireReadRules, BothRulesRefuseANegativeLengthAndAListPastTheEnd) {
  struct Case {
    const char* name;
    const char* hex;
    std::function<void(WireDeserializer&)> read;
    WireFault fault;
  };
  // Unlike a list count, a length of -1 is an error under the client's rules too. The last two
  // rows announce two items and hold one.
  const Case cases[] = {
      {"text length -1", "FF FF FF FF 61", [](WireDeserializer& in) { in.read_string_view(); },
       WireFault::length_out_of_range},
      {"byte list length -1", "FF FF FF FF 61", [](WireDeserializer& in) { in.read_bytes_view(); },
       WireFault::length_out_of_range},
      {"text past the end", "02 00 00 00 61", [](WireDeserializer& in) { in.read_string_view(); },
       WireFault::bytes_missing},
      {"list past the end", "02 00 00 00 01 00 00 00",
       [](WireDeserializer& in) { in.read_list(4, [&] { return in.read_u32(); }); },
       WireFault::bytes_missing},
  };
  for (const auto rules : {WireReadRules::core, WireReadRules::client}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rules == WireReadRules::core ? " (core)" : " (client)"));
      const auto bytes = hex_bytes(c.hex);
      WireDeserializer in(bytes, bytes.size(), rules);
      c.read(in);
      // Must stop here on failure, since the next line dereferences the optional.
      ASSERT_TRUE(in.error());
      EXPECT_EQ(in.error()->fault, c.fault);
    }
  }
}

}  // namespace
}  // namespace quillet
