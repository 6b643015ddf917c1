// An open document of a test store that holds a text and a request as given,
// unscanned: no findings, no protections, a random token naming.
#pragma once

#include "ops/document/open_documents.h"
#include "support/test_store.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace quillet::testing {

inline std::uint32_t open_text(TestStore& t, std::string text, std::string request = {},
                               std::optional<std::string> profile = std::nullopt) {
  const std::uint32_t n = open_session(t.slot, std::move(profile), "en");
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    b.text = std::move(text);
    b.request = std::move(request);
  });
  return n;
}

// Findings that wait for the user's word, as a scan leaves names it is not
// sure of, over each [start, end) of the document's text, numbered on.
inline void add_waiting_names(Bench& b, std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> spans) {
  for (const auto& [start, end] : spans) {
    BenchFinding f;
    f.rule = "name-shape";
    f.explanation = "looks like a name";
    f.start = start;
    f.end = end;
    f.number = take_number(b.next_finding);
    b.findings.push_back(f);
  }
}

// A copy of the open document as it stands now.
inline Bench bench_of(TestStore& t, std::uint32_t n) {
  return t.slot.run([&](Store& s) { return s.open_documents.at(n); });
}

}  // namespace quillet::testing
