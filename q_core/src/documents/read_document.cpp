/*
 * Turns a document's bytes into text behind a fixed order of checks. read_document judges size and
 * emptiness on the raw bytes, starts the ReadBudget, lets read_by_kind pick the reader, and then
 * judges the page count and the share of Arabic display forms on the result. refuse_display_forms
 * turns the measurement of display_form_share into a refusal.
 */
#include "documents/read_document.h"

#include <string>

#include "documents/docx/docx_reader.h"
#include "documents/pdf/pdf_reader.h"
#include "documents/plain_text.h"
#include "text/utf8.h"

namespace quillet {

namespace {

// Compared by > with a truncated percentage, so 32.9% still passes and 33% is refused.
constexpr std::uint32_t kMostDisplayFormsPercent = 32;
constexpr std::uint64_t kFewestArabicChars = 8;

bool is_presentation_form(char32_t c) {
  return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

Result<ReadDocument> read_by_kind(std::span<const std::byte> bytes, DocumentKind kind, ReadBudget& budget) {
  switch (kind) {
    case DocumentKind::Txt: return read_plain_text(bytes, budget);
    case DocumentKind::Docx: return read_docx(bytes, budget);
    // Leaves the switch for the return below it, so the function ends in a return on every path.
    case DocumentKind::Pdf: break;
  }
  return read_pdf_text(bytes, budget);
}

}  // namespace

Result<ReadDocument> read_document(std::span<const std::byte> bytes, DocumentKind kind,
                                   bool allow_display_forms, const Clock& clock) {
  if (bytes.size() > kDocumentLimitBytes) {
    return fail(document_refused(refusal::DocumentTooLarge{mib_rounded_up(bytes.size()), kDocumentLimitMib},
                                 past_the_limit(bytes.size())));
  }
  if (bytes.empty()) return fail(document_refused(refusal::EmptyDocument{}, "the file is empty"));
  ReadBudget budget(clock, bytes.size());
  auto doc = read_by_kind(bytes, kind, budget);
  if (!doc) return doc;
  // The page count is known once the reader is done; exactly kPageLimit pages still pass.
  if (doc->pages > kPageLimit) return fail(too_many_pages(doc->pages));
  if (!allow_display_forms) {
    if (auto in_order = refuse_display_forms(doc->text); !in_order) return fail(in_order.error());
  }
  return doc;
}

Result<void> refuse_display_forms(std::string_view text) {
  const DisplayFormShare share = display_form_share(text);
  if (!share.too_many) return {};
  return fail(document_refused(
      refusal::TextInDisplayForms{share.percent},
      std::to_string(share.percent) +
          "% of this text's Arabic is written in the display forms a layout engine draws, so "
          "what was read is in the order it was drawn and not the order it was written \u2014 "
          "the words and the digits come out reversed. It is refused rather than half-read: a "
          "name read backwards cannot be protected, and protecting the reversal would be worse "
          "than refusing it. A Word file or a plain-text file is read in the order it was "
          "written"));
}

DisplayFormShare display_form_share(std::string_view text) {
  std::uint64_t arabic = 0;
  std::uint64_t forms = 0;
  for (std::size_t i = 0; i < text.size();) {
    const DecodedChar d = decode_at(text, i);
    // A zero length would leave i where it is, and the loop would not end.
    if (d.length == 0) break;
    if (is_arabic_script(d.cp)) {
      ++arabic;
      if (is_presentation_form(d.cp)) ++forms;
    }
    i += d.length;
  }
  // A handful of characters says little about the whole text; this return also keeps a zero count
  // out of the division below.
  if (arabic < kFewestArabicChars) return {};
  // Multiplied before dividing to get whole percents: 3 forms among 9 Arabic characters give 300 /
  // 9 = 33, which is too many.
  const auto percent = static_cast<std::uint32_t>(forms * 100 / arabic);
  return {percent > kMostDisplayFormsPercent, percent};
}

}  // namespace quillet
