/*
 * Keeps one read within its time and text limits and assembles the result. A reader pushes runs
 * and separators into the DocumentSink in text order, can ask the ReadBudget for time in between,
 * and hands the sink to finish_document, which moves text and runs out of it. A separator that
 * does not fit sets a flag that makes the next non-empty run fail, so append_text needs no result
 * of its own.
 */
#include "documents/reading_frame.h"

#include "text/trim.h"

#include <algorithm>
#include <utility>

namespace quillet {

ApiError text_too_large() {
  return document_refused(refusal::TextTooLarge{kTextLimitMib},
                          "the text passed " + std::to_string(kTextLimitMib) + " MiB while being read");
}

ApiError too_many_pages(std::uint32_t pages) {
  return document_refused(refusal::TooManyPages{pages, kPageLimit},
                          std::to_string(pages) + " pages is past the limit of " + std::to_string(kPageLimit));
}

// start is read from the parameter because clock_ is declared last and is initialised after it.
// The budget keeps a reference, so the clock must outlive it.
ReadBudget::ReadBudget(const Clock& clock, std::uint64_t size)
    : file_size(size), start(clock.monotonic_now()), clock_(clock) {}

Result<void> ReadBudget::check_time() const {
  if (clock_.monotonic_now() - start <= allowance) return {};
  return fail(document_refused(refusal::TookTooLong{kReadAllowanceMillis},
                               "reading this document passed " +
                                   std::to_string(kReadAllowanceMillis) + " ms"));
}

Result<void> DocumentSink::push_text_run(std::string_view piece, std::uint32_t page,
                                         std::uint32_t paragraph) {
  // Returns before the page bookkeeping, so a page without text does not raise the highest page.
  if (piece.empty()) return {};
  // After a separator was left out the text no longer shows where this piece
  // begins, so the piece is refused even when it would still fit.
  if (separator_dropped_ || piece.size() > kTextLimitBytes - text_.size()) {
    return fail(text_too_large());
  }
  // The subtraction in the limit test cannot wrap, since both appends check first and text_ stays
  // within the limit. With 4,194,300 bytes held, a 4-byte piece fits and a 5-byte piece is
  // refused.
  const std::size_t start = text_.size();
  text_.append(piece);
  runs_.push_back(TextRun{start, text_.size(), page, paragraph});
  highest_page_ = std::max(highest_page_, page);
  return {};
}

void DocumentSink::append_text(std::string_view separator) {
  if (separator.size() > kTextLimitBytes - text_.size()) {
    separator_dropped_ = true;
    return;
  }
  text_.append(separator);
}

Result<ReadDocument> finish_document(DocumentSink&& sink) {
  // Judged before the moves below, which leave sink.text_ with unspecified content.
  if (is_blank(sink.text_)) {
    return fail(document_refused(refusal::EmptyDocument{},
                                 "there is no text in this document to protect"));
  }
  ReadDocument doc;
  doc.text = std::move(sink.text_);
  doc.runs = std::move(sink.runs_);
  doc.pages = std::max<std::uint32_t>(sink.highest_page_, 1);
  doc.readable_percent = sink.readable_.value_or(100);
  return doc;
}

}  // namespace quillet
