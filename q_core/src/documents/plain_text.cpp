/*
 * Splits plain text into numbered runs and feeds them to a DocumentSink. read_plain_text strips a
 * leading byte-order mark, checks the encoding, then walks from one "\n\n" to the next;
 * push_paragraph cuts each paragraph further at form feeds. Both work on the same page and
 * paragraph counters, passed by reference, so a form feed inside a paragraph renumbers what
 * follows it. Separators go back into the sink between pieces, which keeps run offsets in step
 * with the input.
 */
#include "documents/plain_text.h"

#include "platform/checked_math.h"
#include "text/utf8.h"

#include <optional>
#include <string>

namespace quillet {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Pushes one paragraph, splitting it into pages at form feeds.
Result<void> push_paragraph(DocumentSink& sink, std::string_view paragraph_text,
                            std::uint32_t& page, std::uint32_t& paragraph) {
  std::size_t piece_start = 0;
  for (;;) {
    const std::size_t feed = paragraph_text.find('\f', piece_start);
    const std::string_view piece = paragraph_text.substr(
        piece_start, feed == std::string_view::npos ? std::string_view::npos : feed - piece_start);
    if (auto pushed = sink.push_text_run(piece, page, paragraph); !pushed) return pushed;
    if (feed == std::string_view::npos) return {};
    // In "A\fB\n\nC", A is page 1 paragraph 1, B is page 2 paragraph 1, and the caller's increment
    // makes C page 2 paragraph 2.
    page = saturating_add<std::uint32_t>(page, 1);
    paragraph = 1;
    sink.append_text("\f");
    piece_start = feed + 1;
  }
}

}  // namespace

Result<ReadDocument> read_plain_text(std::span<const std::byte> bytes, ReadBudget& budget) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  // Checked before the splitting; the separators are ASCII, so a cut in valid UTF-8 cannot fall
  // inside a character.
  if (const auto bad = first_invalid_utf8_byte(text)) {
    // The sentence counts bytes as people do, from 1.
    return fail(document_refused(refusal::UnsupportedEncoding{0, 0},
                                 "this file is not UTF-8 (byte " + std::to_string(*bad + 1) +
                                     " is not valid) — save it as UTF-8 and it will read"));
  }

  DocumentSink sink;
  std::uint32_t page = 1;
  std::uint32_t paragraph = 1;
  std::size_t paragraph_start = 0;
  for (bool first = true;; first = false) {
    if (auto in_time = budget.check_time(); !in_time) return fail(in_time.error());
    if (!first) sink.append_text("\n\n");
    const std::size_t end = text.find("\n\n", paragraph_start);
    const std::string_view paragraph_text = text.substr(
        paragraph_start, end == std::string_view::npos ? std::string_view::npos : end - paragraph_start);
    if (auto pushed = push_paragraph(sink, paragraph_text, page, paragraph); !pushed) {
      return fail(pushed.error());
    }
    // Empty paragraphs are counted too, although the sink records no run for them.
    paragraph = saturating_add<std::uint32_t>(paragraph, 1);
    if (end == std::string_view::npos) break;
    paragraph_start = end + 2;
  }
  return finish_document(std::move(sink));
}

}  // namespace quillet
