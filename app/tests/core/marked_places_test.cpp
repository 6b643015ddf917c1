// Which marks the Original text draws and how: overlapping ones left out,
// ones past the end cut, the colours and underline of each state, the
// focused one's fill, and what must be laid out again when marks change.
#include "core/marked_places.h"
#include "core/palette.h"

#include <QTest>

#include <cmath>

namespace quillet::app {

namespace {

using Look = TextMark::Look;

// Flattens each kept mark to start, end and index, so that a whole result compares with one ==.
// The index is the mark's place in the list handed in, not its place in the drawing order: {10,
// 12}, {0, 4} comes back as (0, 4, 1), (10, 12, 0).
std::vector<std::tuple<qsizetype, qsizetype, std::size_t>> drawn(const std::vector<KeptMark>& kept) {
  std::vector<std::tuple<qsizetype, qsizetype, std::size_t>> all;
  for (const KeptMark& k : kept) all.emplace_back(k.start, k.end, k.index);
  return all;
}

}  // namespace

class MarkedPlacesTest : public QObject {
  Q_OBJECT

 private slots:
  void whichMarksAreDrawn() {
    struct Case {
      const char* name;
      qsizetype length;
      std::vector<TextMark> marks;
      std::vector<std::tuple<qsizetype, qsizetype, std::size_t>> kept;
    };
    // Ends are exclusive, which decides the overlap cases: {4, 9} starts inside {0, 6} and is
    // dropped, while {4, 8} starts just where {0, 4} ends and stays. With a length of 10, {6, 30}
    // has its end brought back to 10 and {12, 30} both its ends, leaving (10, 10). A mark that
    // comes out empty is still kept, as the last two cases show.
    const std::vector<Case> cases = {
        {"in text order, whatever the given order", 20, {{10, 12}, {0, 4}}, {{0, 4, 1}, {10, 12, 0}}},
        {"the later of two overlapping is left out", 20, {{0, 6}, {4, 9}}, {{0, 6, 0}}},
        {"at an equal start, the one given second is left out", 20, {{2, 5}, {2, 8}}, {{2, 5, 0}}},
        {"marks that only touch are both drawn", 20, {{0, 4}, {4, 8}}, {{0, 4, 0}, {4, 8, 1}}},
        {"a mark past the end is cut there", 10, {{6, 30}}, {{6, 10, 0}}},
        {"a mark wholly past the end is empty at the end", 10, {{12, 30}}, {{10, 10, 0}}},
        {"a reversed mark is empty at its start", 10, {{6, 2}}, {{6, 6, 0}}},
    };
    for (const Case& c : cases) {
      QVERIFY2(drawn(keptMarks(c.length, c.marks)) == c.kept, c.name);
    }
  }

  // Unlike keptMarks, marksAt reports overlapping marks together, as indices into the list as
  // given, without sorting by start. Offset 5 lies in both {4, 9} and {0, 6}; offset 6 is past the
  // end of {0, 6} but on the start of {6, 7}; offset 9 is past them all.
  void marksUnderAnOffsetInTheirGivenOrder() {
    const std::vector<TextMark> marks{{4, 9}, {0, 6}, {6, 7}};
    QCOMPARE(marksAt(marks, 5), (std::vector<std::size_t>{0, 1}));
    QCOMPARE(marksAt(marks, 6), (std::vector<std::size_t>{0, 2}));
    QCOMPARE(marksAt(marks, 9), std::vector<std::size_t>{});
  }

  void theLookOfEachMark() {
    struct Case {
      const char* name;
      TextMark mark;
      QRgb text;
      QRgb fill;
      qreal thickness;
      MarkStyle::Line line;
    };
    const std::vector<Case> cases = {
        {"suggested", {0, 1, Look::suggested}, 0xFF7A5A2C, 0xFFF1E8D8, 2.0, MarkStyle::Line::wavy},
        {"suggested, even marked as the user's", {0, 1, Look::suggested, true}, 0xFF7A5A2C, 0xFFF1E8D8, 2.0,
         MarkStyle::Line::wavy},
        {"protected from the vault", {0, 1, Look::protectedFromTheVault}, 0xFF1F5C97, 0xFFE8F0F7, 1.5,
         MarkStyle::Line::dashed},
        {"protected from the vault by the user", {0, 1, Look::protectedFromTheVault, true}, 0xFF1F5C97,
         0xFFE8F0F7, 1.5, MarkStyle::Line::solid},
        {"protected otherwise", {0, 1, Look::protectedOtherwise}, 0xFFA85422, 0xFFF7E7DA, 1.5,
         MarkStyle::Line::dashed},
        {"protected otherwise by the user", {0, 1, Look::protectedOtherwise, true}, 0xFFA85422, 0xFFF7E7DA, 1.5,
         MarkStyle::Line::solid},
    };
    for (const Case& c : cases) {
      const MarkStyle style = markStyle(c.mark, false);
      QVERIFY2(style.text == QColor::fromRgba(c.text), c.name);
      // rgb() gives an opaque value whatever the alpha, so this compares the colour alone and
      // leaves the translucency to the next check.
      QVERIFY2(style.background.rgb() == QColor::fromRgba(c.fill).rgb(), c.name);
      // QColor stores alpha in whole steps, so 0.55 comes back only nearly equal and needs a
      // tolerance.
      QVERIFY2(std::abs(style.background.alphaF() - 0.55f) < 0.001f, c.name);
      QVERIFY2(style.thickness == c.thickness, c.name);
      QVERIFY2(style.line == c.line, c.name);
      const bool protectedMark = c.mark.look != Look::suggested;
      // The underline's colour depends only on whether the mark is protected: marks from the vault
      // have a text colour of their own, yet share this underline with the other protected ones.
      QVERIFY2(style.underline == QColor::fromRgba(protectedMark ? 0xFFA85422 : 0xFFC08149), c.name);

      // Focus swaps the pale fill for the mark's own text colour at 0.3, so the expected value
      // comes from c.text here and not from c.fill.
      const MarkStyle focused = markStyle(c.mark, true);
      QVERIFY2(focused.background.rgb() == QColor::fromRgba(c.text).rgb(), c.name);
      QVERIFY2(std::abs(focused.background.alphaF() - 0.3f) < 0.001f, c.name);
    }
  }

