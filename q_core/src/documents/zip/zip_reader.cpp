/*
 * Fetches one named part from a zip held in memory. read_zip finds the end record from the back of
 * the file, follows it to the central directory and walks the headers until a name matches;
 * judge_entry then weighs what the directory declares, and read_zip_entry goes to the local header
 * and copies or inflates the data. Offsets and lengths come from the file itself, so ranges are
 * tested with holds() before use. A missing name is a success with an empty optional, while a
 * broken structure is a refusal.
 */
#include "documents/zip/zip_reader.h"

#include "bytes/little_endian.h"
#include "documents/zip/inflate_part.h"
#include "text/user_value.h"

#include <algorithm>
#include <string>

namespace quillet {
namespace {

// Signatures are compared as little-endian numbers, so this one stands in the file as the bytes 50
// 4B 05 06.
constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kDirectorySignature = 0x02014B50;
constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::size_t kEndRecordBytes = 22;
// The comment's length is stored in 16 bits, which caps it at this value.
constexpr std::size_t kLongestComment = 65'535;
constexpr std::size_t kDirectoryHeaderBytes = 46;
constexpr std::size_t kLocalHeaderBytes = 30;
// In a 32-bit size field this says that the real size stands in a zip64 record.
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

// Fields are read where holds() has vouched for them; outside the file they
// read as zero, which no signature or length here takes for real.
class Fields {
public:
  explicit Fields(std::span<const std::byte> bytes) : view_(bytes) {}

