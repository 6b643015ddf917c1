/*
 * Pins the byte layout of session records in each format from 0 to the current one. GoldenWriter
 * builds the bytes, as_read_from works out what a reader should get from them, and
 * decode_session_record has to agree with both. The current encoder is compared with the same
 * writer and with bytes spelled out by hand. The refusal tests take a small good record, change it
 * at computed positions and compare the exact reason, so a new field means adjusting the writer,
 * the expectations and those positions together.
 */
#include "vault/session_record.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

// An encoder of its own, written from the record's layout for every format, so
// that old files are pinned independently of the production encoder.
class GoldenWriter {
public:
  // The format number comes first in the record. out_ is already constructed when the body runs,
  // so writing to it here is sound.
  explicit GoldenWriter(std::uint16_t format) : format_(format) { u16(format); }

  // Appends to what the constructor wrote, so a writer serves for one record; a second call would
  // add another body behind the first.
  std::vector<std::byte> record(const SessionRecord& r) {
    u32(static_cast<std::uint32_t>(r.turns.size()));
    for (const auto& t : r.turns) turn(t);
    // The thresholds here and in turn() and kept() are the history of the layout: tokens from 2,
    // via and document from 3, kept entries from 5, chats from 6, requests from 7, packs from 8.
    // Formats 0 and 1 differ in nothing but their number, as do 3 and 4.
    if (format_ >= 5) {
      u32(r.next_kept_document);
      u32(r.next_kept_chat);
      u32(static_cast<std::uint32_t>(r.kept.size()));
      for (const auto& e : r.kept) kept(e);
    }
    if (format_ >= 6) u32(r.current_chat);
    return out_;
  }

private:
  void u8(std::uint8_t v) { out_.push_back(std::byte{v}); }
  void u16(std::uint16_t v) { big_endian(v, 2); }
  void u32(std::uint32_t v) { big_endian(v, 4); }
  void u64(std::uint64_t v) { big_endian(v, 8); }
  void big_endian(std::uint64_t v, int bytes) {
    // Highest byte first: 0x0102 in two bytes gives 0x01 for i = 1, then 0x02 for i = 0. The
    // counter must be signed, since the loop ends when it reaches -1.
    for (int i = bytes - 1; i >= 0; --i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void text(const std::string& s) {
    // The length counts bytes, not characters: "ä" is written as length 2 and then two bytes.
    u32(static_cast<std::uint32_t>(s.size()));
    for (char c : s) u8(static_cast<std::uint8_t>(c));
  }
  void texts(const std::vector<std::string>& v) {
    u32(static_cast<std::uint32_t>(v.size()));
    for (const auto& s : v) text(s);
  }

  void turn(const Turn& t) {
    text(t.request);
    text(t.answer);
    u64(t.time);
    if (format_ >= 2) texts(t.tokens);
    if (format_ >= 3) {
      // One code byte tells the alternatives apart, and code 2 alone is followed by texts: two of
      // them here, one for a named document.
      if (std::holds_alternative<turn_via::NotRecorded>(t.via)) u8(0);
      if (std::holds_alternative<turn_via::Pasted>(t.via)) u8(1);
      if (auto* th = std::get_if<turn_via::Through>(&t.via)) {
        u8(2);
        text(th->provider);
        text(th->model);
      }
      if (std::holds_alternative<turn_document::NotRecorded>(t.document)) u8(0);
      if (std::holds_alternative<turn_document::Typed>(t.document)) u8(1);
      if (auto* n = std::get_if<turn_document::Named>(&t.document)) {
        u8(2);
        text(n->name);
      }
    }
    if (format_ >= 6) {
      u32(t.chat);
      u32(t.kept_number);
      u8(t.kept_is_chat ? 1 : 0);
    }
  }

  void marks(const std::vector<KeptMark>& v) {
    u32(static_cast<std::uint32_t>(v.size()));
    for (const auto& m : v) {
      u32(m.start);
      u32(m.end);
      text(m.token);
      u8(kind_to_stored_code(m.kind));
      // Stored one higher than the enum value, so that 0 is never a valid code; the same holds for
      // the finder on the next line.
      u8(static_cast<std::uint8_t>(m.reach) + 1);
      u8(static_cast<std::uint8_t>(m.finder) + 1);
      text(m.rule);
      u8(m.answered ? 1 : 0);
      u8(m.uncovered ? 1 : 0);
    }
  }

  void kept(const KeptEntry& e) {
    u32(e.number);
    u8(e.is_chat ? 1 : 0);
    text(e.name);
    text(e.text);
    u64(e.time);
    u8(e.document_kind == DocumentKind::Txt ? 1 : e.document_kind == DocumentKind::Pdf ? 2 : 3);
    u32(e.pages);
    u32(e.size);
    u32(e.readable_percent);
    marks(e.marks);
    texts(e.exceptions);
    // Newer fields stand at the end of an entry, so the part before them is laid out alike in each
    // format that has entries.
    if (format_ >= 7) {
      text(e.request);
      marks(e.request_marks);
    }
    if (format_ >= 8) text(e.pack);
  }

  std::uint16_t format_;
  std::vector<std::byte> out_;
};

KeptMark sample_mark(std::uint32_t start, Kind kind) {
  return KeptMark{start, start + 4, "__Q_AB12_PERSON_9F3C01D2__", kind, Scope::Profile,
                  Source::LanguagePack, "de:person", true, false};
}

// A record that uses every field, with values a format may lose.
SessionRecord full_record() {
  SessionRecord r;
  // The three turns between them use each alternative of via and document, and the flag after the
  // kept number in both states.
  r.turns.push_back(Turn{"Wer ist __Q_AB12_PERSON_9F3C01D2__?", "Eine Kundin.", 1'700'000'123,
                         {"__Q_AB12_PERSON_9F3C01D2__"}, turn_via::Through{"openai", "gpt-4o"},
                         turn_document::Named{"Vertrag.pdf"}, 2, 1, false});
  r.turns.push_back(Turn{"Und jetzt?", "Nichts.", 1'700'000'999, {}, turn_via::Pasted{},
                         turn_document::Typed{}, 3, 1, true});
  // Text beyond ASCII, an empty answer and time 0, which a reader could mistake for absent data.
  r.turns.push_back(Turn{"ä", "", 0, {"x", "y"}, turn_via::NotRecorded{},
                         turn_document::NotRecorded{}, 0, 0, false});
  r.next_kept_document = 2;
  // The largest 32-bit value, here and as the size of the first entry, shows a counter that is
  // read too narrow or as signed.
  r.next_kept_chat = 4294967295u;
  KeptEntry doc{1, false, "Vertrag.pdf", "Anna Muster wohnt hier.", 1'700'000'100, DocumentKind::Pdf,
                3, 4294967295u, 87, {sample_mark(0, Kind::Person), sample_mark(20, Kind::Vehicle)},
                {"Muster"}, "Fasse zusammen", {sample_mark(2, Kind::Custom)}, "de"};
  // Has the same number as the document above. Documents and chats are counted separately, so the
  // flag is needed to tell the two apart.
  KeptEntry chat{1, true, "Chat 1", "…", 1'700'000'200, DocumentKind::Docx, 1, 0, 100, {}, {}, "", {}, "sv"};
  KeptEntry txt{2, false, "notes.txt", "", 5, DocumentKind::Txt, 1, 12, 100, {}, {}, "", {}, ""};
  r.kept = {doc, chat, txt};
  r.current_chat = 3;
  return r;
}

// What a format keeps of a record: everything it lacks goes to defaults.
SessionRecord as_read_from(SessionRecord r, std::uint16_t format) {
  // Takes its record by value and edits that copy, so the caller's full record stays as it was for
  // the next format.
  for (auto& t : r.turns) {
    if (format < 2) t.tokens.clear();
    if (format < 3) {
      t.via = turn_via::NotRecorded{};
      t.document = turn_document::NotRecorded{};
    }
    if (format < 6) {
      t.chat = 0;
      t.kept_number = 0;
      t.kept_is_chat = false;
    }
  }
  if (format < 5) {
    // The counters fall back to 1, not 0, which is also what a new record holds.
    r.next_kept_document = 1;
    r.next_kept_chat = 1;
    r.kept.clear();
  }
  if (format < 6) r.current_chat = 1;
  for (auto& e : r.kept) {
    if (format < 7) {
      e.request.clear();
      e.request_marks.clear();
    }
    if (format < 8) e.pack.clear();
  }
  return r;
}

std::vector<std::byte> bytes_of(std::initializer_list<int> v) {
  std::vector<std::byte> out;
  for (int x : v) out.push_back(static_cast<std::byte>(x));
  return out;
}

// Gives a text for success as well, so that it can be used in failure messages without first
// checking the result.
std::string refusal_of(const Result<SessionRecord>& r) {
  if (r) return "decoded";
  if (auto* p = r.error().get_if<api_error::PayloadRefused>()) return p->reason;
  return r.error().describe();
}

TEST(SessionRecord, GoldenRecordsOfEveryFormatDecode) {
  const SessionRecord full = full_record();
  // The writer gets the full record each time and leaves out what the format lacks. Format 6, for
  // one, must come back with chats and kept entries but without requests and packs.
  for (std::uint16_t format = 0; format <= kSessionFormat; ++format) {
    SCOPED_TRACE(format);
    auto bytes = GoldenWriter(format).record(full);
    auto decoded = decode_session_record(bytes);
    ASSERT_TRUE(decoded.has_value()) << refusal_of(decoded);
    EXPECT_EQ(*decoded, as_read_from(full, format));
  }
}

TEST(SessionRecord, EncoderWritesTheCurrentLayout) {
  const SessionRecord full = full_record();
  auto encoded = encode_session_record(full);
  auto golden = GoldenWriter(kSessionFormat).record(full);
  // The form of std::equal with four iterators also compares the lengths, so extra bytes at the
  // end would be noticed.
  EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), golden.begin(), golden.end()));
  EXPECT_EQ(decode_session_record(encoded), full);
}

