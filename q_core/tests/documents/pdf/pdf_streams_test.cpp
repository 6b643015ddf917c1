/*
 * Checks how the bytes of a PDF stream are unpacked and where unpacking stops. Three outcomes are
 * kept apart: data, a successful result with no data inside for damaged input, and a refusal for
 * input that unpacks too far. The ReadBudget carries state from call to call, the bytes unpacked
 * so far and the object numbers already counted, so an outcome can depend on earlier calls with
 * the same budget.
 */
#include "documents/pdf/pdf_streams.h"

#include <gtest/gtest.h>

#include "documents/document_test_support.h"
#include "documents/pdf/pdf_test_support.h"
#include "documents/reading_frame.h"

namespace quillet::pdf {
namespace {

using test::expect_refused;
using test::noise;
using test::zlib_pack;

constexpr std::uint64_t kMiB = 1024 * 1024;

// A stream of exactly `packed_size` bytes (padding after the zlib data is
// ignored by the decompressor) that unpacks to `unpacked_size` zeros.
std::string bomb(std::size_t packed_size, std::size_t unpacked_size) {
  std::string packed = zlib_pack(std::string(unpacked_size, '\0'));
  // A packed_size below the real size would make resize cut the zlib data short, and a test of
  // size would become one of damage.
  EXPECT_LE(packed.size(), packed_size);
  packed.resize(packed_size, ' ');
  return packed;
}

TEST(PdfStreams, RawUnlessFlate) {
  ManualClock clock;
  ReadBudget budget(clock, 1000);
  auto raw = decode_stream("<</Filter/LZWDecode>>", "\x80\x0b", 4, StreamKind::pageContent, budget);
  ASSERT_TRUE(raw);
  // The result is opened twice: one star for the Result, one for the data that may be absent.
  // Under a filter other than Flate the bytes come back as they were.
  EXPECT_EQ(**raw, "\x80\x0b");
  auto flate = decode_stream("<</Filter/FlateDecode>>", zlib_pack("BT (Hi) Tj ET"), 4,
                             StreamKind::pageContent, budget);
  ASSERT_TRUE(flate);
  EXPECT_EQ(**flate, "BT (Hi) Tj ET");
}

TEST(PdfStreams, StrayBytesBeforeTheZlibHeaderAreSkipped) {
  ManualClock clock;
  ReadBudget budget(clock, 1000);
  auto data = decode_stream("<</Filter/FlateDecode>>", "\r\n" + zlib_pack("q Q"), 4,
                            StreamKind::pageContent, budget);
  ASSERT_TRUE(data);
  EXPECT_EQ(**data, "q Q");
}

TEST(PdfStreams, DamagedDataGivesNoData) {
  std::string packed = zlib_pack("some content that is long enough to be damaged in the middle");
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string bad_sum = packed;
  // zlib data ends in an Adler-32 checksum, so this flips a bit of the sum and leaves the
  // compressed data whole.
  bad_sum.back() ^= 1;
  const Case cases[] = {
      {"wrong checksum", bad_sum},
      {"ends early", packed.substr(0, packed.size() / 2)},
      {"no zlib header", "plain words"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    ReadBudget budget(clock, 1000);
    auto data = decode_stream("<</Filter/FlateDecode>>", c.bytes, 4, StreamKind::pageContent, budget);
    // Damage is not a refusal: the call succeeds, the data inside is absent and the budget is not
    // charged.
    ASSERT_TRUE(data);
    EXPECT_FALSE(*data);
    EXPECT_EQ(budget.unpacked_so_far, 0u);
  }
}

TEST(PdfStreams, UnpackLimits) {
  struct Case {
    const char* name;
    std::string packed;
    std::uint64_t file_size;
    std::uint64_t unpacked_before;
    std::optional<Refusal> refusal;
    std::string detail;
  };
  // Each limit is met on its own. 200'001 bytes from 1000 break the 200-fold ratio, while 8 MiB +
  // 1 from 50'000 is about 168-fold, so the size limit answers. The last three unpack 100-fold and
  // turn on the running sum: 32 MiB - 99'999 + 100'000 is one byte past what a 1 MiB file may ask
  // for.
  const Case cases[] = {
      {"200 times its size is read", bomb(1000, 200'000), 100'000, 0, std::nullopt, ""},
      {"one byte more is a bomb", bomb(1000, 200'001), 100'000, 0, refusal::CompressionBomb{201},
       "a page's content unpacks to more than 201\u00d7 the bytes it is written in, which no "
       "document does"},
      {"past 8 MiB is too large, not a ratio", bomb(50'000, 8 * kMiB + 1), 10 * kMiB, 0,
       refusal::TextTooLarge{8},
       "a page's content in this PDF unpacks to more than 8 MiB, and no part of a document is "
       "that big"},
      {"a 100 KiB file past 16 MiB in all", bomb(1000, 100'000), 100 * 1024, 16 * kMiB - 50'000,
       refusal::CompressionBomb{164},
       "the parts of this PDF unpack to more than 17 MiB in all \u2014 164\u00d7 the file's own "
       "size, past the 16 MiB a file of 100 KiB may ask for"},
      {"a 1 MiB file may unpack 32 MiB", bomb(1000, 100'000), kMiB, 32 * kMiB - 100'000,
       std::nullopt, ""},
      {"and not one byte more", bomb(1000, 100'000), kMiB, 32 * kMiB - 99'999,
       refusal::CompressionBomb{33},
       "the parts of this PDF unpack to more than 33 MiB in all \u2014 33\u00d7 the file's own "
       "size, past the 32 MiB a file of 1024 KiB may ask for"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    ReadBudget budget(clock, c.file_size);
    budget.unpacked_so_far = c.unpacked_before;
    auto data = inflate_limited(c.packed, 12, StreamKind::pageContent, budget);
    if (c.refusal) {
      expect_refused(data, *c.refusal, c.detail);
      // A refused stream must leave the sum as it was before the call.
      EXPECT_EQ(budget.unpacked_so_far, c.unpacked_before);
    } else {
      ASSERT_TRUE(data) << data.error().describe();
      ASSERT_TRUE(*data);
      EXPECT_EQ(budget.unpacked_so_far, c.unpacked_before + (*data)->size());
    }
  }
}

TEST(PdfStreams, AStreamUnpackedAgainIsCountedOnce) {
  const std::string form = zlib_pack(noise(600'000));
  ManualClock clock;
  ReadBudget budget(clock, 100 * 1024);  // allowance 16 MiB
  // Were each page counted, the 28th would pass the allowance: 28 times 600'000 is 16'800'000
  // bytes, against 16'777'216 in 16 MiB.
  for (int page = 0; page < 100; ++page) {
    auto data = inflate_limited(form, 42, StreamKind::formXObject, budget);
    ASSERT_TRUE(data) << "page " << page << ": " << data.error().describe();
    ASSERT_TRUE(*data);
  }
  EXPECT_EQ(budget.unpacked_so_far, 600'000u);
  EXPECT_EQ(budget.counted_streams, (std::set<std::uint32_t>{42}));
  // A second stream of the same size is counted on its own.
  ASSERT_TRUE(inflate_limited(form, 43, StreamKind::formXObject, budget));
  EXPECT_EQ(budget.unpacked_so_far, 1'200'000u);
}

TEST(PdfStreams, SizeTestComesBeforeDamage) {
  std::string packed = zlib_pack(std::string(400'000, '\0'));
  packed[packed.size() - 2] ^= 0x55;  // a wrong checksum, reached only after the cap
  // Padding comes after the damage, since in the padded string the same index would hit a space
  // and not the checksum. At 400-fold, the ratio stops the unpacking before the sum is reached.
  packed.resize(1000, ' ');
  ManualClock clock;
  ReadBudget budget(clock, 100'000);
  expect_refused(inflate_limited(packed, 1, StreamKind::fontCharacterMap, budget),
                 refusal::CompressionBomb{201},
                 "a font's character map unpacks to more than 201\u00d7 the bytes it is written "
                 "in, which no document does");
}

}  // namespace
}  // namespace quillet::pdf