  bool holds(std::uint64_t at, std::uint64_t length) const { return view_.holds(at, length); }
  std::uint16_t u16(std::uint64_t at) const { return view_.u16(at).value_or(0); }
  std::uint32_t u32(std::uint64_t at) const { return view_.u32(at).value_or(0); }
  std::span<const std::byte> slice(std::uint64_t at, std::uint64_t length) const {
    return view_.slice(at, length).value_or(std::span<const std::byte>{});
  }

private:
  LittleEndianView view_;
};

ApiError ends_mid_field() { return malformed_refusal("the zip ends mid-field"); }

// Where the end-of-central-directory record begins: within the last 22 bytes
// plus the longest comment a zip may carry.
std::optional<std::uint64_t> find_end_record(const Fields& file, std::uint64_t length) {
  // Needs a length of at least 22, or the subtraction wraps; read_zip checks that first. A file of
  // 100,000 bytes is searched from 99,978 down to 34,443.
  const std::uint64_t last = length - kEndRecordBytes;
  const std::uint64_t first = last > kLongestComment ? last - kLongestComment : 0;
  // The test compares before it decrements, so the body sees last down to first, both included,
  // and the unsigned counter also stops correctly when first is 0. The match nearest the end of
  // the file wins.
  for (std::uint64_t at = last + 1; at-- > first;) {
    if (file.u32(at) == kEndSignature) return at;
  }
  return std::nullopt;
}

bool name_is(std::span<const std::byte> name, std::string_view wanted) {
  // Sizes are compared first because std::equal gets no end for wanted and would read past it. The
  // match is exact, case included.
  return name.size() == wanted.size() &&
         std::equal(name.begin(), name.end(), wanted.begin(),
                    [](std::byte a, char b) { return a == static_cast<std::byte>(b); });
}

// Filled by position in read_zip, so the order of the fields must match the order of the reads
// there.
struct DirectoryEntry {
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t compressed = 0;
  std::uint32_t uncompressed = 0;
  std::uint32_t local_offset = 0;
};

// The declared facts of the wanted entry are judged before anything is read.
Result<std::vector<std::byte>> judge_entry(std::span<const std::byte> file, const DirectoryEntry& e,
                                           std::string_view name) {
  if (e.flags & 1u) {
    return fail(document_refused(refusal::EncryptedPdf{},
                                 quoted_value(name) + " inside this file is password-protected"));
  }
  // Tested before the size limit, which would otherwise report the marker as a size of 4095 MiB.
  if (e.compressed == kZip64Marker || e.uncompressed == kZip64Marker) {
    return fail(malformed_refusal("this is a zip64 file, which this build does not read"));
  }
  if (e.uncompressed > kPartLimitBytes) {
    return fail(document_refused(refusal::TextTooLarge{kPartLimitMib},
                                 quoted_value(name) + " would be " +
                                     std::to_string(e.uncompressed / (1024 * 1024)) +
                                     " MiB once unpacked, past the " +
                                     std::to_string(kPartLimitMib) + " MiB limit"));
  }
  // A declared packed size of zero skips the division. These are claims from the directory;
  // inflate_part measures the ratio again on the real output of a deflated part.
  if (e.compressed != 0 && e.uncompressed / e.compressed > kPartRatioLimit) {
    const std::uint32_t ratio = e.uncompressed / e.compressed;
    return fail(document_refused(refusal::CompressionBomb{ratio},
                                 quoted_value(name) + " claims to unpack " + std::to_string(ratio) +
                                     "× its size, which no document does"));
  }
  // The declared unpacked size is not passed on, so the reader bounds the output by what it really
  // finds.
  return read_zip_entry(file, e.local_offset, e.method, e.compressed);
}

}  // namespace

Result<std::optional<std::vector<std::byte>>> read_zip(std::span<const std::byte> bytes,
                                                       std::string_view entry_name) {
  if (bytes.size() < kEndRecordBytes) return fail(malformed_refusal("too short to be a zip file"));
  const Fields file(bytes);
  const auto end = find_end_record(file, bytes.size());
  if (!end) return fail(malformed_refusal("this file has no zip directory — it may not be a DOCX"));

  // This read and the one at +16 stay inside the file, since the end record was sought no later
  // than 22 bytes before its end.
  const std::uint16_t count = file.u16(*end + 10);
  if (count > kZipEntryLimit) {
    return fail(document_refused(refusal::TooManyParts{count, kZipEntryLimit},
                                 "this file lists " + std::to_string(count) +
                                     " parts; a document has tens, not that many"));
  }

  // The directory's start as the end record states it; the first signature test below shows
  // whether a header is really there.
  std::uint64_t at = file.u32(*end + 16);
  for (std::uint16_t i = 0; i < count; ++i) {
    // Four bytes are tested before the signature and the whole header after it, so a cut-off file
    // is reported as ending mid-field and not as a misplaced directory.
    if (!file.holds(at, 4)) return fail(ends_mid_field());
    if (file.u32(at) != kDirectorySignature) {
      return fail(malformed_refusal("the zip's central directory is not where it says"));
    }
    if (!file.holds(at, kDirectoryHeaderBytes)) return fail(ends_mid_field());
    const std::uint16_t name_length = file.u16(at + 28);
    const std::uint64_t name_at = at + kDirectoryHeaderBytes;
    if (!file.holds(name_at, name_length)) {
      return fail(malformed_refusal("an entry name runs past the end of the file"));
    }
    // The first entry with the name decides; the headers after it are not looked at.
    if (name_is(file.slice(name_at, name_length), entry_name)) {
      const DirectoryEntry entry{file.u16(at + 8), file.u16(at + 10), file.u32(at + 20),
                                 file.u32(at + 24), file.u32(at + 42)};
      auto data = judge_entry(bytes, entry, entry_name);
      if (!data) return fail(data.error());
      return std::optional(std::move(*data));
    }
    // Lengths are u16, so the next header always lies further on.
    const std::uint64_t next = name_at + name_length + file.u16(at + 30) + file.u16(at + 32);
    // next adds the 46 header bytes and the name, extra field and comment lengths: from 1,000 with
    // a 17-byte name and nothing else it is 1,063.
    if (next <= at) return fail(malformed_refusal("the central directory loops back on itself"));
    at = next;
  }
  // Also the result for a directory that lists no entries; the caller decides whether the missing
  // part matters.
  return std::optional<std::vector<std::byte>>();
}

Result<std::vector<std::byte>> read_zip_entry(std::span<const std::byte> bytes, std::uint64_t offset,
                                              std::uint16_t method, std::uint64_t compressed_size) {
  const Fields file(bytes);
  // An offset outside the file and a wrong signature get the same refusal, since both mean that
  // the directory points to the wrong place.
  if (!file.holds(offset, 4) || file.u32(offset) != kLocalSignature) {
    return fail(malformed_refusal("an entry is not where the directory says it is"));
  }
  if (!file.holds(offset, kLocalHeaderBytes)) return fail(ends_mid_field());
  // Uses the local header's own name and extra lengths, because its extra field may differ in size
  // from the directory's. At offset 0 with a 17-byte name and no extra field, the data begins at
  // 47.
  const std::uint64_t data_at = offset + kLocalHeaderBytes + file.u16(offset + 26) + file.u16(offset + 28);
  if (!file.holds(data_at, compressed_size)) {
    return fail(malformed_refusal("an entry runs past the end of the file"));
  }
  // The range has just been tested, so an empty slice here means a part of zero bytes. It is a
  // view into the caller's bytes, and the cases below return a vector of their own.
  const auto data = file.slice(data_at, compressed_size);
  switch (method) {
    case kStored:
      // A stored part is its own unpacked size, whatever the directory says.
      if (data.size() > kPartLimitBytes) return fail(part_too_large_refusal());
      return std::vector<std::byte>(data.begin(), data.end());
    case kDeflated:
      return inflate_part(data);
    default:
      return fail(malformed_refusal("this file packs its parts with method " + std::to_string(method) +
                                    ", which this build does not read"));
  }
}

}  // namespace quillet
