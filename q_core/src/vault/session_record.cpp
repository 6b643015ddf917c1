/*
 * Turns a session record into flat bytes and back. The encoder puts a 16-bit format number first
 * and then the fields in one fixed order; the decoder reads them in that order and uses the number
 * to tell which fields to expect, leaving the others at their defaults. The write functions and
 * the Decoder's methods mirror each other, so they have to change together. The item methods do
 * not report a failed read themselves: record() asks for the error at the end.
 */
#include "vault/session_record.h"

#include "bytes/latching_reader.h"
#include "bytes/stored_bytes.h"

#include <optional>
#include <string_view>

namespace quillet {

namespace {

// Format history: 0-1 turns with request, answer and time; 2 turn tokens;
// 3 (and 4) via and document; 5 kept entries and their counters; 6 current
// chat and each turn's chat and kept reference; 7 kept request and its marks;
// 8 the pack each kept entry was read with.
constexpr std::uint16_t kTurnTokensSince = 2;
constexpr std::uint16_t kTurnOriginSince = 3;
constexpr std::uint16_t kKeptSince = 5;
constexpr std::uint16_t kChatsSince = 6;
constexpr std::uint16_t kKeptRequestSince = 7;
// A field added later needs its own constant here, a higher kSessionFormat and a guard in the
// Decoder; without them files already written would be read out of step.
constexpr std::uint16_t kKeptPackSince = 8;

constexpr std::string_view kCutOff = "a session file ends in the middle of what it promised";

// These numbers stand in stored files, so a kind keeps its number even if the enum is reordered.
std::uint8_t document_kind_code(DocumentKind k) {
  switch (k) {
    case DocumentKind::Txt: return 1;
    case DocumentKind::Pdf: return 2;
    case DocumentKind::Docx: return 3;
  }
  return 1;
}

std::optional<DocumentKind> document_kind_from_code(std::uint8_t code) {
  switch (code) {
    case 1: return DocumentKind::Txt;
    case 2: return DocumentKind::Pdf;
    case 3: return DocumentKind::Docx;
    default: return std::nullopt;
  }
}

// Reach and finder are stored as their index plus 1.
template <class E>
std::uint8_t index_code(E e) {
  // Value 0 is stored as 1 and value 3 as 4, so reordering the enumerators would change what
  // existing files mean.
  return static_cast<std::uint8_t>(static_cast<std::uint8_t>(e) + 1);
}

void write_turn(StoredWriter& w, const Turn& t) {
  w.text(t.request);
  w.text(t.answer);
  w.u64(t.time);
  w.texts(t.tokens);
  // The position in the variant is the stored code: 0 NotRecorded, 1 Pasted, 2 Through. Only
  // Through adds texts, and via() expects them right after the code.
  w.u8(static_cast<std::uint8_t>(t.via.index()));
  if (const auto* through = std::get_if<turn_via::Through>(&t.via)) {
    w.text(through->provider);
    w.text(through->model);
  }
  w.u8(static_cast<std::uint8_t>(t.document.index()));
  if (const auto* named = std::get_if<turn_document::Named>(&t.document)) w.text(named->name);
  w.u32(t.chat);
  w.u32(t.kept_number);
  w.flag(t.kept_is_chat);
}

void write_marks(StoredWriter& w, const std::vector<KeptMark>& marks) {
  w.list(marks, [&](const KeptMark& m) {
    w.u32(m.start);
    w.u32(m.end);
    w.text(m.token);
    w.u8(kind_to_stored_code(m.kind));
    w.u8(index_code(m.reach));
    w.u8(index_code(m.finder));
    w.text(m.rule);
    w.flag(m.answered);
    w.flag(m.uncovered);
  });
}

// About the encoded size: the texts and marks in full, a little for the rest.
std::size_t encoded_size_hint(const SessionRecord& record) {
  constexpr std::size_t kFixed = 64;      // the numbers, flags and short texts of one item
  // The same sum as kMinMark, 4 + 4 + 4 + 1 + 1 + 1 + 4 + 1 + 1; a mark with a token of 8 bytes
  // and a rule of 5 counts as 34.
  constexpr std::size_t kMarkFixed = 21;  // a mark's numbers, codes, flags and text lengths
  const auto marks = [&](const std::vector<KeptMark>& list) {
    std::size_t n = 0;
    for (const auto& m : list) n += kMarkFixed + m.token.size() + m.rule.size();
    return n;
  };
  std::size_t n = kFixed;
  for (const auto& t : record.turns) n += kFixed + t.request.size() + t.answer.size();
  for (const auto& e : record.kept)
    n += kFixed + e.name.size() + e.text.size() + e.request.size() + e.pack.size() + marks(e.marks) +
         marks(e.request_marks);
  return n;
}

// What later formats added stands at the end, the request with its marks (7) and then the pack
// (8), so an older entry is laid out like the beginning of this one.
void write_kept(StoredWriter& w, const KeptEntry& e) {
  w.u32(e.number);
  w.flag(e.is_chat);
  w.text(e.name);
  w.text(e.text);
  w.u64(e.time);
  w.u8(document_kind_code(e.document_kind));
  w.u32(e.pages);
  w.u32(e.size);
  w.u32(e.readable_percent);
  write_marks(w, e.marks);
  w.texts(e.exceptions);
  w.text(e.request);
  write_marks(w, e.request_marks);
  w.text(e.pack);
}

// The least stored size of one list item, so that a count the remaining
// bytes cannot hold is refused before any item is read.
constexpr std::size_t kMinTurn = 4 + 4 + 8;
// 42 bytes, an entry of format 5 with empty texts and lists. The request, its marks and the pack
// are not counted, because format 5 lacks them and its shortest entries would be refused.
constexpr std::size_t kMinKept = 4 + 1 + 4 + 4 + 8 + 1 + 4 + 4 + 4 + 4 + 4;
constexpr std::size_t kMinMark = 4 + 4 + 4 + 1 + 1 + 1 + 4 + 1 + 1;

class Decoder : LatchingReader {
public:
  explicit Decoder(std::span<const std::byte> bytes)
      : LatchingReader(bytes, payload_refused(std::string(kCutOff)),
                       "a session file holds text that is not UTF-8") {}

