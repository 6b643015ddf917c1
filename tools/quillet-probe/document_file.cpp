/*
 * Turns a path into a read document: the ending of the name picks the kind, the file is loaded
 * whole, and the reader gets both. A failure is explained on stderr and put in the status
 * argument, 66 when the file cannot be opened and 1 when the reader fails. On success status is
 * left untouched, so the caller sets it beforehand.
 */
#include "commands.h"

#include "platform/clock.h"
#include "types/api_error.h"
#include "types/kinds.h"

#include <cstdio>

namespace quillet::probe {
namespace {

// Only the name is folded to lower case, so the suffix must be given in lower case: "A.PDF"
// matches ".pdf" but would not match ".PDF".
bool ends_with_ignoring_case(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::string_view tail = name.substr(name.size() - suffix.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char a = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (a != suffix[i]) return false;
  }
  return true;
}

void print_failure(const ApiError& error) {
  const auto* refused = error.get_if<api_error::DocumentRefused>();
  if (refused == nullptr) {
    std::fprintf(stderr, "%s\n", error.describe().c_str());
    return;
  }
  const std::string_view name = refusal_name(refused->reason);
  // A string_view need not end in a zero byte, so its length goes along as the int that %.*s
  // expects.
  std::fprintf(stderr, "refused (%.*s): %s\n", static_cast<int>(name.size()), name.data(),
               refused->detail.c_str());
}

}  // namespace

DocumentKind kind_of(std::string_view path) {
  if (ends_with_ignoring_case(path, ".docx")) return DocumentKind::Docx;
  if (ends_with_ignoring_case(path, ".pdf")) return DocumentKind::Pdf;
  return DocumentKind::Txt;
}

std::optional<ReadDocument> read_document_file(const std::string& path, int& status, bool allow_display_forms) {
  const auto file = read_file(path);
  if (!file) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    status = 66;
    return std::nullopt;
  }
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(file->data()), file->size());
  auto doc = read_document(bytes, kind_of(path), allow_display_forms);
  if (!doc) {
    print_failure(doc.error());
    status = 1;
    return std::nullopt;
  }
  return std::move(*doc);
}

}  // namespace quillet::probe
