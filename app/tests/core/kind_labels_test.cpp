// The names of the kinds as the last home snapshot gave them: every kind a
// row named reads as that name, the last row of a kind wins, and a kind no
// row named reads as "…".
#include "core/kind_labels.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

class KindLabelsTest : public QObject {
  Q_OBJECT

 private slots:
  // Before the first snapshot no kind has a name.
  void nothingRememberedNamesNoKind() {
    QCOMPARE(kindName(Kind::person), u"\u2026"_s);
    QVERIFY(kindRows().isEmpty());
  }

  void rowsNameTheirKinds() {
    const QList<KindRow> rows{
        KindRow(Kind::iban, u"IBAN"_s, false),
        KindRow(Kind::person, u"Person"_s, false),
        KindRow(Kind::iban, u"Bank account"_s, true),
    };
    rememberKinds(rows);
    QCOMPARE(kindName(Kind::person), u"Person"_s);
    QCOMPARE(kindName(Kind::iban), u"Bank account"_s);
    QCOMPARE(kindName(Kind::custom), u"\u2026"_s);
    QCOMPARE(kindRows(), rows);
  }

  // A later snapshot replaces the names: a kind it leaves out has none.
  void aLaterSnapshotReplacesThem() {
    rememberKinds({KindRow(Kind::person, u"Person"_s, false), KindRow(Kind::email, u"E-mail"_s, false)});
    rememberKinds({KindRow(Kind::email, u"E-Mail-Adresse"_s, false)});
    QCOMPARE(kindName(Kind::email), u"E-Mail-Adresse"_s);
    QCOMPARE(kindName(Kind::person), u"\u2026"_s);
    QCOMPARE(kindRows().size(), 1);
    rememberKinds({});
    QCOMPARE(kindName(Kind::email), u"\u2026"_s);
    QVERIFY(kindRows().isEmpty());
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::KindLabelsTest)
#include "kind_labels_test.moc"