TEST(SessionRecord, NewRecordHasThePinnedBytes) {
  auto encoded = encode_session_record(SessionRecord{});
  // 22 bytes: format 8 in two, then five four-byte numbers, namely no turns, next document 1, next
  // chat 1, no kept entries and current chat 1.
  auto expected = bytes_of({0, 8, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1});
  EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), expected.begin(), expected.end()));
}

TEST(SessionRecord, FormatFourReadsWithNewDefaults) {
  // format 4, one turn: "q", "a", time 9, no tokens, via pasted, document typed
  auto bytes = bytes_of({0, 4, 0, 0, 0, 1,  0, 0, 0, 1, 'q', 0, 0, 0, 1, 'a',
                         0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 1, 1});
  auto decoded = decode_session_record(bytes);
  ASSERT_TRUE(decoded.has_value()) << refusal_of(decoded);
  ASSERT_EQ(decoded->turns.size(), 1u);
  const Turn& t = decoded->turns[0];
  EXPECT_EQ(t.request, "q");
  EXPECT_EQ(t.time, 9u);
  EXPECT_EQ(t.via, TurnVia{turn_via::Pasted{}});
  EXPECT_EQ(t.document, TurnDocument{turn_document::Typed{}});
  // From here on the values are not in the bytes: format 4 ends after the turn's two codes, and
  // the rest must come from defaults.
  EXPECT_EQ(t.chat, 0u);
  EXPECT_EQ(t.kept_number, 0u);
  EXPECT_FALSE(t.kept_is_chat);
  EXPECT_TRUE(decoded->kept.empty());
  EXPECT_EQ(decoded->next_kept_document, 1u);
  EXPECT_EQ(decoded->next_kept_chat, 1u);
  EXPECT_EQ(decoded->current_chat, 1u);
}

