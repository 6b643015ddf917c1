// What a protected PDF is made of when it is made of a payload the core
// took out: the text and answer page's token as they came, and the footer's
// stamp with the kinds under their display names, kinds that share a name
// counted together.
#include "core/protected_pdf/payload_content.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::protected_pdf {

namespace {

// Two kinds the user knows by one name, as a kind table may give them.
QString nameOf(Kind kind) {
  switch (kind) {
    case Kind::person:
    case Kind::client:
      return u"Person"_s;
    case Kind::iban:
      return u"IBAN"_s;
    default:
      return u"Other"_s;
  }
}

PayloadView viewOf(const QString& text, QList<KindTally> tallies, std::optional<QString> answerToken) {
  return PayloadView(text, 7, 0, {}, std::move(tallies), std::nullopt, std::move(answerToken));
}

}  // namespace

class PayloadContentTest : public QObject {
  Q_OBJECT

 private slots:
  void theFootersKinds() {
    const quint32 most = std::numeric_limits<quint32>::max();
    struct Case {
      const char* name;
      QList<KindTally> tallies;
      QList<KindCount> kinds;
    };
    const Case cases[] = {
        {"no kinds", {}, {}},
        {"in the payload's order", {{Kind::iban, 2}, {Kind::person, 3}}, {{u"IBAN"_s, 2}, {u"Person"_s, 3}}},
        {"one name, counted together",
         {{Kind::person, 3}, {Kind::iban, 1}, {Kind::client, 2}},
         {{u"Person"_s, 5}, {u"IBAN"_s, 1}}},
        {"a sum that would overflow stays at the most", {{Kind::person, most}, {Kind::client, 4}},
         {{u"Person"_s, most}}},
    };
    for (const Case& c : cases) {
      QVERIFY2(footerTally(viewOf(u"x"_s, c.tallies, u"t"_s), nameOf) == c.kinds, c.name);
    }
  }

  void theFileIsThePayloadsText() {
    const QString text = u"Dear __Q_AB12_PERSON_1A2B3C4D__,\npay __Q_AB12_IBAN_5E6F7A8B__."_s;
    const ProtectedPdfContent content =
        protectedPdfContent(viewOf(text, {{Kind::person, 1}, {Kind::iban, 1}}, u"__Q_AB12_CUSTOM_9F8E7D6C__"_s),
                            u"sv"_s, u"q_core 0.1.0"_s, nameOf);
    QCOMPARE(content.text, text);
    QCOMPARE(content.answerToken, u"__Q_AB12_CUSTOM_9F8E7D6C__"_s);
    QCOMPARE(content.language, u"sv"_s);
    QCOMPARE(content.stamp.coreVersion, u"q_core 0.1.0"_s);
    QCOMPARE(content.stamp.placesReplaced, 7u);
    QCOMPARE(content.stamp.kinds, (QList<KindCount>{{u"Person"_s, 1}, {u"IBAN"_s, 1}}));
    QCOMPARE(content.stamp.sha256, sha256OfText(text));

    // A payload with no token for the answer page makes a file that cannot
    // be built, and so nothing is written.
    const ProtectedPdfContent without = protectedPdfContent(viewOf(text, {}, std::nullopt), std::nullopt,
                                                            u"q_core 0.1.0"_s, nameOf);
    QCOMPARE(without.answerToken, std::nullopt);
    QVERIFY(!without.language.has_value());
    const auto built = buildProtectedPdf(without);
    QVERIFY(!built.has_value());
    QVERIFY(built.error().noAnswerToken);
  }
};

}  // namespace quillet::app::protected_pdf

QTEST_MAIN(quillet::app::protected_pdf::PayloadContentTest)
#include "payload_content_test.moc"
