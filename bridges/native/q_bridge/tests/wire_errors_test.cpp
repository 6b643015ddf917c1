// The error vocabulary on the wire, byte for byte, and a real refusal of the
// core's import written as the layout predicts.
#include "records/error_records.h"

#include "wire_test_support.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

namespace quillet {
namespace {

// Encodes into a serializer that keeps its own bytes and gives them back as text, so a mismatch
// prints as two readable hex strings.
template <class Value, class Encode>
std::string hex_of(const Value& value, Encode encode) {
  WireSerializer out;
  encode(out, value);
  return hex_text(out.bytes());
}

// The hex is compared as text, so it must have the exact form hex_text produces: two upper-case
// digits a byte, with single spaces between them. "0a" would fail even where the byte is right.
template <class Value>
struct Case {
  const char* name;  // the variant's wire name
  Value value;
  const char* hex;
};

// Every case written as its bytes and named as on the wire; the tags the
// table holds, to show that it holds every variant.
template <class Value, std::size_t N, class Encode, class NameOf, class TagOf>
std::set<std::uint32_t> expect_written(const Case<Value> (&cases)[N], Encode encode, NameOf name_of,
                                       TagOf tag_of) {
  // A set, so that a variant listed twice counts once and cannot hide one that has no row.
  std::set<std::uint32_t> tags;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both checks are EXPECT, so one run reports every row that differs and not just the first.
    EXPECT_EQ(name_of(c.value), c.name);
    EXPECT_EQ(hex_of(c.value, encode), c.hex);
    tags.insert(tag_of(c.value));
  }
  return tags;
}

// Returning a string_view makes the comparison with the table's const char* compare the text, not
// two pointers.
std::string_view name_of_error(const ApiError& e) { return e.variant_name(); }
std::uint32_t tag_of_error(const ApiError& e) { return e.tag(); }

TEST(WireErrors, WritesEveryApiErrorVariantWithItsTagAndFields) {
  using namespace api_error;
  // A row is the tag as a 32-bit little-endian number, then the fields in order with no padding or
  // separator. StalePayload{7, 5} is thus 03, 07 and 05, each in four bytes. A text is its length
  // and then its UTF-8, and the length counts bytes, not letters: the single é of badSpan has
  // length 2 and the bytes C3 A9.
  const Case<ApiError> cases[] = {
      {"notImplemented", NotImplemented{}, "00 00 00 00"},
      {"invalidSession", InvalidSession{}, "01 00 00 00"},
      {"invalidHandle", InvalidHandle{}, "02 00 00 00"},
      {"stalePayload", StalePayload{7, 5}, "03 00 00 00 07 00 00 00 05 00 00 00"},
      {"vaultLocked", VaultLocked{}, "04 00 00 00"},
      {"providerUnavailable", ProviderUnavailable{"ab"}, "05 00 00 00 02 00 00 00 61 62"},
      {"openSuggestions", OpenSuggestions{3}, "06 00 00 00 03 00 00 00"},
      {"inputRefused", InputRefused{"r"}, "07 00 00 00 01 00 00 00 72"},
      {"notFound", NotFound{"r"}, "08 00 00 00 01 00 00 00 72"},
      {"vaultAbsent", VaultAbsent{}, "09 00 00 00"},
      {"vaultAlreadyExists", VaultAlreadyExists{}, "0A 00 00 00"},
      {"storageRefused", StorageRefused{"r"}, "0B 00 00 00 01 00 00 00 72"},
      {"vaultChangedElsewhere", VaultChangedElsewhere{}, "0C 00 00 00"},
      {"sessionChangedElsewhere", SessionChangedElsewhere{}, "0D 00 00 00"},
      {"storagePermissionsKept", StoragePermissionsKept{"r"}, "0E 00 00 00 01 00 00 00 72"},
      // A refusal without fields: its tag, then straight on with the detail.
      {"documentRefused", DocumentRefused{refusal::EncryptedPdf{}, "d"},
       "0F 00 00 00 01 00 00 00 01 00 00 00 64"},
      {"badSpan", BadSpan{"\u00E9"}, "10 00 00 00 02 00 00 00 C3 A9"},
      {"unknownToken", UnknownToken{}, "11 00 00 00"},
      {"nothingToSend", NothingToSend{}, "12 00 00 00"},
      {"payloadRefused", PayloadRefused{"r"}, "13 00 00 00 01 00 00 00 72"},
      {"sessionWithoutItsDocument", SessionWithoutItsDocument{"r"}, "14 00 00 00 01 00 00 00 72"},
      // A redirect attempt without a 3xx status keeps its 0.
      {"networkRefused", NetworkRefused{network_refusal::Redirected{0}, "d"},
       "15 00 00 00 03 00 00 00 00 00 00 00 01 00 00 00 64"},
      {"unsupportedKdfParameters", UnsupportedKdfParameters{"r"}, "16 00 00 00 01 00 00 00 72"},
      {"trailingVaultData", TrailingVaultData{}, "17 00 00 00"},
      {"vaultAuthenticationFailed", VaultAuthenticationFailed{}, "18 00 00 00"},
      {"payloadAlreadySent", PayloadAlreadySent{}, "19 00 00 00"},
      {"vaultRequired", VaultRequired{}, "1A 00 00 00"},
      {"betweenColumns", BetweenColumns{}, "1B 00 00 00"},
  };
  const auto tags = expect_written(cases, encode_api_error, name_of_error, tag_of_error);
  // A variant added to ApiErrorValue raises the right side, so this fails until the table has a
  // row for it.
  EXPECT_EQ(tags.size(), std::variant_size_v<ApiErrorValue>);
}

TEST(WireErrors, WritesNestedRefusalsWithTheirFieldsInPlace) {
  using namespace api_error;
  // A nested refusal writes its own tag and fields between the outer tag and the detail.
  // TooManyPages{2001, 2000} gives 0F, the inner tag 06, then 2001 = 0x7D1 as D1 07 00 00 and 2000
  // as D0 07 00 00. The empty detail still takes four bytes for its length 0.
  const Case<ApiError> cases[] = {
      // An empty detail after two refusal fields.
      {"documentRefused", DocumentRefused{refusal::TooManyPages{2001, 2000}, ""},
       "0F 00 00 00 06 00 00 00 D1 07 00 00 D0 07 00 00 00 00 00 00"},
      {"networkRefused", NetworkRefused{network_refusal::NotConnected{}, ""}, "15 00 00 00 00 00 00 00 00 00 00 00"},
      {"networkRefused", NetworkRefused{network_refusal::PayloadTooLarge{600, 512}, "d"},
       "15 00 00 00 07 00 00 00 58 02 00 00 00 02 00 00 01 00 00 00 64"},
  };
  // The tags are dropped here: networkRefused appears twice and most variants are absent, so their
  // number would show nothing.
  expect_written(cases, encode_api_error, name_of_error, tag_of_error);
}

TEST(WireErrors, WritesEveryRefusalAndReadsItBack) {
  using namespace refusal;
  // The same bytes that follow the outer tag 0F when a refusal travels inside documentRefused,
  // here without the detail. For instance, 20000 is 0x4E20 and so 20 4E 00 00.
  const Case<Refusal> cases[] = {
      {"scannedPdfNoTextLayer", ScannedPdfNoTextLayer{12}, "00 00 00 00 0C 00 00 00"},
      {"encryptedPdf", EncryptedPdf{}, "01 00 00 00"},
      {"unsupportedEncoding", UnsupportedEncoding{3, 40}, "02 00 00 00 03 00 00 00 28 00 00 00"},
      {"unreadableStructure", UnreadableStructure{9}, "03 00 00 00 09 00 00 00"},
      {"malformedDocument", MalformedDocument{}, "04 00 00 00"},
      {"documentTooLarge", DocumentTooLarge{26, 25}, "05 00 00 00 1A 00 00 00 19 00 00 00"},
      {"tooManyPages", TooManyPages{2001, 2000}, "06 00 00 00 D1 07 00 00 D0 07 00 00"},
      {"textTooLarge", TextTooLarge{4}, "07 00 00 00 04 00 00 00"},
      {"compressionBomb", CompressionBomb{200}, "08 00 00 00 C8 00 00 00"},
      {"tooManyParts", TooManyParts{513, 512}, "09 00 00 00 01 02 00 00 00 02 00 00"},
      {"tookTooLong", TookTooLong{20000}, "0A 00 00 00 20 4E 00 00"},
      {"emptyDocument", EmptyDocument{}, "0B 00 00 00"},
      {"textInDisplayForms", TextInDisplayForms{33}, "0C 00 00 00 21 00 00 00"},
  };
  const auto tags = expect_written(cases, encode_refusal, refusal_name, refusal_tag);
  EXPECT_EQ(tags.size(), std::variant_size_v<Refusal>);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reads from the table's hex, not from what the encoder has just written, so an error made
    // alike in writing and reading cannot cancel itself out.
    const auto bytes = hex_bytes(c.hex);
    WireDeserializer in(bytes, bytes.size());
    const Refusal read = decode_refusal(in);
    // Passes only if nothing failed and no byte is left over. It comes before the comparison
    // because after a failed read the value means nothing.
    ASSERT_TRUE(in.end().has_value());
    EXPECT_EQ(read, c.value);
  }
}

