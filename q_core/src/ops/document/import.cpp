/*
 * Replaces a document's text and takes it through scanning and keeping. import_document and
 * import_text prepare a ReadDocument before any locked step, then give finish_import a callback
 * that puts it into the bench. finish_import goes on to scan_after_import, whose answer decides
 * whether keep_an_import still has to run. The work is split over several locked steps, so the new
 * text is already in place when a later one fails.
 */
#include "ops/document/import.h"

#include "platform/checked_math.h"
#include "platform/clock.h"
#include "text/trim.h"
#include "documents/plain_text.h"
#include "documents/read_document.h"
#include "ops/document/keeping.h"
#include "ops/document/open_documents.h"
#include "ops/document/scanning.h"

#include <functional>
#include <utility>

namespace quillet {
namespace {

// What an import puts in place; the rest of the document stays.
void take_text(Bench& bench, ReadDocument doc) {
  bench.text = std::move(doc.text);
  bench.runs = std::move(doc.runs);
  bench.pages = doc.pages;
  // Protections and findings are offsets into the old text and would mark the wrong bytes of the
  // new one.
  bench.protections.clear();
  bench.findings.clear();
  bench.scan_origin = ScanOrigin::NotScanned;
  raise_revision(bench);
}

// One locked step that puts the text in, then the steps every import ends with.
Result<DocumentView> finish_import(StoreSlot& slot, std::uint32_t number,
                                   const std::function<void(Bench&)>& put) {
  const bool found = slot.run([&](Store& store) {
    Bench* bench = find_bench(store, number);
    // For an unknown number the callback is not run, so nothing changes before the error below.
    if (bench) put(*bench);
    return bench != nullptr;
  });
  if (!found) return fail(invalid_session());
  bump_revision(slot);
  auto scanned = scan_after_import(slot, number);
  if (!scanned) return fail(scanned.error());
  // Keeping writes the whole session file: once is enough when the scan's
  // persisting already kept the document as it stands.
  if (!*scanned) {
    // Reached when there was nothing to scan or the persisting failed; a failure here becomes the
    // import's own error.
    if (auto kept = keep_an_import(slot, number); !kept) return fail(kept.error());
  }
  return document_view(slot, number);
}

}  // namespace

Result<DocumentView> import_document(StoreSlot& slot, std::uint32_t number, std::string name,
                                     std::span<const std::byte> bytes, DocumentKind kind) {
  auto doc = read_document(bytes, kind, false);
  if (!doc) return fail(doc.error());
  const std::uint32_t size = saturated_count(bytes.size());
  return finish_import(slot, number, [&](Bench& bench) {
    // Read before the next line moves doc away.
    bench.readable_percent = doc->readable_percent;
    take_text(bench, std::move(*doc));
    bench.name = std::move(name);
    bench.kind = kind;
    bench.file_size = size;
  });
}

Result<DocumentView> import_text(StoreSlot& slot, std::uint32_t number, std::string_view text) {
  ReadDocument doc;
  // A blank text skips both the reader and the display form check, so neither can refuse it, and
  // it still replaces the old text.
  if (is_blank(text)) {
    doc.text = std::string(text);
  } else {
    ReadBudget budget(system_clock(), text.size());
    auto read = read_plain_text(std::as_bytes(std::span(text.data(), text.size())), budget);
    if (!read) return fail(read.error());
    if (auto in_order = refuse_display_forms(read->text); !in_order) return fail(in_order.error());
    doc = std::move(*read);
  }
  return finish_import(slot, number, [&](Bench& bench) {
    take_text(bench, std::move(doc));
    // With no name, a document not yet kept in the conversation is kept as a chat.
    bench.name.clear();
    bench.kind = DocumentKind::Txt;
  });
}

Result<bool> scan_after_import(StoreSlot& slot, std::uint32_t number) {
  // Comes before the scan, so the session's naming has been seen to when scan_step runs.
  ensure_session_naming(slot, number);
  auto scanned = scan_step(slot, number);
  if (!scanned) {
    // False sends finish_import on to keep_an_import, so a document with nothing to scan still
    // gets its keeping.
    if (scanned.error().is<api_error::NothingToSend>()) return false;
    return fail(scanned.error());
  }
  const bool persisted = persist_bench_locked(slot, number);
  bump_revision(slot);
  return persisted;
}

}  // namespace quillet