// An entry of an older format has no request (before 7) and no pack of its
// own (before 8); written again it is of the current format.
TEST(SessionRecord, OlderKeptEntriesAreWrittenAgainAsCurrentFormat) {
  for (std::uint16_t format : {6, 7}) {
    SCOPED_TRACE(format);
    auto old = GoldenWriter(format).record(full_record());
    auto decoded = decode_session_record(old);
    ASSERT_TRUE(decoded.has_value()) << refusal_of(decoded);
    ASSERT_EQ(decoded->kept.size(), 3u);
    for (const auto& e : decoded->kept) {
      // The full record gives its first two entries the packs "de" and "sv", so an empty pack
      // shows that nothing was made up for the older format.
      EXPECT_EQ(e.pack, "");
      if (format < 7) {
        EXPECT_TRUE(e.request.empty() && e.request_marks.empty());
      }
    }
    if (format == 7) {
      EXPECT_EQ(decoded->kept[0].request, "Fasse zusammen");
    }
    auto again = encode_session_record(*decoded);
    ASSERT_GE(again.size(), 2u);
    // The low byte of the format, which is stored highest byte first; this holds while the format
    // number is below 256.
    EXPECT_EQ(again[1], std::byte{kSessionFormat});
    EXPECT_EQ(decode_session_record(again), *decoded);
  }
}

