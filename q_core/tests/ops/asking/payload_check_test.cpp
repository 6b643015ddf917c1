#include "ops/asking/payload_check.h"
#include "ops/asking/payload_text.h"

#include "support/bench_builder.h"
#include "text/normalize.h"
#include "text/offsets.h"
#include "tokens/token_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace quillet {
namespace {

using testing::bench_with_text;
using testing::protect_request;
using testing::protect_text;

std::string refusal_of(const Result<Payload>& payload) {
  if (payload) return "(passed)";
  const auto* refused = payload.error().get_if<api_error::PayloadRefused>();
  return refused ? refused->reason : payload.error().describe();
}

Result<Payload> sending(const Bench& bench, std::string text, PayloadOrigin origin = PayloadOrigin::NextPayload) {
  return make_payload(bench, 1, std::nullopt, std::move(text), {}, KeptRef{}, origin);
}

TEST(CountOutside, CountsNonOverlappingMatchesOutsideTheSpans) {
  struct Case {
    const char* name;
    std::string text;
    std::string search;
    std::vector<ByteSpan> spans;
    std::size_t count;
  };
  const Case cases[] = {
      {"empty search", "abc", "", {}, 0},
      {"matches do not overlap", "aaaa", "aa", {}, 2},
      {"inside longer words too", "Annabelle and Anna", "Anna", {}, 2},
      {"a match touching a span is counted", "Anna Anna", "Anna", {{4, 5}}, 2},
      {"a match overlapping a span is not", "Anna Anna", "Anna", {{3, 5}}, 1},
      {"spans in any order", "x Anna x Anna x Anna", "Anna", {{16, 20}, {2, 3}}, 1},
      {"an empty span inside a match overlaps it", "Anna Anna", "Anna", {{2, 2}}, 1},
      {"an empty span at a match's edge does not", "Anna Anna", "Anna", {{4, 4}, {5, 5}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(count_outside(c.text, c.search, c.spans), c.count);
  }
}

TEST(CheckPayload, AllowsAProtectedSpellingOnlyAsOftenAsTheDocumentLeavesItOpen) {
  auto bench = bench_with_text("Anna wrote to Anna.");
  const std::string anna = protect_text(bench, "Anna", Kind::Person, 5);  // the second one only
  struct Case {
    const char* name;
    std::string text;
    std::string outcome;
  };
  const Case cases[] = {
      {"protected place replaced", "Anna wrote to " + anna + ".", "(passed)"},
      {"both in clear", "Anna wrote to Anna.", "a protected value still stands 2 time(s) where at most 1 was expected"},
      {"inside a longer word still counts", "Annas and Anna", "a protected value still stands 2 time(s) where at most 1 was expected"},
      {"other case is another spelling", "ANNA, anna and Anna", "(passed)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal_of(sending(bench, c.text)), c.outcome);
  }
}

TEST(CheckPayload, ComparesComposedAndDecomposedSpellingsAlike) {
  const std::string composed = "Zo\xC3\xAB", decomposed = "Zoe\xCC\x88";
  struct Case {
    const char* name;
    std::string protected_value;  // the document's text too
    std::string sent;
  };
  const Case cases[] = {
      {"a composed value sent decomposed", composed, decomposed},
      {"a decomposed value sent composed", decomposed, composed},
      {"a decomposed value sent as it is", decomposed, decomposed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bench = bench_with_text(c.protected_value);
    protect_text(bench, c.protected_value);
    EXPECT_EQ(refusal_of(sending(bench, c.sent)),
              "a protected value still stands 1 time(s) where at most 0 was expected");
  }
}

TEST(CheckPayload, DoesNotCountASpellingInsideATokenText) {
  // "PERSON" is protected as a value, and the token of "Anna" spells it.
  auto bench = bench_with_text("Anna is PERSON");
  const std::string anna = protect_text(bench, "Anna", Kind::Person);
  protect_text(bench, "PERSON", Kind::Custom);
  ASSERT_NE(anna.find("_PERSON_"), std::string::npos);
  auto payload = payload_text(bench, 1, std::nullopt);
  EXPECT_TRUE(payload.has_value()) << payload.error().describe();
}

// The request's protections count in the request: a value protected only
// there may not leave in clear. (Counting only the text's protections would
// allow it once.)
TEST(CheckPayload, CountsTheRequestsProtections) {
  auto bench = bench_with_text("Hello", "Is Anna the buyer?");
  const std::string anna = protect_request(bench, "Anna");
  EXPECT_EQ(refusal_of(sending(bench, "Hello\n\n--- Request ---\nIs " + anna + " the buyer?\n")), "(passed)");
  EXPECT_EQ(refusal_of(sending(bench, "Hello\n\n--- Request ---\nIs Anna the buyer?\n")),
            "a protected value still stands 1 time(s) where at most 0 was expected");
}

// The question alone leaves the machine like any other payload, so it is
// checked like any other.
TEST(CheckPayload, ChecksTheQuestionAlone) {
  auto bench = bench_with_text("", "What does Anna owe?");
  const std::string anna = protect_request(bench, "Anna");
  EXPECT_EQ(refusal_of(sending(bench, "What does " + anna + " owe?", PayloadOrigin::QuestionAlone)), "(passed)");
  EXPECT_EQ(refusal_of(sending(bench, "What does Anna owe?", PayloadOrigin::QuestionAlone)),
            "a protected value still stands 1 time(s) where at most 0 was expected");
}

// A spelling inside another value's protected place is not open in the
// document, so it may not stand in the payload there either.
TEST(CheckPayload, ASpellingInsideAnotherProtectedValueIsNotOpen) {
  auto bench = bench_with_text("Anna Berg met Anna.");
  const std::string full = protect_text(bench, "Anna Berg");
  const std::string anna = protect_text(bench, "Anna", Kind::Person, 10);
  EXPECT_EQ(refusal_of(sending(bench, full + " met " + anna + ".")), "(passed)");
  EXPECT_EQ(refusal_of(sending(bench, full + " met Anna.")),
            "a protected value still stands 1 time(s) where at most 0 was expected");
}

// A place that begins or ends inside a character's combining sequence hides
// part of it, so the composed character there is not open in the document: it
// may not stand in the payload on the strength of that place.
TEST(CheckPayload, APlaceThatSplitsACombiningSequenceHidesTheWholeSequence) {
  struct Case {
    const char* name;
    std::size_t start, end;  // the protected bytes of "Zoe\u0308"
  };
  const Case cases[] = {
      {"place ends between base and mark", 0, 3},
      {"place starts between base and mark", 3, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bench = bench_with_text("Zoe\xCC\x88", "\xC3\xAB?");
    protect_text(bench, c.start, c.end);
    protect_request(bench, "\xC3\xAB");
    EXPECT_TRUE(payload_text(bench, 1, std::nullopt).has_value());
    EXPECT_EQ(refusal_of(sending(bench, "\xC3\xAB")),
              "a protected value still stands 1 time(s) where at most 0 was expected");
  }
}

std::string with_places_replaced(std::string text, std::vector<Protection> places) {
  std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.start > b.start; });
  for (const auto& p : places) text.replace(p.start, p.end - p.start, p.token);
  return text;
}

// Randomised documents: whatever payload passes the check holds no protected
// spelling in clear more often than the document and its request hold it
// outside their protected places.
TEST(CheckPayload, NoPassingPayloadHoldsAProtectedSpellingMoreOftenThanTheDocumentLeavesIt) {
  const std::vector<std::string> words = {"Anna", "Anna Berg", "Berg", "Zo\xC3\xAB", "Zoe\xCC\x88",
                                          "und", "\f", "Annaberg", "BERG", "\xF0\x9F\x98\x80"};
  std::mt19937 rng(20261214);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  auto random_text = [&](std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += words[pick(words.size())] + (pick(3) == 0 ? "\n" : " ");
    return out;
  };
  // Protects some occurrences of names, in text order so places never overlap.
  auto protect_some = [&](Bench& bench, bool in_request) {
    const std::string& text = in_request ? bench.request : bench.text;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t best = std::string::npos;
      std::string_view value;
      for (std::string_view v : {"Anna Berg", "Anna", "Berg", "Zo\xC3\xAB"}) {
        const std::size_t found = text.find(v, at);
        if (found < best) best = found, value = v;
      }
      if (best == std::string::npos) break;
      if (pick(2) == 0) {
        if (in_request) {
          testing::protect_request(bench, value);  // finds the first place: only well-defined once
          return;
        }
        protect_text(bench, value, Kind::Person, best);
      }
      at = best + value.size();
    }
  };
  int checked = 0, refused = 0;
  for (int round = 0; round < 300; ++round) {
    auto bench = bench_with_text(random_text(1 + pick(12)), pick(2) ? random_text(pick(5)) : "");
    protect_some(bench, false);
    protect_some(bench, true);
    auto built = payload_text(bench, 1, std::nullopt);
    ASSERT_TRUE(built.has_value()) << built.error().describe();
    for (const PageEdge& edge : built->page_edges) {
      const auto at = unit_to_byte_offset(built->text, edge.offset);
      ASSERT_TRUE(at.has_value());
      EXPECT_EQ(built->text[*at], '\n');
    }

    // What the document leaves open: its text and request with every
    // protected place replaced by its token.
    const std::string open_text =
        nfc_text(with_places_replaced(bench.text, bench.protections) + "\n" +
                 with_places_replaced(bench.request, bench.request_protections));
    const auto open_tokens = find_tokens(open_text);

    // Candidates: the payload with some tokens put back into clear text, and
    // some clear words added.
    for (int variant = 0; variant < 4; ++variant) {
      std::string text = built->text;
      for (const auto& [token, entry] : bench.tokens) {
        for (auto p = text.find(token); p != std::string::npos; p = text.find(token, p + 1)) {
          if (pick(3) == 0) text.replace(p, token.size(), entry.value);
        }
      }
      if (pick(2) == 0) text += " " + words[pick(words.size())];
      auto candidate = make_payload(bench, 2, std::nullopt, text, built->tokens, KeptRef{}, PayloadOrigin::NextPayload);
      ++checked;
      if (!candidate) {
        ++refused;
        continue;
      }
      const std::string sent = nfc_text(candidate->text);
      const auto sent_tokens = find_tokens(sent);
      for (const auto& spelling : protected_spellings(bench.tokens)) {
        const std::string s = nfc_text(spelling);
        SCOPED_TRACE(text + " | " + s);
        EXPECT_LE(count_outside(sent, s, sent_tokens), count_outside(open_text, s, open_tokens));
      }
    }
  }
  // The property means something only when both outcomes occur.
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, checked);
}

// The memo gives a snapshot's repeated payload its outcome without a fresh
// pass; a change of anything the check reads must send it back to the check,
// whether or not the document's revision moves.
TEST(PayloadCheckMemo, AChangeOfAnythingTheCheckReadsChecksAfresh) {
  struct Case {
    const char* name;
    std::function<void(Bench&, Payload&, const std::string& hier)> change;
  };
  const Case cases[] = {
      {"the payload's text", [](Bench&, Payload& p, const std::string&) { p.text += " Zoe"; }},
      {"the document's text", [](Bench& b, Payload&, const std::string&) { b.text = "Anna and Ida met."; }},
      {"a protected place of the text", [](Bench& b, Payload&, const std::string&) { protect_text(b, "Zoe"); }},
      {"the request", [](Bench& b, Payload&, const std::string&) { b.request = "Is Ida here?"; }},
      {"a protected place of the request", [](Bench& b, Payload&, const std::string&) { protect_request(b, "Zoe"); }},
      {"a further spelling of a token, the table keeping its size",
       [](Bench& b, Payload&, const std::string& hier) { add_token_alias(b.tokens, hier, "here"); }},
      {"an entry replaced under its token",
       [](Bench& b, Payload&, const std::string& hier) { insert_token(b.tokens, hier, TokenEntry{.value = "here"}); }},
      {"a token the table gains",
       [](Bench& b, Payload&, const std::string&) { insert_token(b.tokens, "__Q_extra__", TokenEntry{.value = "here"}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // "Zoe" stands open twice in the document and twice in the payload;
    // "here" is protected in the request under a token whose value is
    // "hier", so it is no protected spelling yet.
    auto bench = bench_with_text("Anna and Zoe met.", "Is Zoe here?");
    const std::string anna = protect_text(bench, "Anna");
    insert_token(bench.tokens, "__Q_zoe__", TokenEntry{.value = "Zoe"});
    const std::string hier = protect_request(bench, "here");
    bench.tokens.at(hier).value = "hier";
    Payload payload;
    payload.text = anna + " and Zoe met.\n\n--- Request ---\nIs Zoe here?\n";
    const std::uint32_t revision = bench.revision;

    PayloadCheckMemo memo;
    ASSERT_TRUE(check_payload(payload, bench, memo).has_value());
    ASSERT_TRUE(check_payload(payload, bench, memo).has_value());
    c.change(bench, payload, hier);
    bench.revision = revision;
    const auto afresh = check_payload(payload, bench);
    ASSERT_FALSE(afresh.has_value());
    EXPECT_EQ(check_payload(payload, bench, memo), afresh);
    EXPECT_EQ(check_payload(payload, bench, memo), afresh);
  }
}

}  // namespace
}  // namespace quillet
