// Qt's own texts follow the catalogue's language where Debian ships Qt's
// translation of them, and stay English for Swedish, where it ships none.
#include "qt_own_texts.h"

#include <QTest>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace quillet {

class QtOwnTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void standardButtonFollowsTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("de") << u"de"_s << true << u"Abbrechen"_s;
    QTest::newRow("fr") << u"fr"_s << true << u"Annuler"_s;
    QTest::newRow("sv") << u"sv"_s << false << QString();
  }
  void standardButtonFollowsTheLanguage() {
    QFETCH(QString, language);
    QFETCH(bool, loaded);
    QFETCH(QString, cancel);
    QTranslator translator;
    QCOMPARE(loadQtOwnTexts(translator, language), loaded);
    QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), cancel);
  }
};

}  // namespace quillet

QTEST_GUILESS_MAIN(quillet::QtOwnTextsTest)
#include "qt_own_texts_test.moc"
