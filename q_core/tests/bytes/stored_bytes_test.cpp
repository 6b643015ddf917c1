/*
 * Checks the byte format that StoredWriter produces and StoredReader takes apart. Values carry no
 * tags, so a reader must ask for them in the order in which they were written. Reads report
 * failure through an empty result, which the cases on short input rely on.
 */
#include "bytes/stored_bytes.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

std::vector<std::byte> bytes_of(std::initializer_list<int> v) {
  std::vector<std::byte> out;
  for (int x : v) out.push_back(static_cast<std::byte>(x));
  return out;
}

TEST(StoredBytes, RoundTripsBigEndian) {
  StoredWriter w;
  w.u8(7);
  w.u16(0x0102);
  w.u32(0x01020304);
  w.u64(0x0102030405060708ull);
  w.flag(true);
  w.text("Anna");
  w.optional_text(std::nullopt);
  w.optional_text(std::string("é"));
  // The u8 fills byte 0, so bytes 1 and 2 are the high and low half of 0x0102.
  EXPECT_EQ(w.bytes()[1], std::byte{1});
  EXPECT_EQ(w.bytes()[2], std::byte{2});

  StoredReader r(w.bytes());
  EXPECT_EQ(r.u8(), 7);
  EXPECT_EQ(r.u16(), 0x0102);
  EXPECT_EQ(r.u32(), 0x01020304u);
  EXPECT_EQ(r.u64(), 0x0102030405060708ull);
  EXPECT_EQ(r.flag(), true);
  EXPECT_EQ(r.text(), "Anna");
  // The outer optional says whether the read worked, the inner one whether a text was stored.
  auto absent = r.optional_text();
  ASSERT_TRUE(absent.has_value());
  EXPECT_FALSE(absent->has_value());
  EXPECT_EQ(r.optional_text()->value(), "é");
  EXPECT_TRUE(r.at_end());
}

TEST(StoredBytes, RefusesTruncationAndAbsurdCounts) {
  struct Case {
    const char* name;
    std::vector<std::byte> input;
    bool (*read)(StoredReader&);
  };
  const Case cases[] = {
      {"u32 short", bytes_of({0, 0, 1}), [](StoredReader& r) { return r.u32().has_value(); }},
      {"text longer than input", bytes_of({0, 0, 0, 5, 'a'}), [](StoredReader& r) { return r.text().has_value(); }},
      {"count beyond what bytes hold", bytes_of({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}),
       [](StoredReader& r) { return r.count(4).has_value(); }},
      {"optional text cut after presence", bytes_of({1, 0, 0}),
       [](StoredReader& r) { return r.optional_text().has_value(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoredReader r(c.input);
    EXPECT_FALSE(c.read(r));
  }
  // The argument to count is the least size of one element: two elements of four bytes just fit
  // the eight bytes left.
  auto two = bytes_of({0, 0, 0, 2, 1, 2, 3, 4, 5, 6, 7, 8});
  StoredReader ok(two);
  EXPECT_EQ(ok.count(4), 2u);
}

TEST(StoredBytes, AnyNonZeroFlagReadsTrue) {
  auto b = bytes_of({0, 1, 0x80});
  StoredReader r(b);
  EXPECT_EQ(r.flag(), false);
  EXPECT_EQ(r.flag(), true);
  EXPECT_EQ(r.flag(), true);
}

}  // namespace
}  // namespace quillet
