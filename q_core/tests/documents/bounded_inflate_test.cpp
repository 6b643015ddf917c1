/*
 * Checks how inflate_bounded reports the end of a deflate stream: finished, stopped at the size
 * limit, cut off or broken. One text is packed with both framings and then read whole, shortened,
 * or under the wrong framing.
 */
#include "documents/bounded_inflate.h"

#include "document_test_support.h"
#include "documents/pdf/pdf_test_support.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using End = Inflated::End;

TEST(BoundedInflate, EndsAsTheStreamDoes) {
  const std::string text(10'000, 'a');
  const std::string raw = test::deflate_raw(text);
  const std::string zlib = test::zlib_pack(text);
  struct Case {
    const char* name;
    std::string packed;
    DeflateFraming framing;
    std::size_t limit;
    End end;
    std::size_t out;
  };
  // The limit is inclusive: 10,000 bytes under a limit of 10,000 are complete, while a limit of
  // 9,999 stops with 9,999 bytes delivered.
  const Case cases[] = {
      {"raw whole", raw, DeflateFraming::Raw, 20'000, End::Complete, 10'000},
      {"zlib whole", zlib, DeflateFraming::Zlib, 20'000, End::Complete, 10'000},
      {"exactly the limit is whole", raw, DeflateFraming::Raw, 10'000, End::Complete, 10'000},
      {"one byte short of the text", zlib, DeflateFraming::Zlib, 9'999, End::AtLimit, 9'999},
      {"cut short", raw.substr(0, raw.size() / 2), DeflateFraming::Raw, 20'000, End::EndsEarly, 0},
      {"zlib read as raw", zlib, DeflateFraming::Raw, 20'000, End::Broken, 0},
      {"raw read as zlib", raw, DeflateFraming::Zlib, 20'000, End::Broken, 0},
      {"nothing at all", "", DeflateFraming::Zlib, 20'000, End::EndsEarly, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Inflated got = inflate_bounded(test::as_bytes(c.packed), c.framing, c.limit);
    EXPECT_EQ(got.end, c.end);
    // For input that is cut short or broken, the partial output is left open, so the 0 in those
    // rows is not compared.
    if (c.end == End::Complete || c.end == End::AtLimit) {
      EXPECT_EQ(got.out, text.substr(0, c.out));
    }
    EXPECT_EQ(got.broken_reason.empty(), c.end != End::Broken);
  }
}

}  // namespace
}  // namespace quillet
