/*
 * Drives read_zip with archives built in memory, each with a field or some bytes changed to reach
 * one particular check. A readable archive gives the entry's bytes, or nullopt when the name is
 * not listed, while a damaged or oversized one gives a refusal with an exact sentence. Several
 * cases break two rules at once to fix which check comes first. The last test covers the ratio
 * that can be known only after unpacking.
 */
#include "documents/zip/zip_reader.h"

#include "document_test_support.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

using test::as_bytes;
using test::as_string;
using test::deflate_raw;
using test::expect_refused;
using test::noise;
using test::ZipBuilder;

constexpr std::string_view kWanted = "word/document.xml";
const std::string kQuoted = "«\u2068word/document.xml\u2069»";

ZipBuilder with_entries(std::size_t count) {
  ZipBuilder zip;
  // Adds one filler less than `count`, since the wanted entry comes last. For 512 these are part0
  // to part510.
  for (std::size_t i = 0; i + 1 < count; ++i) zip.add("part" + std::to_string(i), "x", 0);
  zip.add(std::string(kWanted), "<w:document/>");
  return zip;
}

// A file whose trailing comment ends in `tail`, with the directory offset (or
// an entry's local offset) pointing at the tail.
std::string with_tail(std::string tail, bool local) {
  ZipBuilder zip;
  zip.add(std::string(kWanted), "text", 0);
  zip.comment = tail;
  // The first build only measures. Setting an offset afterwards changes the value of a four-byte
  // field and not the length, so the position still holds in the second build. With a tail of 14
  // bytes the file has 150, and the tail starts at 136.
  const std::size_t length = zip.build().size();
  const auto at = static_cast<std::uint32_t>(length - tail.size());
  if (local) {
    zip.entries[0].local_offset = at;
  } else {
    zip.directory_offset = at;
  }
  return zip.build();
}

