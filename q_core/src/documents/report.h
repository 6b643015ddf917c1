// The short plain-text report about one document, open or refused on import.
// It names no file (only its extension) and no value (only counts by kind).
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quillet {

// Counts by a kind's printed name ("Person", "TaxId", ...).
using KindCounts = std::map<std::string, std::uint32_t, std::less<>>;

// What the document operations tell about an open document.
struct DocumentFacts {
  std::string name;
  std::uint32_t size = 0;
  DocumentKind kind = DocumentKind::Txt;
  std::uint32_t pages = 1;
  std::uint32_t readable_percent = 100;
  std::uint64_t words = 0;
  std::uint64_t characters = 0;
  std::uint64_t tokens = 0;  // places of the text replaced by a token
  KindCounts protected_findings;
  KindCounts waiting_findings;
};

struct ImportedSubject {
  std::uint32_t session = 0;
};
struct RefusedSubject {
  std::string name;
  std::uint32_t bytes = 0;
  Refusal refusal;
};
using ReportSubject = std::variant<ImportedSubject, RefusedSubject>;

// Gives the facts of the open document with that number, none when there is none.
using DocumentFactsLookup = std::function<std::optional<DocumentFacts>(std::uint32_t)>;

// invalidSession when an imported subject's document is not open.
Result<std::string> import_report(const ReportSubject& subject, const DocumentFactsLookup& facts_of);

// ".pdf" for "C:\\x\\Vertrag.PDF"; "(no extension)" when there is none that
// fits in 8 bytes.
std::string file_extension_label(std::string_view name);

// "(Person ×2, Email ×1)": highest count first, equal counts by name; empty
// for no counts.
std::string kind_counts_text(const KindCounts& counts);

// "TooManyParts { parts: 600, limit: 512 }", "EncryptedPdf".
std::string printed_refusal(const Refusal& refusal);

std::string_view document_kind_printed_name(DocumentKind kind);

}  // namespace quillet
