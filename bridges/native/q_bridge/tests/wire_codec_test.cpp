/*
 * Checks the byte format by itself, apart from the records: the serializer and the deserializer
 * each against hex text, then one against the other. Numbers are little-endian and unpadded,
 * Strings and lists start with a four-byte count, optionals with one presence byte. The
 * deserializer gets a buffer and a used length. It keeps the first failure and answers later reads
 * with empty values; end() then reports that failure, or a read position that differs from the
 * used length. So the order is to read everything first and ask end() last.
 */
#include "wire_deserializer.h"
#include "wire_serializer.h"
#include "wire_test_support.h"
#include "wire_utf8.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace quillet {
namespace {

TEST(WireSerializer, WritesTheGoldenBytes) {
  struct Case {
    const char* name;
    std::function<void(WireSerializer&)> write;
    const char* hex;
  };
  // Makes the function that put_optional and put_list call to write one item. It holds a reference
  // to the serializer, so it must not outlive it.
  const auto put_u32 = [](WireSerializer& out) { return [&out](std::uint32_t v) { out.put_u32(v); }; };
  const Case cases[] = {
      {"empty String", [](WireSerializer& out) { out.put_string(""); }, "00 00 00 00"},
      {"é is two bytes", [](WireSerializer& out) { out.put_string("é"); }, "02 00 00 00 C3 A9"},
      {"absent optional",
       [&](WireSerializer& out) { out.put_optional(std::optional<std::uint32_t>{}, put_u32(out)); },
       "00"},
      {"present optional u32",
       [&](WireSerializer& out) { out.put_optional(std::optional<std::uint32_t>{3}, put_u32(out)); },
       "01 03 00 00 00"},
      {"bools", [](WireSerializer& out) { out.put_bool(true), out.put_bool(false); }, "01 00"},
      {"i32 -1", [](WireSerializer& out) { out.put_i32(-1); }, "FF FF FF FF"},
      {"u32 beyond the i32 range", [](WireSerializer& out) { out.put_u32(0x80000001u); },
       "01 00 00 80"},
      {"u64 little-endian", [](WireSerializer& out) { out.put_u64(0x0102030405060708ull); },
       "08 07 06 05 04 03 02 01"},
      {"byte list",
       [](WireSerializer& out) { out.put_bytes(hex_bytes("01 FF")); }, "02 00 00 00 01 FF"},
      {"list of Strings",
       [](WireSerializer& out) {
         // The empty second item still costs its four-byte count: 4 bytes for the list, 5 for "a"
         // and 4 for "" make 13.
         const std::vector<std::string> items = {"a", ""};
         out.put_list(items, [&](const std::string& s) { out.put_string(s); });
       },
       "02 00 00 00 01 00 00 00 61 00 00 00 00"},
      {"empty list",
       [&](WireSerializer& out) { out.put_list(std::vector<std::uint32_t>{}, put_u32(out)); },
       "00 00 00 00"},
      {"enum index", [](WireSerializer& out) { out.put_enum(2); }, "02 00 00 00"},
      {"sealed tag 2 with two empty Strings",
       [](WireSerializer& out) { out.put_tag(2), out.put_string(""), out.put_string(""); },
       "02 00 00 00 00 00 00 00 00 00 00 00"},
      {"u32, u32, bool, u32 without padding",
       [](WireSerializer& out) { out.put_u32(1), out.put_u32(2), out.put_bool(true), out.put_u32(3); },
       "01 00 00 00 02 00 00 00 01 03 00 00 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WireSerializer out;
    c.write(out);
    // bytes() is compared before take(), because take() hands the content over and leaves the
    // serializer empty.
    EXPECT_EQ(hex_text(out.bytes()), c.hex);
    const WireBytes taken = out.take();
    EXPECT_EQ(hex_text(taken.view()), c.hex);
  }
}

TEST(WireSerializer, RefusesACountBeyondTheI32Range) {
  WireSerializer out;
  // Counts have to fit a signed 32-bit number, so 0x7FFFFFFF is the largest. One more throws
  // before anything is written, and the buffer still holds just the first four bytes.
  out.put_count(0x7FFFFFFF);
  EXPECT_THROW(out.put_count(0x80000000u), std::length_error);
  EXPECT_EQ(hex_text(out.bytes()), "FF FF FF 7F");
}

// Each number is its own index, so a block lost or moved while the buffer grows breaks the read
// loop at that very place. 1000 numbers of 4 bytes give the 4000 expected.
TEST(WireSerializer, GrowsPastItsFirstBlockAndKeepsEveryByte) {
  WireSerializer out;
  for (std::uint32_t i = 0; i < 1000; ++i) out.put_u32(i);
  const WireBytes taken = out.take();
  ASSERT_EQ(taken.size, 4000u);
  WireDeserializer in(taken.view(), taken.size);
  for (std::uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(in.read_u32(), i);
  EXPECT_TRUE(in.end());
  EXPECT_TRUE(out.bytes().empty());
}

TEST(WireDeserializer, ReadsTheGoldenBytes) {
  // Each case reads the values and returns them as text, to compare; `then`
  // keeps the reads in order.
  struct Case {
    const char* name;
    const char* hex;
    // How many bytes of the buffer belong to the message. It equals the length of the hex except
    // in the spare-capacity case, where 4 of 8 are used.
    std::size_t used;
    std::function<std::string(WireDeserializer&)> read;
    std::string expected;
  };
  // A bool is promoted to int here, so true prints as 1 and false as 0.
  const auto u = [](auto v) { return std::to_string(v); };
  const auto then = [](std::vector<std::string>& parts, std::string part) {
    parts.push_back(std::move(part));
  };
  const auto joined = [](const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
  };
  const Case cases[] = {
      {"SessionId, u32 and bool at bytes 0-3, 4-7 and 8", "07 00 00 00 09 00 00 00 01", 9,
       [&](WireDeserializer& in) {
         std::vector<std::string> parts;
         then(parts, u(in.read_u32())), then(parts, u(in.read_u32())), then(parts, u(in.read_bool()));
         return joined(parts);
       },
       "7 9 1"},
      {"u32, u32, bool, u32 at fixed offsets", "01 00 00 00 02 00 00 00 00 03 00 00 00", 13,
       [&](WireDeserializer& in) {
         std::vector<std::string> parts;
         then(parts, u(in.read_u32())), then(parts, u(in.read_u32()));
         then(parts, u(in.read_bool())), then(parts, u(in.read_u32()));
         return joined(parts);
       },
       "1 2 0 3"},
      {"bool byte 02 is true", "02", 1, [&](WireDeserializer& in) { return u(in.read_bool()); }, "1"},
      {"presence byte 07 is present", "07 05 00 00 00", 5,
       [&](WireDeserializer& in) {
         const auto v = in.read_optional([&] { return in.read_u32(); });
         return v ? u(*v) : "absent";
       },
       "5"},
      {"absent optional is one byte", "00", 1,
       [&](WireDeserializer& in) {
         return in.read_optional([&] { return in.read_u32(); }) ? "present" : "absent";
       },
       "absent"},
      {"empty String and é", "00 00 00 00 02 00 00 00 C3 A9", 10,
       [&](WireDeserializer& in) {
         std::vector<std::string> parts;
         then(parts, "[" + in.read_string() + "]"), then(parts, "[" + in.read_string() + "]");
         return joined(parts);
       },
       "[] [é]"},
      {"spare capacity behind the used bytes is ignored", "02 00 00 00 00 00 00 00", 4,
       [&](WireDeserializer& in) { return u(in.read_i32()); }, "2"},
      {"sealed tag 2 with two empty Strings", "02 00 00 00 00 00 00 00 00 00 00 00", 12,
       [&](WireDeserializer& in) {
         std::vector<std::string> parts;
         // The 3 is the number of variants, so 2 is the last tag accepted. Likewise 0x12, or 18,
         // is the last index of an enum with 19 values.
         then(parts, u(in.read_tag("TurnVia", 3)));
         then(parts, "[" + in.read_string() + "]"), then(parts, "[" + in.read_string() + "]");
         return joined(parts);
       },
       "2 [] []"},
      {"enum at its last index", "12 00 00 00", 4,
       [&](WireDeserializer& in) { return u(in.read_enum("Kind", 19)); }, "18"},
      {"list of Strings", "02 00 00 00 01 00 00 00 61 00 00 00 00", 13,
       [&](WireDeserializer& in) {
         std::string joined;
         // The semicolon behind each item makes an empty one visible: "a" and "" give "a;;". The 4
         // is the size of the smallest String, an empty one that is nothing but its count.
         for (const auto& s : in.read_list(4, [&] { return in.read_string(); })) joined += s + ";";
         return joined;
       },
       "a;;"},
      {"byte list and u64", "02 00 00 00 01 FF 08 07 06 05 04 03 02 01", 14,
       [&](WireDeserializer& in) {
         // Separate statements fix the order of the two reads; as operands of one + they could run
         // in either order. The eight bytes of the number are 0x0102030405060708, which is
         // 72623859790382856 in decimal.
         const auto bytes = in.read_bytes();
         const auto number = in.read_u64();
         return hex_text(bytes) + " " + u(number);
       },
       "01 FF 72623859790382856"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = hex_bytes(c.hex);
    WireDeserializer in(bytes, c.used);
    EXPECT_EQ(c.read(in), c.expected);
    const auto end = in.end();
    EXPECT_TRUE(end) << (end ? "" : end.error().message);
  }
}

TEST(WireDeserializer, RefusesMalformedMessagesWithTheirDefectMessage) {
  struct Case {
    const char* name;
    const char* hex;
    std::size_t used;
    std::function<void(WireDeserializer&)> read;
    WireFault fault;
    // Parts that must each occur somewhere in the message; the whole text is not compared.
    std::vector<std::string> says;
  };
  const auto string = [](WireDeserializer& in) { in.read_string(); };
  const std::string ended = "the data ended before the value was complete";
  // In the bad UTF-8 case 61 is a whole character, but C3 asks for a continuation byte and 28 is
  // none, so the valid part ends after 1 of 3 bytes. The spare-space case has 4 bytes in the
  // buffer and 0 in use: the read itself succeeds and only end() refuses it. A used length larger
  // than the buffer also ends as a mismatch, 3 against 0.
  const Case cases[] = {
      {"cut short", "01 00", 2, [](WireDeserializer& in) { in.read_u32(); },
       WireFault::bytes_missing, {ended, "4 bytes needed at position 0, 2 left"}},
      {"String count past the end", "05 00 00 00 61 62", 6, string, WireFault::bytes_missing,
       {ended, "a count of 5"}},
      {"list count past the end", "03 00 00 00 01 00 00 00 61", 9,
       [](WireDeserializer& in) { in.read_list(4, [&] { return in.read_string(); }); },
       WireFault::bytes_missing, {ended, "a count of 3"}},
      {"count of 2147483647 reserves nothing", "FF FF FF 7F 00", 5,
       [](WireDeserializer& in) { in.read_list(1, [&] { return in.read_string(); }); },
       WireFault::bytes_missing, {ended, "a count of 2147483647"}},
      {"negative String length", "FF FF FF FF", 4, string, WireFault::length_out_of_range,
       {"length -1", "out of range for a list"}},
      {"negative list count", "00 00 00 80", 4,
       [](WireDeserializer& in) { in.read_list(4, [&] { return in.read_u32(); }); },
       WireFault::length_out_of_range, {"length -2147483648", "out of range for a list"}},
      {"bad UTF-8", "03 00 00 00 61 C3 28", 7, string, WireFault::invalid_utf8,
       {"not valid UTF-8", "ends after 1 of its 3 bytes"}},
      {"UTF-8 surrogate", "03 00 00 00 ED A0 80", 7, string, WireFault::invalid_utf8,
       {"not valid UTF-8", "ends after 0 of its 3 bytes"}},
      {"Kind index 19", "13 00 00 00", 4, [](WireDeserializer& in) { in.read_enum("Kind", 19); },
       WireFault::enum_out_of_range, {"Kind", "index 19"}},
      {"Scope index -1", "FF FF FF FF", 4, [](WireDeserializer& in) { in.read_enum("Scope", 4); },
       WireFault::enum_out_of_range, {"Scope", "index -1"}},
      {"TurnVia tag 3", "03 00 00 00", 4, [](WireDeserializer& in) { in.read_tag("TurnVia", 3); },
       WireFault::unknown_variant, {"variant 3 of TurnVia is not implemented"}},
      {"one byte over", "07 00 00 00 00", 5, [](WireDeserializer& in) { in.read_u32(); },
       WireFault::end_mismatch, {"equality check failed", "used length 5, read position 4"}},
      {"arguments in the spare space", "00 00 00 00", 0, [](WireDeserializer& in) { in.read_u32(); },
       WireFault::end_mismatch, {"used length 0, read position 4"}},
      {"no arguments, one used byte", "00", 1, [](WireDeserializer&) {},
       WireFault::end_mismatch, {"used length 1, read position 0"}},
      {"used length beyond the buffer", "", 3, [](WireDeserializer&) {},
       WireFault::end_mismatch, {"used length 3, read position 0"}},
      {"optional without its presence byte", "", 0,
       [](WireDeserializer& in) { in.read_optional([&] { return in.read_string(); }); },
       WireFault::bytes_missing, {ended}},
      {"the first failure is the one reported", "13 00 00 00 FF", 5,
       [](WireDeserializer& in) { in.read_enum("Kind", 19), in.read_u32(), in.read_string(); },
       WireFault::enum_out_of_range, {"Kind has no value with index 19"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = hex_bytes(c.hex);
    WireDeserializer in(bytes, c.used);
    c.read(in);
    const auto end = in.end();
    // This assertion stops the test, because the error below may be asked for only when there is
    // one.
    ASSERT_FALSE(end);
    EXPECT_EQ(end.error().fault, c.fault);
    for (const auto& part : c.says) EXPECT_NE(end.error().message.find(part), std::string::npos)
        << end.error().message;
  }
}

// A failed read_enum has already consumed its four bytes, so the position is 4, and it returns 0
// instead of the 19 it met. From then on the position stands still: the next four bytes hold a
// readable 5, yet read_u32 gives 0. Since 0 and "" are also ordinary values, a caller can tell the
// failure only from end().
TEST(WireDeserializer, ReadsNothingMoreAfterAFailure) {
  const auto bytes = hex_bytes("13 00 00 00 05 00 00 00");
  WireDeserializer in(bytes, bytes.size());
  EXPECT_EQ(in.read_enum("Kind", 19), 0);
  EXPECT_EQ(in.position(), 4u);
  EXPECT_EQ(in.read_u32(), 0u);
  EXPECT_EQ(in.read_string(), "");
  EXPECT_TRUE(in.read_list(1, [&] { return in.read_u32(); }).empty());
  EXPECT_EQ(in.position(), 4u);
}

TEST(WireUtf8, AcceptsOnlyWellFormedSequences) {
  struct Case {
    const char* name;
    const char* hex;
    // Where the first bad sequence starts, or nothing if all bytes are well formed, as an empty
    // input is. For 61 62 E2 82 it is 2: the two ASCII characters are fine, then E2 lacks its
    // third byte.
    std::optional<std::size_t> valid_end;
  };
  const Case cases[] = {
      {"empty", "", std::nullopt},
      {"ASCII, é, euro sign, emoji", "61 C3 A9 E2 82 AC F0 9F 98 80", std::nullopt},
      {"last scalar value U+10FFFF", "F4 8F BF BF", std::nullopt},
      {"around the surrogates", "ED 9F BF EE 80 80", std::nullopt},
      {"overlong NUL", "C0 80", 0},
      {"overlong three bytes", "61 E0 80 80", 1},
      {"overlong four bytes", "F0 8F BF BF", 0},
      {"surrogate", "ED A0 80", 0},
      {"above U+10FFFF", "F4 90 80 80", 0},
      {"lead byte F5", "F5 80 80 80", 0},
      {"lone continuation byte", "61 80", 1},
      {"sequence cut short", "61 62 E2 82", 2},
      {"FF", "FF", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8_valid_prefix_end(hex_bytes(c.hex)), c.valid_end);
  }
}

// 70000 is 0x11170, so its count goes out as 70 11 01 00, and a count cut to 16 bits would show.
// "Grüße, 😀" counts as 13 bytes, not as its 8 characters. The bytes are fetched after the last
// put_string, so that they cover all four texts.
TEST(WireDeserializer, ReadsStringsInPlaceAsTheSerializerWroteThem) {
  const std::string texts[] = {"", "plain", "Grüße, 😀", std::string(70000, 'x')};
  WireSerializer out;
  for (const auto& t : texts) out.put_string(t);
  const auto bytes = out.bytes();
  WireDeserializer in(bytes, bytes.size());
  for (const auto& t : texts) EXPECT_EQ(in.read_string(), t);
  EXPECT_TRUE(in.end());
}

}  // namespace
}  // namespace quillet
