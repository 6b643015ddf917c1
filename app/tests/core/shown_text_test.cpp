// The tokens of a protected text and the map between the text and what the
// Safe column shows of it: chips shorter than their tokens, whole under any
// selection that reaches into them; and a number's groups held together in
// what either column shows.
#include "core/shown_text.h"
#include "core/tokens_in_text.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

QStringList tokenTexts(const QString& text) {
  QStringList found;
  for (const TextRange& token : tokensIn(text)) found << text.sliced(token.start, token.end - token.start);
  return found;
}

const QString eight = u"__Q_AB12_PERSON_TAG12345__"_s;
const QString four = u"__Q_AB12_IBAN_7Y3K__"_s;

}  // namespace

class ShownTextTest : public QObject {
  Q_OBJECT

 private slots:
  void tokens_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("a tag of eight") << u"Dear "_s + eight + u","_s << QStringList{eight};
    QTest::newRow("a tag of four") << four << QStringList{four};
    QTest::newRow("a tag of three") << u"__Q_AB12_IBAN_7Y3__"_s << QStringList{};
    QTest::newRow("a tag of nine") << u"__Q_AB12_IBAN_123456789__"_s << QStringList{};
    QTest::newRow("lower case") << u"__Q_ab12_IBAN_7Y3K__"_s << QStringList{};
    QTest::newRow("a namespace of three") << u"__Q_AB1_IBAN_7Y3K__"_s << QStringList{};
    QTest::newRow("no kind code") << u"__Q_AB12__7Y3K__"_s << QStringList{};
    QTest::newRow("one underscore more in front") << u"_"_s + four << QStringList{four};
    QTest::newRow("side by side") << eight + four << QStringList{eight, four};
    QTest::newRow("a broken one, then a whole one")
        << u"__Q_AB12_X_1__"_s + four << QStringList{four};
  }
  void tokens() {
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QCOMPARE(tokenTexts(text), tokens);
  }

  void aChipShowsTheTokenWithoutItsDoubleUnderscores() {
    QCOMPARE(chipLabel(eight), u"Q_AB12_PERSON_TAG12345"_s);
  }

  void chipsAreShorterAndMapBack() {
    const QString text = u"To "_s + eight + u" and "_s + four + u"."_s;
    const ShownText shown = ShownText::withTokens(text, true);
    QCOMPARE(shown.text(), text);
    QCOMPARE(shown.tokens().size(), 2u);
    const ShownToken& first = shown.tokens()[0];
    QCOMPARE(first.inText, (TextRange{3, 3 + eight.size()}));
    QVERIFY(shown.shown().sliced(first.shown.start, first.shown.end - first.shown.start)
                .contains(u"Q_AB12_PERSON_TAG12345"_s));
    QVERIFY(!shown.shown().contains(u"__"_s));

    // Outside the chips the offsets move by what the chips left out.
    QCOMPARE(shown.toShown(0), 0);
    QCOMPARE(shown.toShown(3), first.shown.start);
    QCOMPARE(shown.toShown(first.inText.end), first.shown.end);
    QCOMPARE(shown.toText(shown.shown().size()), text.size());
    QCOMPARE(shown.toShown(text.size()), shown.shown().size());
    for (qsizetype i = 0; i <= text.size(); ++i) {
      const qsizetype there = shown.toShown(i);
      const bool insideAToken = std::ranges::any_of(
          shown.tokens(), [&](const ShownToken& t) { return i > t.inText.start && i < t.inText.end; });
      if (!insideAToken) QCOMPARE(shown.toText(there), i);
    }

    // Inside a chip, an offset goes to the end asked for, so a selection
    // that reaches into it takes the whole token.
    const qsizetype middle = (first.shown.start + first.shown.end) / 2;
    QCOMPARE(shown.toText(middle, ChipEnd::start), first.inText.start);
    QCOMPARE(shown.toText(middle, ChipEnd::end), first.inText.end);
    QCOMPARE(shown.toShown(first.inText.start + 5, ChipEnd::end), first.shown.end);
    const qsizetype from = shown.toText(1, ChipEnd::start);
    const qsizetype to = shown.toText(middle, ChipEnd::end);
    QCOMPARE(text.sliced(from, to - from), u"o "_s + eight);
  }

  // Without chips a token is shown as it stands, unit for unit, inside its
  // isolate (which the text does not hold); a text shown plain is shown as
  // it stands.
  void withoutChipsTheTextIsShownAsItStands() {
    const QString text = u"To "_s + eight + u"."_s;
    const ShownText withTokens = ShownText::withTokens(text, false);
    QCOMPARE(withTokens.shown(), u"To \u2066"_s + eight + u"\u2069."_s);
    QCOMPARE(ShownText::plain(text).shown(), text);
    for (const ShownText& shown : {withTokens, ShownText::plain(text)}) {
      for (qsizetype i = 0; i <= text.size(); ++i) QCOMPARE(shown.toText(shown.toShown(i)), i);
    }
    // Every unit of the token can be reached; the isolate's ends go to the
    // token's ends.
    QCOMPARE(withTokens.tokens().size(), 1u);
    const ShownToken& token = withTokens.tokens()[0];
    QCOMPARE(token.shown, (TextRange{3, 3 + eight.size() + 2}));
    for (qsizetype i = token.inText.start + 1; i < token.inText.end; ++i) QCOMPARE(withTokens.toShown(i), i + 1);
    QCOMPARE(withTokens.toText(token.shown.start + 1), token.inText.start);
    QCOMPARE(withTokens.toText(token.shown.end - 1), token.inText.end);
    QCOMPARE(withTokens.toShown(text.size()), withTokens.shown().size());
    QVERIFY(ShownText::plain(text).tokens().empty());
  }

  // Each token, a chip or not, stands between a left-to-right isolate and
  // its end: two side by side are two units, so a right-to-left line shows
  // them in the order they are read.
  void everyTokenStandsInAnIsolate() {
    const QString text = u"المهندس "_s + eight + u" "_s + four + u" المحترم"_s;
    for (const bool chips : {true, false}) {
      const ShownText shown = ShownText::withTokens(text, chips);
      QCOMPARE(shown.tokens().size(), 2u);
      for (const ShownToken& token : shown.tokens()) {
        QCOMPARE(shown.shown().at(token.shown.start), QChar(0x2066));
        QCOMPARE(shown.shown().at(token.shown.end - 1), QChar(0x2069));
      }
      QCOMPARE(shown.shown().count(QChar(0x2066)), 2);
      QCOMPARE(shown.shown().count(QChar(0x2069)), 2);
    }
  }

  // A blank between two digits is shown as a no-break space in either column,
  // unit for unit, so that the groups of a number are one number wherever
  // they stand; every other blank, and the text itself, stay as they are.
  // Digits are the script's own as well as ASCII ones.
  void theGroupsOfANumberHoldTogether() {
    struct Case {
      const char* name;
      QString number;
    };
    const Case cases[] = {
        {"ASCII digits", u"011 863 0645"_s},
        {"Arabic-Indic digits", u"\u0660\u0661\u0661 \u0668\u0666\u0663 \u0660\u0666\u0664\u0665"_s},
        {"Persian digits", u"\u06F0\u06F1\u06F1 \u06F8\u06F6\u06F3 \u06F0\u06F6\u06F4\u06F5"_s},
    };
    for (const Case& c : cases) {
      QString heldNumber = c.number;
      heldNumber.replace(u' ', QChar::Nbsp);
      const QString text = u"هاتف: "_s + c.number + u" و2 "_s + eight + u" 3 رسائل"_s;
      const QString held = u"هاتف: "_s + heldNumber + u" و2 "_s;
      for (const ShownText& shown : {ShownText::plain(text), ShownText::withTokens(text, false),
                                     ShownText::withTokens(text, true)}) {
        QVERIFY2(shown.text() == text, c.name);
        QVERIFY2(shown.shown().startsWith(held), qPrintable(QString::fromUtf8(c.name) + u": "_s + shown.shown()));
        QVERIFY2(shown.shown().endsWith(u" 3 رسائل"_s), qPrintable(shown.shown()));
        for (qsizetype i = 0; i <= held.size(); ++i) QVERIFY2(shown.toShown(i) == i, c.name);
      }
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ShownTextTest)
#include "shown_text_test.moc"