  void theCoresMarksBecomeLooks() {
    using Look = TextMark::Look;
    struct Case {
      const char* name;
      MarkState state;
      Source source;
      bool decidedByYou;
      TextMark shown;
    };
    // State is weighed before source: the waiting mark names the vault as its source and still
    // becomes suggested. Among protected marks the vault has a look of its own, while a rule and
    // the user's hand share one and differ here only in the flag carried over from decidedByYou.
    const Case cases[] = {
        {"waiting", MarkState::suggested, Source::vault, false, {3, 9, Look::suggested, false}},
        {"known to the vault", MarkState::protected_, Source::vault, false, {3, 9, Look::protectedFromTheVault, false}},
        {"by a rule", MarkState::protected_, Source::generalRule, false, {3, 9, Look::protectedOtherwise, false}},
        {"by hand", MarkState::protected_, Source::hand, true, {3, 9, Look::protectedOtherwise, true}},
    };
    for (const Case& c : cases) {
      const Mark mark(Span(3, 9), c.state, std::nullopt, Kind::person, c.source, c.decidedByYou, QString(), std::nullopt);
      const std::vector<TextMark> shown = textMarksOf({mark});
      QVERIFY2(shown == std::vector<TextMark>{c.shown}, c.name);
    }
  }

  // Both ends must agree: {3, 7} shares its start with the mark and still does not focus it.
  void theFocusIsTheMarkOfTheSameStretch() {
    const TextMark mark{3, 8, Look::suggested};
    QVERIFY(isFocused(mark, TextRange{3, 8}));
    QVERIFY(!isFocused(mark, TextRange{3, 7}));
    QVERIFY(!isFocused(mark, std::nullopt));
  }

  void onlyWhatChangedIsLaidOutAgain() {
    const std::vector<TextMark> before{{0, 4, Look::suggested}, {10, 14, Look::protectedOtherwise}};
    const std::vector<KeptMark> keptBefore = keptMarks(30, before);
    // A kept mark refers to its TextMark by index, so each kept list travels with the list it was
    // made from. Every call compares against the same starting marks, not against the previous
    // call's.
    const auto stretches = [&](const std::vector<TextMark>& after) {
      return restyledStretches(keptBefore, before, keptMarks(30, after), after);
    };
    QVERIFY(stretches(before).empty());
    // Whether the user made it changes only its underline, which is painted.
    QVERIFY(stretches({{0, 4, Look::suggested}, {10, 14, Look::protectedOtherwise, true}}).empty());
    // A recoloured mark yields its stretch twice, and the comparison is exact, so dropping
    // duplicates inside restyledStretches would fail here. The untouched mark at 10 is not listed.
    QCOMPARE(stretches({{0, 4, Look::protectedFromTheVault}, {10, 14, Look::protectedOtherwise}}),
             (std::vector<TextRange>{{0, 4}, {0, 4}}));
    QCOMPARE(stretches({{0, 4, Look::suggested}}), (std::vector<TextRange>{{10, 14}}));
    QCOMPARE(stretches({{0, 4, Look::suggested}, {10, 14, Look::protectedOtherwise}, {20, 22}}),
             (std::vector<TextRange>{{20, 22}}));
  }

  // Only where a mark begins or ends may the lines break otherwise: a word
  // that changed its colour alone keeps them.
  void whereTheLinesMayBreakOtherwise() {
    using Look = TextMark::Look;
    const std::vector<TextMark> before{{0, 4, Look::suggested}, {10, 14, Look::suggested}};
    struct Case {
      const char* name;
      std::vector<TextMark> after;
      std::vector<TextRange> reflowed;
    };
    // Changed looks give nothing here, though restyledStretches reports them. When a mark grows
    // from {10, 14} to {8, 14}, both extents are listed, the new one first; a mark that went or
    // came gives just its own.
    const Case cases[] = {
        {"the same", before, {}},
        {"a word protected", {{0, 4, Look::protectedOtherwise}, {10, 14, Look::suggested}}, {}},
        {"every word protected", {{0, 4, Look::protectedFromTheVault}, {10, 14, Look::protectedOtherwise}}, {}},
        {"a mark gone", {{0, 4, Look::suggested}}, {{10, 14}}},
        {"a mark grown", {{0, 4, Look::suggested}, {8, 14, Look::protectedOtherwise}}, {{8, 14}, {10, 14}}},
        {"a new mark", {{0, 4, Look::suggested}, {10, 14, Look::suggested}, {20, 22, Look::suggested}}, {{20, 22}}},
    };
    for (const Case& c : cases) {
      // Only the kept marks are passed, without the TextMark lists that restyledStretches also
      // takes.
      QVERIFY2(reflowedStretches(keptMarks(30, before), keptMarks(30, c.after)) == c.reflowed, c.name);
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::MarkedPlacesTest)
#include "marked_places_test.moc"
