// The index of the open document's token table must follow every operation
// that changes the table or the protections; after each step of a long random
// walk over them it must equal one built afresh from the table.
#include "ops/document/answer_finding.h"
#include "ops/document/protect_selection.h"
#include "ops/document/scanning.h"
#include "ops/document/switch_reading.h"
#include "ops/document/taking_back.h"
#include "ops/document/token_alias.h"
#include "ops/document/unprotect.h"
#include "support/open_text.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace quillet {
namespace {

using testing::bench_of;
using testing::open_text;
using testing::TestStore;

// Names, some in two normal forms, and numbers the scanner protects on its own.
constexpr std::string_view kText =
    "Dear Mr John Smith, Zo\xC3\xAB Berg and Zoe\xCC\x88 Berg wrote to john.smith@example.com.\n"
    "Call John Smith on +44 20 7946 0958 or Anna Berg at anna.berg@example.org.\n"
    "Mrs Anna Berg met Mr Peter Brown in Leeds; Peter Brown paid John Smith.\n"
    "Zo\xC3\xAB Berg, Anna Berg and Peter Brown signed on 4 May 2024 in York.\n";

// UTF-16 units before a byte offset of the text.
std::uint32_t units_before(std::string_view text, std::size_t byte) {
  std::uint32_t units = 0;
  for (std::size_t i = 0; i < byte; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

Span span_of(std::string_view text, std::size_t start, std::size_t end) {
  return {units_before(text, start), units_before(text, end)};
}

// Each word of the text, as byte offsets.
std::vector<std::pair<std::size_t, std::size_t>> words_of(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ' && text[i] != '\n') continue;
    if (i > start) words.emplace_back(start, i);
    start = i + 1;
  }
  return words;
}

enum Op { Protect, Answer, Unprotect, UnprotectEvery, Undo, Switch, Rescan, Alias, kOps };

TEST(TokenIndexOps, EqualsARebuildAfterEveryOperation) {
  TestStore t;
  const auto n = open_text(t, std::string(kText));
  ASSERT_TRUE(scan(t.slot, n).has_value());
  const auto words = words_of(kText);
  std::mt19937 rng(86);
  std::array<int, kOps> done{};
  for (int step = 0; step < 400; ++step) {
    const Bench b = bench_of(t, n);
    const auto pick = [&](std::size_t size) { return static_cast<std::size_t>(rng() % size); };
    const auto op = static_cast<Op>(rng() % kOps);
    bool changed = false;
    switch (op) {
      case Protect: {
        // One word or two, in any kind, as a user selects them.
        const std::size_t w = pick(words.size() - 1);
        const std::size_t end = words[w + rng() % 2].second;
        changed = protect(t.slot, n, span_of(kText, words[w].first, end), Scope::Conversation,
                          rng() % 2 ? Kind::Person : Kind::Custom)
                      .has_value();
        break;
      }
      case Answer: {
        std::vector<std::uint32_t> waiting;
        for (const auto& f : b.findings)
          if (is_waiting(f)) waiting.push_back(f.number);
        if (waiting.empty()) break;
        const auto answer = rng() % 4 ? FindingAnswer::Protect : FindingAnswer::NotSensitive;
        const auto report = answer_finding(t.slot, n, waiting[pick(waiting.size())], answer);
        changed = report.has_value();
        // The answer counts what it changed; the report must be the one counted afresh.
        if (report)
          t.slot.run([&](Store& s) { EXPECT_EQ(*report, scan_report(s.open_documents.at(n), report->vault_state)); });
        break;
      }
      case Unprotect:
      case UnprotectEvery: {
        if (b.protections.empty()) break;
        const Protection& p = b.protections[pick(b.protections.size())];
        const Span at = span_of(kText, p.start, p.end);
        changed = (op == Unprotect ? unprotect(t.slot, n, at) : unprotect_every_place(t.slot, n, at)).has_value();
        break;
      }
      case Undo: changed = undo_last_protection(t.slot, n).has_value(); break;
      case Switch: changed = switch_pack(t.slot, n, rng() % 2 ? "de" : "en").has_value(); break;
      case Rescan: changed = scan(t.slot, n).has_value(); break;
      case Alias: {
        if (b.tokens.empty()) break;
        const auto token = std::next(b.tokens.begin(), static_cast<std::ptrdiff_t>(pick(b.tokens.size())))->first;
        const auto& [start, end] = words[pick(words.size())];
        changed = add_alias(t.slot, n, token, std::string(kText.substr(start, end - start))).has_value();
        break;
      }
      case kOps: break;
    }
    if (changed) ++done[op];
    SCOPED_TRACE("step " + std::to_string(step) + ", operation " + std::to_string(op));
    // The document as the store holds it: a copy would build its index anew.
    t.slot.run([&](Store& s) {
      const Bench& live = s.open_documents.at(n);
      ASSERT_EQ(live.tokens, IndexedTokens(live.tokens.table()));
      for (const auto& spelling : protected_spellings(live.tokens.table()))
        ASSERT_EQ(live.tokens.token_for_value(spelling), token_for_value(live.tokens.table(), spelling));
      for (const auto& p : live.protections) ASSERT_TRUE(live.tokens.contains(p.token));
    });
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The walk went through every operation, not only through refusals.
  for (int op = 0; op < kOps; ++op) EXPECT_GT(done[op], 0) << "operation " << op;
}

}  // namespace
}  // namespace quillet