TEST(SessionRecord, TrailingBytesDoNotChangeTheRecord) {
  auto bytes = GoldenWriter(kSessionFormat).record(full_record());
  auto longer = bytes;
  // Bytes behind a complete record are ignored, not refused.
  for (int b : {0xFF, 0, 0x12}) longer.push_back(static_cast<std::byte>(b));
  EXPECT_EQ(decode_session_record(longer), decode_session_record(bytes));
}

TEST(SessionRecord, AnyNonZeroFlagIsTrue) {
  SessionRecord r;
  r.kept.push_back(KeptEntry{});
  r.kept[0].marks.push_back(sample_mark(0, Kind::Email));
  auto bytes = GoldenWriter(kSessionFormat).record(r);
  // is-chat flag right after the first kept entry's number
  const std::size_t kept_at = 2 + 4 + 4 + 4 + 4;
  bytes[kept_at + 4] = std::byte{2};
  auto decoded = decode_session_record(bytes);
  ASSERT_TRUE(decoded.has_value()) << refusal_of(decoded);
  EXPECT_TRUE(decoded->kept[0].is_chat);
}

// Positions inside the encoding of a record with one named turn through a
// provider and one kept entry holding one mark.
struct Layout {
  std::vector<std::byte> bytes;
  // Each is an index from the start of bytes, pointing at the code or, for mark_token, at the
  // length in front of the text.
  std::size_t via = 0, document = 0, document_kind = 0, mark_kind = 0, reach = 0, finder = 0,
              mark_token = 0;
};

Layout one_of_each() {
  SessionRecord r;
  // Texts of one letter take five bytes each, four for the length and one for the letter, which
  // keeps the sums below simple.
  r.turns.push_back(Turn{"q", "a", 1, {}, turn_via::Through{"p", "m"}, turn_document::Named{"n"}});
  KeptEntry e;
  e.name = "d";
  e.marks.push_back(KeptMark{0, 1, "t", Kind::Person, Scope::Once, Source::Vault, "r", false, false});
  r.kept.push_back(e);
  Layout l;
  l.bytes = GoldenWriter(kSessionFormat).record(r);
  const std::size_t turn = 2 + 4;
  // The turn starts at 6. Request and answer take 5 each, the time 8 and the empty token list 4,
  // so via is at 28 and document, after its code and two texts, at 39.
  l.via = turn + 5 + 5 + 8 + 4;
  l.document = l.via + 1 + 5 + 5;
  // Passes the document code and name, the turn's chat, kept number and flag, then the two next
  // counters and the kept count: 39 + 27 = 66.
  const std::size_t kept = l.document + 1 + 5 + 4 + 4 + 1 + 4 + 4 + 4;
  // Number 4, flag 1, name 5, empty text 4 and time 8 lead from 66 to 88.
  l.document_kind = kept + 4 + 1 + 5 + 4 + 8;
  // Behind the kind code come pages, size, percent and the count of marks, so the mark starts at
  // 105. Its start and end take 8, which puts the token at 113 and the kind at 118.
  const std::size_t mark = l.document_kind + 1 + 4 + 4 + 4 + 4;
  l.mark_token = mark + 8;
  l.mark_kind = mark + 8 + 5;
  l.reach = l.mark_kind + 1;
  l.finder = l.reach + 1;
  return l;
}