TEST(ZipReader, FindsTheWantedEntry) {
  struct Case {
    const char* name;
    std::function<std::string()> file;
    std::optional<std::string> expected;
  };
  // Noise keeps the ratio low. A single repeated byte at this size would be refused as a bomb
  // instead of testing the size limit.
  const std::string eight_mib = noise(8 * 1024 * 1024);
  // Each file is a function, so it is built only when its case runs. Strings with a zero byte need
  // an explicit length, or they would end at that byte.
  const Case cases[] = {
      {"deflated", [] { return ZipBuilder().add("a", "x").add(std::string(kWanted), "Anna Berg").build(); },
       "Anna Berg"},
      {"stored byte for byte", [] { return ZipBuilder().add(std::string(kWanted), std::string("\x01\xFF\0z", 4), 0).build(); },
       std::string("\x01\xFF\0z", 4)},
      {"512 entries, wanted last", [] { return with_entries(512).build(); }, "<w:document/>"},
      {"65,535-byte comment", [] {
         ZipBuilder zip;
         zip.add(std::string(kWanted), "t");
         // The longest comment a 16-bit length can declare, so the end record lies as far from the
         // end of the file as the format allows.
         zip.comment = std::string(65'535, 'c');
         return zip.build();
       }, "t"},
      {"declared exactly 8 MiB", [&] { return ZipBuilder().add(std::string(kWanted), eight_mib).build(); },
       eight_mib},
      {"encrypted entry of another name", [] {
         ZipBuilder zip;
         zip.add("secret.bin", "x");
         // The flag and the huge size would each be refused on the wanted entry. On another entry
         // they do not matter.
         zip.entries[0].flags = 1;
         zip.entries[0].uncompressed_size = 0xFFFFFFF0;
         zip.add(std::string(kWanted), "ok");
         return zip.build();
       }, "ok"},
      {"two entries sharing one local header", [] {
         ZipBuilder zip;
         zip.add("first", "shared", 0).add(std::string(kWanted), "shared", 0);
         // Points the second entry at the first one's header, which carries the name "first". The
         // read succeeds, so a local name that differs from the directory is accepted.
         zip.entries[1].local_offset = 0;
         return zip.build();
       }, "shared"},
      {"no such entry", [] { return ZipBuilder().add("word/styles.xml", "x").build(); }, std::nullopt},
      {"name differs only in case", [] { return ZipBuilder().add("Word/Document.xml", "x").build(); },
       std::nullopt},
      {"no entries", [] { return ZipBuilder().build(); }, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = c.file();
    const auto got = read_zip(as_bytes(file), kWanted);
    ASSERT_TRUE(got) << got.error().describe();
    // Compares presence first, so the dereference below happens only when there is an entry.
    ASSERT_EQ(got->has_value(), c.expected.has_value());
    if (c.expected) {
      EXPECT_EQ(as_string(**got), *c.expected);
    }
  }
}

TEST(ZipReader, RefusesHostileContainers) {
  struct Case {
    const char* name;
    std::function<std::string()> file;
    Refusal refusal;
    std::string detail;
  };
  const Refusal malformed = refusal::MalformedDocument{};
  // An empty zip is just its end record of 22 bytes, so 21 bytes is the longest input that is too
  // short to hold one.
  const Case cases[] = {
      {"21 bytes", [] { return ZipBuilder().build().substr(0, 21); }, malformed, "too short to be a zip file"},
      {"no end record", [] { return std::string(4096, 'x'); }, malformed,
       "this file has no zip directory — it may not be a DOCX"},
      {"end record behind a 65,536-byte comment", [] {
         ZipBuilder zip;
         zip.add(std::string(kWanted), "t");
         // One byte more than the length field can hold. The end record now lies further back than
         // a valid comment could push it, and it is not found.
         zip.comment = std::string(65'536, 'c');
         return zip.build();
       }, malformed, "this file has no zip directory — it may not be a DOCX"},
      {"513 entries, refused before any is looked at", [] {
         ZipBuilder zip;
         zip.declared_count = 513;
         // The offset is unusable too, so the refusal for the count shows that the count is judged
         // before the directory is visited.
         zip.directory_offset = 0xFFFFFFFF;
         return zip.build();
       }, refusal::TooManyParts{513, 512}, "this file lists 513 parts; a document has tens, not that many"},
      {"65,535 entries", [] {
         ZipBuilder zip;
         zip.declared_count = 0xFFFF;
         return zip.build();
       }, refusal::TooManyParts{65535, 512}, "this file lists 65535 parts; a document has tens, not that many"},
      {"directory past the end", [] {
         ZipBuilder zip;
         zip.add("a", "x");
         zip.directory_offset = 0x7FFFFFFF;
         return zip.build();
       }, malformed, "the zip ends mid-field"},
      {"directory offset at a local header", [] {
         ZipBuilder zip;
         zip.add("a", "x");
         // Offset 0 holds a local header, whose signature differs from that of a directory record.
         zip.directory_offset = 0;
         return zip.build();
       }, malformed, "the zip's central directory is not where it says"},
      {"more entries counted than listed", [] {
         ZipBuilder zip;
         zip.add("a", "x");
         // After the one real record the reader meets the end record where a second directory
         // record should start.
         zip.declared_count = 2;
         return zip.build();
       }, malformed, "the zip's central directory is not where it says"},
      {"directory header cut short", [] { return with_tail(std::string("PK\x01\x02", 4) + "0123456789", false); },
       malformed, "the zip ends mid-field"},
      {"entry name runs past the end", [] {
         // The name length sits at byte 28 of a directory record: 4 for the signature and 24
         // zeros. E8 03 is 1000 in little-endian order. The header is 48 bytes long and the fixed
         // part takes 46, so 2 bytes remain for a name of 1000.
         std::string header = std::string("PK\x01\x02", 4) + std::string(24, '\0');
         header += std::string("\xE8\x03", 2) + std::string(18, '\0');  // name length 1000
         return with_tail(header, false);
       }, malformed, "an entry name runs past the end of the file"},
      {"encrypted, even when too large", [] {
         ZipBuilder zip;
         zip.add(std::string(kWanted), "x");
         // The size below is also past the limit, so this fixes that encryption is reported first.
         zip.entries[0].flags = 1;
         zip.entries[0].uncompressed_size = 0x7FFFFFFF;
         return zip.build();
       }, refusal::EncryptedPdf{}, kQuoted + " inside this file is password-protected"},
      {"zip64 sizes", [] {
         ZipBuilder zip;
         zip.add(std::string(kWanted), "x");
         // 0xFFFFFFFF in a size field means that the real value is in a zip64 record. The case
         // expects that answer and not the one for a part over 8 MiB.
         zip.entries[0].compressed_size = 0xFFFFFFFF;
         zip.entries[0].uncompressed_size = 0xFFFFFFFF;
         return zip.build();
       }, malformed, "this is a zip64 file, which this build does not read"},
      {"declared one byte past 8 MiB", [] {
         ZipBuilder zip;
         zip.add(std::string(kWanted), "x");
         // The packed size is set to 8 MiB to keep the ratio at 1, so only the size rule can
         // apply. 8388609 bytes are cut down to 8 MiB in the sentence.
         zip.entries[0].compressed_size = 8 * 1024 * 1024;
         zip.entries[0].uncompressed_size = 8 * 1024 * 1024 + 1;
         return zip.build();
       }, refusal::TextTooLarge{8}, kQuoted + " would be 8 MiB once unpacked, past the 8 MiB limit"},
      {"declared ratio 201, not unpacked", [] {
         ZipBuilder zip;
         zip.add(std::string(kWanted), "x");
         zip.entries[0].packed = "\xFF";  // would not inflate
         // One packed byte against 201 declared gives a ratio of 201. The refusal comes from the
         // declared numbers, since unpacking this byte would give a different error.
         zip.entries[0].uncompressed_size = 201;
         return zip.build();
       }, refusal::CompressionBomb{201}, kQuoted + " claims to unpack 201× its size, which no document does"},
      {"unpacks past 8 MiB while declaring little", [] {
         ZipBuilder zip;
         zip.add(std::string(kWanted), std::string(9 * 1024 * 1024, '\0'));
         // The declared size passes the early checks, so the limit has to hold during unpacking.
         // These zeros also have an extreme ratio, but the size refusal comes first.
         zip.entries[0].uncompressed_size = 100;
         return zip.build();
       }, refusal::TextTooLarge{8}, "a part of this file unpacks to more than 8 MiB"},
      {"stored part longer than 8 MiB while declaring little", [] {
         ZipBuilder zip;
         zip.add(std::string(kWanted), std::string(8 * 1024 * 1024 + 1, 'a'), 0);
         // Nothing is unpacked for a stored entry, yet its real length is still held to the 8 MiB
         // limit, whatever size is declared.
         zip.entries[0].uncompressed_size = 100;
         return zip.build();
       }, refusal::TextTooLarge{8}, "a part of this file unpacks to more than 8 MiB"},
      {"local header not where the directory says", [] {
         ZipBuilder zip;
         zip.add(std::string(kWanted), "x");
         zip.entries[0].local_offset = 3;
         return zip.build();
       }, malformed, "an entry is not where the directory says it is"},
      {"local header past the end", [] {
         ZipBuilder zip;
         zip.add(std::string(kWanted), "x");
         // Adding the 30 bytes of a local header to this offset in 32 bits would wrap round to 14,
         // which is inside the file. The case expects a refusal all the same.
         zip.entries[0].local_offset = 0xFFFFFFF0;
         return zip.build();
       }, malformed, "an entry is not where the directory says it is"},
      {"local header cut short", [] { return with_tail(std::string("PK\x03\x04", 4) + "0123", true); },
       malformed, "the zip ends mid-field"},
      {"entry runs past the end", [] {
         ZipBuilder zip;
         zip.add(std::string(kWanted), "x", 0);
         // Only one byte of data exists, so the declared packed length reaches far beyond the end
         // of the file.
         zip.entries[0].compressed_size = 100'000;
         return zip.build();
       }, malformed, "an entry runs past the end of the file"},
      {"method 12", [] { return ZipBuilder().add(std::string(kWanted), "x", 12).build(); }, malformed,
       "this file packs its parts with method 12, which this build does not read"},
      {"damaged DEFLATE data", [] {
         ZipBuilder zip;
         zip.add(std::string(kWanted), "x");
         // The low three bits of FF mark a last block of type 3, which DEFLATE reserves. The end
         // of the sentence is zlib's own message.
         zip.entries[0].packed = "\xFF\xFF\xFF\xFF";
         return zip.build();
       }, malformed, "a part of this file could not be unpacked: invalid block type"},
      {"DEFLATE data cut short", [] {
         ZipBuilder zip;
         const std::string text = noise(1000);
         zip.add(std::string(kWanted), text);
         // The packed size written is the real 500, so the entry fits inside the file and the
         // fault shows only when the stream stops before its last block.
         zip.entries[0].packed = deflate_raw(text).substr(0, 500);
         return zip.build();
       }, malformed, "a part of this file could not be unpacked: the packed data ends early"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = c.file();
    expect_refused(read_zip(as_bytes(file), kWanted), c.refusal, c.detail);
  }
}

TEST(ZipReader, RatioOfARealUnpackIsJudgedAfterUnpacking) {
  // 1 MiB stays below the 8 MiB limit, so only the ratio can cause the refusal.
  const std::string zeros(1024 * 1024, '\0');
  const std::size_t packed = deflate_raw(zeros).size();
  ZipBuilder zip;
  zip.add(std::string(kWanted), zeros);
  zip.entries[0].uncompressed_size = 10;  // lies: declares a harmless ratio
  const std::string file = zip.build();
  // Worked out from the real packed size because zlib builds may pack differently. The division
  // drops the remainder, as the number in the refusal does.
  const std::uint32_t ratio = static_cast<std::uint32_t>(zeros.size() / packed);
  // Guards the test itself: at a ratio of 200 or less, the refusal expected below would have no
  // basis.
  ASSERT_GT(ratio, 200u);
  expect_refused(read_zip(as_bytes(file), kWanted), refusal::CompressionBomb{ratio},
                 "a part of this file unpacked to " + std::to_string(ratio) + "× its size, which no document does");
}

}  // namespace
}  // namespace quillet
