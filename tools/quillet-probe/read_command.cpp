#include "commands.h"

#include "api/api_error.h"
#include "api/kinds.h"
#include "documents/read_document.h"
#include "platform/clock.h"

#include <cstdio>

namespace quillet::probe {
namespace {

bool ends_with_ignoring_case(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::string_view tail = name.substr(name.size() - suffix.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char a = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (a != suffix[i]) return false;
  }
  return true;
}

DocumentKind kind_of(std::string_view path) {
  if (ends_with_ignoring_case(path, ".docx")) return DocumentKind::Docx;
  if (ends_with_ignoring_case(path, ".pdf")) return DocumentKind::Pdf;
  return DocumentKind::Txt;
}

}  // namespace

int read_command(const Arguments& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: quillet-probe read FILE\n");
    return 64;
  }
  const auto file = read_file(args[0]);
  if (!file) {
    std::fprintf(stderr, "cannot open %s\n", args[0].c_str());
    return 66;
  }
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(file->data()), file->size());

  const auto doc = read_document(bytes, kind_of(args[0]), false);
  if (!doc) {
    const auto* refused = doc.error().get_if<api_error::DocumentRefused>();
    if (refused == nullptr) {
      std::fprintf(stderr, "%s\n", doc.error().describe().c_str());
    } else {
      const std::string_view name = refusal_name(refused->reason);
      std::fprintf(stderr, "refused (%.*s): %s\n", static_cast<int>(name.size()), name.data(),
                   refused->detail.c_str());
    }
    return 1;
  }
  std::fwrite(doc->text.data(), 1, doc->text.size(), stdout);
  std::fprintf(stdout, "\n");
  std::fprintf(stderr, "%u pages, %zu runs, %u%% readable\n", doc->pages, doc->runs.size(), doc->readable_percent);
  return 0;
}

}  // namespace quillet::probe