TEST(SessionRecord, RefusalsNameTheirCause) {
  const Layout base = one_of_each();
  // The unedited bytes must decode, or a refusal below would say nothing about the edit.
  ASSERT_TRUE(decode_session_record(base.bytes).has_value());
  using Edit = std::function<void(std::vector<std::byte>&)>;
  auto set = [](std::size_t at, int v) -> Edit {
    // Captures by value, because the returned function is called long after this one's parameters
    // are gone.
    return [=](std::vector<std::byte>& b) { b[at] = static_cast<std::byte>(v); };
  };
  const std::string cut = "a session file ends in the middle of what it promised";
  struct Case {
    const char* name;
    Edit edit;
    std::string reason;
  };
  // Position 5 is the low byte of the turn count, so 9 there promises nine turns where one stands.
  // Cutting at via + 3 keeps the code and two of the four length bytes of the provider. For the
  // token, 0xC3 replaces its single letter: it opens a two-byte sequence whose second byte is
  // lacking.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }, cut},
      {"one byte", [](auto& b) { b.resize(1); }, cut},
      {"format only", [](auto& b) { b.resize(2); }, cut},
      {"cut in the last counter", [](auto& b) { b.pop_back(); }, cut},
      {"cut inside a text", [&](auto& b) { b.resize(base.via + 3); }, cut},
      {"count larger than the data", set(5, 9), cut},
      {"newer format", set(1, 9),
       "this session was written by a newer version (session format 9, this build knows 8)"},
      {"much newer format", [](auto& b) { b[0] = std::byte{0xFF}; b[1] = std::byte{0xFF}; },
       "this session was written by a newer version (session format 65535, this build knows 8)"},
      {"via code 3", set(base.via, 3), "a turn says it ran through an unknown kind 3"},
      {"document code 7", set(base.document, 7),
       "a turn says its document is an unknown kind 7"},
      {"document kind 0", set(base.document_kind, 0),
       "a saved document is of a kind (0) this build does not know"},
      {"document kind 4", set(base.document_kind, 4),
       "a saved document is of a kind (4) this build does not know"},
      {"kind code 0", set(base.mark_kind, 0), "this vault holds a kind (0) this build does not know"},
      {"kind code 20", set(base.mark_kind, 20),
       "this vault holds a kind (20) this build does not know"},
      {"reach code 0", set(base.reach, 0),
       "a saved document holds a reach (0) this build does not know"},
      {"reach code 5", set(base.reach, 5),
       "a saved document holds a reach (5) this build does not know"},
      {"finder code 5", set(base.finder, 5),
       "a saved document holds a finder (5) this build does not know"},
      {"token not UTF-8", set(base.mark_token + 4, 0xC3),
       "a session file holds text that is not UTF-8"},
      {"first bad code wins over a later cut",
       [&](auto& b) {
         // The bad code stands at 28 and the data ends at 39. Decoding goes from front to back, so
         // the code is met before the cut.
         b[base.via] = std::byte{9};
         b.resize(base.document);
       },
       "a turn says it ran through an unknown kind 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy, so that edits do not pile up from case to case.
    auto bytes = base.bytes;
    c.edit(bytes);
    auto decoded = decode_session_record(bytes);
    ASSERT_FALSE(decoded.has_value());
    ASSERT_TRUE(decoded.error().is<api_error::PayloadRefused>()) << decoded.error().describe();
    EXPECT_EQ(refusal_of(decoded), c.reason);
  }
}

TEST(SessionRecord, EveryTruncationIsRefused) {
  auto bytes = GoldenWriter(kSessionFormat).record(full_record());
  // Runs through each proper prefix, the empty one included. It holds because no part of the
  // current format is optional at the end; a field that may be left out would break it.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    auto decoded = decode_session_record(std::span(bytes).first(n));
    ASSERT_FALSE(decoded.has_value()) << n;
    EXPECT_EQ(refusal_of(decoded), "a session file ends in the middle of what it promised") << n;
  }
}

}  // namespace
}  // namespace quillet
