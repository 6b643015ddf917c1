/*
 * Gathers the figures of a document's report from its bench: some are copied, words and characters
 * are counted in one pass over the text, and findings are tallied by kind. The overload taking a
 * session number finds the bench inside a store step and returns the facts by value, so nothing
 * refers to the bench once the step is over.
 */
#include "ops/document/document_report_lines.h"

#include "platform/checked_math.h"
#include "text/utf8.h"

namespace quillet {
namespace {

struct TextCounts {
  std::uint64_t words = 0;       // maximal runs of characters that are not white space
  std::uint64_t characters = 0;  // Unicode scalar values
};

TextCounts count_text(std::string_view text) {
  TextCounts counts;
  bool in_word = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = decode_at(text, i);
    ++counts.characters;
    const bool space = is_white_space(c.cp);
    // A word counts at its first character: "ab  c" gives 2 words and 5 characters, and the double
    // space adds no word.
    if (!space && !in_word) ++counts.words;
    in_word = !space;
    i += c.length;
  }
  return counts;
}

}  // namespace

DocumentFacts document_report_lines(const Bench& bench) {
  DocumentFacts facts;
  facts.name = bench.name;
  facts.size = bench.file_size;
  facts.kind = bench.kind;
  facts.pages = bench.pages;
  facts.readable_percent = bench.readable_percent;
  const TextCounts counts = count_text(bench.text);
  facts.words = counts.words;
  facts.characters = counts.characters;
  facts.tokens = bench.protections.size();
  for (const BenchFinding& finding : bench.findings) {
    KindCounts& counts_of_state =
        finding.state == MarkState::Protected ? facts.protected_findings : facts.waiting_findings;
    // A kind starts at 0 with its first finding, so one without findings has no entry.
    std::uint32_t& count = counts_of_state[std::string(kind_debug_name(finding.kind))];
    count = saturating_add(count, std::uint32_t{1});
  }
  return facts;
}

std::optional<DocumentFacts> document_report_lines(StoreSlot& slot, std::uint32_t session) {
  return slot.run([session](Store& store) -> std::optional<DocumentFacts> {
    const auto it = store.open_documents.find(session);
    if (it == store.open_documents.end()) return std::nullopt;
    return document_report_lines(it->second);
  });
}

}  // namespace quillet