TEST(WireErrors, WritesEveryNetworkRefusal) {
  using namespace network_refusal;
  // These tags count from 0 on their own, apart from those of ApiError: vaultLocked is 1 here and
  // 4 there. Numbers again put the low byte first, so 120000 = 0x1D4C0 becomes C0 D4 01 00.
  const Case<NetworkRefusal> cases[] = {
      {"notConnected", NotConnected{}, "00 00 00 00"},
      {"vaultLocked", VaultLocked{}, "01 00 00 00"},
      {"insecureUrl", InsecureUrl{}, "02 00 00 00"},
      {"redirected", Redirected{301}, "03 00 00 00 2D 01 00 00"},
      {"badStatus", BadStatus{429}, "04 00 00 00 AD 01 00 00"},
      {"timeout", Timeout{120000}, "05 00 00 00 C0 D4 01 00"},
      {"responseTooLarge", ResponseTooLarge{2048}, "06 00 00 00 00 08 00 00"},
      {"payloadTooLarge", PayloadTooLarge{600, 512}, "07 00 00 00 58 02 00 00 00 02 00 00"},
      {"unreadable", Unreadable{}, "08 00 00 00"},
      {"unreachable", Unreachable{}, "09 00 00 00"},
  };
  const auto tags = expect_written(cases, encode_network_refusal, network_refusal_name, network_refusal_tag);
  EXPECT_EQ(tags.size(), std::variant_size_v<NetworkRefusal>);
}

