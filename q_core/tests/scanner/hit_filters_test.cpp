/*
 * Exercises the passes that trim or drop scan hits before they are shown: splitting person hits by
 * word, dropping hits on label words, on taught exceptions and on existing tokens. Each pass edits
 * a hit vector in place, and the tests then compare the spans left, in order, with a table.
 * Offsets are byte positions with the end exclusive, so a reader must count UTF-8 bytes, not
 * characters.
 */
#include "scanner/hit_filters.h"

#include "scan_test_support.h"
#include "scanner/label_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

// Shortens the tables: a case names just span and kind, with the language pack as the default
// source. Rule, state and explanation are the same for each hit, so a difference in outcome comes
// from the other arguments.
ScanHit hit(std::uint64_t start, std::uint64_t end, Kind kind, Source source = Source::LanguagePack) {
  return detector_hit("de:x", "why", start, end, MarkState::Protected, source, kind);
}

using testing::HitSpan;
using testing::spans_of;

TEST(SplitPersonHits, OneHitPerWord) {
  struct Case {
    const char* name;
    ScanHit hit;
    std::vector<HitSpan> spans;
  };
  // Just a person hit that did not come from the vault is parted. "Anna Berg" covers bytes 0 to 9
  // and becomes 0-4 and 5-9, leaving out the space at byte 4. A vault hit keeps its full span,
  // since it stands for the entry as a whole.
  const Case cases[] = {
      {"person over two words", hit(0, 9, Kind::Person), {{0, 4}, {5, 9}}},
      {"vault person stays whole", hit(0, 9, Kind::Person, Source::Vault), {{0, 9}}},
      {"company stays whole", hit(0, 9, Kind::Company), {{0, 9}}},
      {"one word stays", hit(0, 4, Kind::Person), {{0, 4}}},
      {"inside a character stays", hit(11, 14, Kind::Person), {{11, 14}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The phone hits on both sides show that neighbours of another kind come through untouched and
    // that the pieces take the place of the split hit.
    std::vector<ScanHit> hits = {hit(0, 1, Kind::Phone), c.hit, hit(5, 9, Kind::Phone)};
    split_person_hits("Anna Berg, J\u00fcrgen", hits);
    std::vector<HitSpan> want = {{0, 1}};
    want.insert(want.end(), c.spans.begin(), c.spans.end());
    want.push_back({5, 9});
    EXPECT_EQ(spans_of(hits), want);
    // Skips the first and last hit, the two phone frames, and checks that each piece inherits the
    // explanation of the hit it came from.
    for (std::size_t i = 1; i + 1 < hits.size(); ++i) EXPECT_EQ(hits[i].explanation, "why");
  }
}

// In a delimited text a person hit over two cells ("Anna;Berg", a first-name
// and a last-name column) parts at the separator too.
TEST(SplitPersonHits, AtTheSeparatorOfADelimitedText) {
  const std::string text = "Anna;Berg,x";
  struct Case {
    const char* name;
    FieldSeparator separator;
    std::vector<HitSpan> spans;
  };
  // Only the separator passed in parts the hit. The text does hold a comma, but at byte 9, outside
  // the span 0-9, so the comma case leaves the hit whole.
  const Case cases[] = {
      {"semicolon", FieldSeparator::Semicolon, {{0, 4}, {5, 9}}},
      {"another separator", FieldSeparator::Comma, {{0, 9}}},
      {"none", FieldSeparator::None, {{0, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ScanHit> hits = {hit(0, 9, Kind::Person)};
    split_person_hits(text, hits, c.separator);
    EXPECT_EQ(spans_of(hits), c.spans);
  }
}

TEST(DropLabelWords, GeneralRuleAndPackHitsOnLabelsGo) {
  // "Telefon:" covers bytes 0 to 8, "IBAN" 9 to 13 and "Berg" 14 to 18; the spans in the table
  // refer to these.
  const std::string text = "Telefon: IBAN Berg";
  const std::vector<std::string> de = {"de"};
  const auto german = label_keywords_for(de);
  const auto universal = label_keywords_for({});
  struct Case {
    const char* name;
    ScanHit hit;
    std::span<const LabelKeyword> keywords;
    bool kept;
  };
  // A hit goes when its text is a label and its source is a general rule or a language pack. Vault
  // hits and those taught by hand outrank the label list and stay. The span 1-20 runs past the 18
  // bytes of text, so it cannot be looked up and is kept.
  const Case cases[] = {
      {"pack hit on a German label, colon trimmed", hit(0, 8, Kind::Phone), german, false},
      {"general rule hit on a label", hit(0, 8, Kind::Phone, Source::GeneralRule), german, false},
      {"vault hit on a label", hit(0, 8, Kind::Phone, Source::Vault), german, true},
      {"hit taught by hand on a label", hit(0, 8, Kind::Phone, Source::ByHand), german, true},
      {"German label without German", hit(0, 8, Kind::Phone), universal, true},
      {"universal label always applies", hit(9, 13, Kind::Iban), universal, false},
      {"no label", hit(14, 18, Kind::Person), german, true},
      {"span past the end is kept untested", hit(1, 20, Kind::Person), german, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ScanHit> hits = {c.hit};
    drop_label_words(text, c.keywords, hits);
    EXPECT_EQ(hits.size(), c.kept ? 1u : 0u);
  }
}

TEST(DropLabelWords, ASpellingThatStandsAgainIsAnsweredAlikeAndEachHitByItsSource) {
  const std::string text = "Telefon: Berg Telefon: Berg";
  const std::vector<std::string> de = {"de"};
  const auto german = label_keywords_for(de);
  // The same spelling stands at 0-8 and 14-22, so an answer remembered from the first may serve
  // the second. What may not be shared is the verdict on a hit: two hits lie on 14-22, and just
  // the vault one survives.
  std::vector<ScanHit> hits = {hit(0, 8, Kind::Phone),   hit(9, 13, Kind::Person),
                               hit(14, 22, Kind::Phone, Source::GeneralRule),
                               hit(14, 22, Kind::Phone, Source::Vault), hit(23, 27, Kind::Person)};
  drop_label_words(text, german, hits);
  EXPECT_EQ(spans_of(hits), (std::vector<HitSpan>{{9, 13}, {14, 22}, {23, 27}}));
  EXPECT_EQ(hits[1].source, Source::Vault);
}

TEST(DropTaughtExceptions, KindAndExactSpelling) {
  const std::string text = "Berg BERG Berg Mu\u0308ller";
  using testing::exception;
  // The exception is written with a composed u-umlaut while the text has u plus a combining mark,
  // so the match must hold across both Unicode forms. Case still counts.
  const std::vector<ScanException> taught = {exception("Berg", Kind::Person), exception("M\u00fcller", Kind::Person)};
  // The vault hit on 15-23 is dropped as well: unlike label words, a taught exception applies
  // whatever the source.
  std::vector<ScanHit> hits = {hit(0, 4, Kind::Person), hit(5, 9, Kind::Person), hit(10, 14, Kind::Company),
                               hit(15, 23, Kind::Person, Source::Vault), hit(16, 17, Kind::Person),
                               hit(2, 1, Kind::Person)};
  drop_taught_exceptions(text, taught, hits);
  // "BERG" differs in case, the company hit in kind; the span inside a
  // character and the reversed span are kept untested.
  EXPECT_EQ(spans_of(hits), (std::vector<HitSpan>{{5, 9}, {10, 14}, {16, 17}, {2, 1}}));
  // The comparison the pass relies on, tested alone: the two Unicode forms are equal, a change of
  // case is not.
  EXPECT_TRUE(same_kind_and_spelling(exception("M\u00fcller", Kind::Person), Kind::Person, "Mu\u0308ller"));
  EXPECT_FALSE(same_kind_and_spelling(exception("M\u00fcller", Kind::Person), Kind::Person, "m\u00fcller"));
}

TEST(DropHitsOnTokens, OverlapGoesTouchStays) {
  // Spans are half-open, so a hit ending at 10 or starting at 30 only touches the first token. The
  // hit 5-11 shares the single byte 10 with it, and 29-41 shares one byte with each token; both
  // go.
  const std::vector<ByteSpan> tokens = {{10, 30}, {40, 60}};
  std::vector<ScanHit> hits = {hit(0, 10, Kind::Person), hit(5, 11, Kind::Person), hit(29, 41, Kind::Person),
                               hit(30, 40, Kind::Person), hit(45, 50, Kind::Person), hit(60, 70, Kind::Person)};
  drop_hits_on_tokens(tokens, hits);
  EXPECT_EQ(spans_of(hits), (std::vector<HitSpan>{{0, 10}, {30, 40}, {60, 70}}));
}

}  // namespace
}  // namespace quillet