  Result<SessionRecord> record() {
    format_ = u16();
    // Checked at once, since every later step depends on the format; bytes too short to hold the
    // number end here.
    if (!ok()) return fail(*take_error());
    if (format_ > kSessionFormat)
      return fail(payload_refused("this session was written by a newer version (session format " +
                                  std::to_string(format_) + ", this build knows " +
                                  std::to_string(kSessionFormat) + ")"));
    SessionRecord out;
    out.turns = items<Turn>(kMinTurn, [&] { return turn(); });
    if (format_ >= kKeptSince) {
      out.next_kept_document = u32();
      out.next_kept_chat = u32();
      out.kept = items<KeptEntry>(kMinKept, [&] { return kept(); });
    }
    if (format_ >= kChatsSince) out.current_chat = u32();
    // The one check for everything read after the format. Without it a cut-off record could pass
    // as a success with fields missing.
    if (auto error = take_error()) return fail(std::move(*error));
    return out;
  }

private:
  TurnVia via() {
    const std::uint8_t code = u8();
    switch (code) {
      case 0: return turn_via::NotRecorded{};
      case 1: return turn_via::Pasted{};
      case 2: {
        auto provider = text();
        auto model = text();
        return turn_via::Through{std::move(provider), std::move(model)};
      }
    }
    // The value returned after a refusal is only a filler: record() finds the error and drops the
    // whole result.
    refuse("a turn says it ran through an unknown kind " + std::to_string(code));
    return {};
  }

  TurnDocument document() {
    const std::uint8_t code = u8();
    switch (code) {
      case 0: return turn_document::NotRecorded{};
      case 1: return turn_document::Typed{};
      case 2: return turn_document::Named{text()};
    }
    refuse("a turn says its document is an unknown kind " + std::to_string(code));
    return {};
  }

  Turn turn() {
    Turn t;
    t.request = text();
    t.answer = text();
    t.time = u64();
    if (format_ >= kTurnTokensSince) t.tokens = texts();
    if (format_ >= kTurnOriginSince) {
      t.via = via();
      t.document = document();
    }
    // A turn of format 4 ends before this point and keeps chat 0 and kept_number 0, so it refers
    // to no kept entry.
    if (format_ >= kChatsSince) {
      t.chat = u32();
      t.kept_number = u32();
      t.kept_is_chat = flag();
    }
    return t;
  }

  DocumentKind document_kind() {
    const std::uint8_t code = u8();
    // After a failed read the byte is no stored code, so it must not be reported as an unknown
    // kind.
    if (!ok()) return DocumentKind::Txt;
    if (auto k = document_kind_from_code(code)) return *k;
    refuse_unknown("a saved document is of a kind", code);
    return DocumentKind::Txt;
  }

  KeptMark mark() {
    KeptMark m;
    m.start = u32();
    m.end = u32();
    m.token = text();
    m.kind = kind();
    m.reach = indexed_code<Scope>(4, "a saved document holds a reach");
    m.finder = indexed_code<Source>(4, "a saved document holds a finder");
    m.rule = text();
    m.answered = flag();
    m.uncovered = flag();
    return m;
  }

  std::vector<KeptMark> marks() {
    return items<KeptMark>(kMinMark, [&] { return mark(); });
  }

  KeptEntry kept() {
    KeptEntry e;
    e.number = u32();
    e.is_chat = flag();
    e.name = text();
    e.text = text();
    e.time = u64();
    e.document_kind = document_kind();
    e.pages = u32();
    e.size = u32();
    e.readable_percent = u32();
    e.marks = marks();
    e.exceptions = texts();
    if (format_ >= kKeptRequestSince) {
      e.request = text();
      e.request_marks = marks();
    }
    if (format_ >= kKeptPackSince) e.pack = text();
    return e;
  }

  // Set by record() before any item is read; turn() and kept() choose their fields by it.
  std::uint16_t format_ = 0;
};

}  // namespace

SecretBytes encode_session_record(const SessionRecord& record) {
  StoredWriter w;
  w.reserve(encoded_size_hint(record));
  // A record decoded from an older format is written as the current one too, so defaults the
  // decoder left in place become stored values.
  w.u16(kSessionFormat);
  w.list(record.turns, [&](const Turn& t) { write_turn(w, t); });
  w.u32(record.next_kept_document);
  w.u32(record.next_kept_chat);
  w.list(record.kept, [&](const KeptEntry& e) { write_kept(w, e); });
  w.u32(record.current_chat);
  return w.take();
}

Result<SessionRecord> decode_session_record(std::span<const std::byte> bytes) {
  return Decoder(bytes).record();
}

}  // namespace quillet