TEST(WireErrors, RefusesARefusalItCannotRead) {
  struct Malformed {
    const char* name;
    const char* hex;
    WireFault fault;
    const char* message;  // empty: not checked
  };
  // 0D is 13, one past the last tag 0C, and FF FF FF FF shows that the tag is read as signed. Tag
  // 06 needs twelve bytes and gets ten. Tag 0B has no fields and ends after four, so the fifth
  // byte is left over.
  const Malformed cases[] = {
      {"tag past the last variant", "0D 00 00 00", WireFault::unknown_variant,
       "variant 13 of Refusal is not implemented"},
      {"negative tag", "FF FF FF FF", WireFault::unknown_variant, "variant -1 of Refusal is not implemented"},
      {"second field cut short", "06 00 00 00 D1 07 00 00 D0 07", WireFault::bytes_missing, ""},
      {"tag cut short", "0B 00", WireFault::bytes_missing, ""},
      {"a byte left over", "0B 00 00 00 00", WireFault::end_mismatch, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = hex_bytes(c.hex);
    WireDeserializer in(bytes, bytes.size());
    (void)decode_refusal(in);
    // The decoder returns a Refusal even for bad bytes, so the value is dropped and the fault is
    // taken from here. A fault met while reading is what end() reports, as the row with the
    // unknown tag 13 shows: all its bytes are present, yet the result is an error.
    const auto end = in.end();
    ASSERT_FALSE(end.has_value());
    EXPECT_EQ(end.error().fault, c.fault);
    if (*c.message) {
      EXPECT_EQ(end.error().message, c.message);
    }
  }
}

TEST(WireErrors, WritesTheRefusalOfAnEmptyFileAsImportGivesIt) {
  testing::TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "en");
  // An empty span is a file of zero bytes. The name and kind are those of an ordinary text file,
  // which leaves the missing content as the reason to refuse.
  const auto view = import_document(t.slot, n, "empty.txt", std::span<const std::byte>(), DocumentKind::Txt);
  // Must hold before view.error() is read. In the bytes below, 0B is followed at once by the
  // detail's length, 0x11 = 17, the number of letters and spaces in the message. Rewording that
  // message in the core changes these bytes.
  ASSERT_FALSE(view.has_value());
  // documentRefused, emptyDocument with no fields, then the detail
  // "the file is empty".
  EXPECT_EQ(hex_of(view.error(), encode_api_error),
            "0F 00 00 00 0B 00 00 00 11 00 00 00 "
            "74 68 65 20 66 69 6C 65 20 69 73 20 65 6D 70 74 79");
}

}  // namespace
}  // namespace quillet
