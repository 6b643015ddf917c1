/*
 * Builds the report as lines of a padded label and a value. import_report writes the heading and
 * build, then branches on the subject: an open document's facts are fetched through the lookup and
 * printed by add_imported_lines, while a refused one carries its own data to add_refused_lines.
 * Both pass the name through file_extension_label, so the rest of the file name stays out of the
 * text.
 */
#include "documents/report.h"

#include "types/refusal_fields.h"
#include "documents/core_version.h"
#include "text/utf8.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quillet {
namespace {

constexpr std::size_t kLabelWidth = 12;
constexpr std::size_t kTotalWidth = 5;
constexpr std::size_t kMaxExtensionBytes = 8;

// Pads by bytes and does not shorten: a text already at the width comes back unchanged.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

void add_line(std::string& out, std::string_view label, std::string_view value) {
  out += padded(std::string(label), kLabelWidth);
  out += value;
  out += '\n';
}

// Rounds down: 1,536 bytes print as "1 KiB" and 1,023 as "0 KiB".
std::string kib(std::uint32_t bytes) { return std::to_string(bytes / 1024) + " KiB"; }

std::string counts_line(const KindCounts& counts) {
  // Wider than the 32-bit counts it adds up, so large counts do not wrap the total.
  std::uint64_t total = 0;
  for (const auto& [name, count] : counts) total += count;
  return padded(std::to_string(total), kTotalWidth) + kind_counts_text(counts);
}

void add_imported_lines(std::string& out, const DocumentFacts& facts) {
  add_line(out, "file", file_extension_label(facts.name));
  add_line(out, "size", kib(facts.size));
  add_line(out, "kind", document_kind_printed_name(facts.kind));
  add_line(out, "pages", std::to_string(facts.pages));
  add_line(out, "words", std::to_string(facts.words));
  add_line(out, "characters", std::to_string(facts.characters));
  add_line(out, "readable", std::to_string(facts.readable_percent) + "%");
  add_line(out, "protected", counts_line(facts.protected_findings));
  add_line(out, "waiting", counts_line(facts.waiting_findings));
  add_line(out, "tokens", std::to_string(facts.tokens));
}

void add_refused_lines(std::string& out, const RefusedSubject& refused) {
  add_line(out, "file", file_extension_label(refused.name));
  add_line(out, "size", kib(refused.bytes));
  add_line(out, "refused", printed_refusal(refused.refusal));
}

}  // namespace

Result<std::string> import_report(const ReportSubject& subject, const DocumentFactsLookup& facts_of) {
  std::string out = "Quillet \u2014 document report\n";
  add_line(out, "build", core_version());
  if (const auto* imported = std::get_if<ImportedSubject>(&subject)) {
    const std::optional<DocumentFacts> facts = facts_of(imported->session);
    // An unknown session fails the whole report, and the lines built so far are dropped. The
    // lookup is not called for a refused subject, which has no open document behind it.
    if (!facts) return fail(api_error::InvalidSession{});
    add_imported_lines(out, *facts);
  } else {
    add_refused_lines(out, std::get<RefusedSubject>(subject));
  }
  return out;
}

std::string file_extension_label(std::string_view name) {
  constexpr std::string_view kNone = "(no extension)";
  // Both separators are cut on every platform, and before the dot is sought, so a dot in a folder
  // name is not taken for an extension.
  const std::size_t slash = name.find_last_of("/\\");
  const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  // A dot in first place marks a hidden file: ".profile" has no extension, while "a.tar.gz" gives
  // ".gz".
  if (dot == std::string_view::npos || dot == 0) return std::string(kNone);
  const std::string_view extension = base.substr(dot + 1);
  // The length is measured in bytes and before lowercasing. A name ending in a dot leaves an empty
  // extension and gets the same label as one without a dot.
  if (extension.empty() || extension.size() > kMaxExtensionBytes) return std::string(kNone);
  std::string label = ".";
  label += to_lower_full(extension);
  return label;
}

std::string kind_counts_text(const KindCounts& counts) {
  if (counts.empty()) return {};
  // The views point into the map's keys, so they hold only as long as counts does. Counts of Email
  // 2, Person 2 and TaxId 5 print as "(TaxId ×5, Email ×2, Person ×2)".
  std::vector<std::pair<std::string_view, std::uint32_t>> sorted(counts.begin(), counts.end());
  // The map already walks names in byte order; a stable sort by count keeps it.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string out = "(";
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i > 0) out += ", ";
    out.append(sorted[i].first).append(" \u00D7").append(std::to_string(sorted[i].second));
  }
  out += ")";
  return out;
}

std::string printed_refusal(const Refusal& refusal) {
  std::string out(refusal_name(refusal));
  // The arithmetic holds for a lowercase ASCII first letter, so refusal names must begin with one:
  // 't' becomes 'T'.
  if (!out.empty()) out[0] = static_cast<char>(out[0] - 'a' + 'A');  // upper camel case
  const auto fields = refusal_fields(refusal);
  if (fields.empty()) return out;
  out += " { ";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ", ";
    out.append(fields[i].name).append(": ").append(std::to_string(fields[i].value));
  }
  out += " }";
  return out;
}

std::string_view document_kind_printed_name(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::Txt: return "Txt";
    case DocumentKind::Docx: return "Docx";
    case DocumentKind::Pdf: return "Pdf";
  }
  // Reached only by a value outside the three cases above.
  return "Txt";
}

}  // namespace quillet
