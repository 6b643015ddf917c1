// Every language of the catalogue has its dialog buttons in that language:
// Qt's own texts where the system ships Qt's translation, the catalogue's own
// where it ships none. Which languages the system ships is not the test's to
// know, so each language is checked on whichever side it falls.
#include "languages.h"
#include "lookup_app_localizations.h"
#include "qt_own_texts.h"

#include <QTest>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace quillet {

class QtOwnTextsTest : public QObject {
  Q_OBJECT

 private slots:
  // English is left out: Qt's own texts and the catalogue's are English already.
  void dialogButtonsReadInTheLanguage_data() {
    QTest::addColumn<QString>("language");
    for (const auto language : l10n::catalogueLanguages) {
      if (language == u"en") continue;
      const QString code = QString::fromUtf16(language.data(), qsizetype(language.size()));
      QTest::newRow(qPrintable(code)) << code;
    }
  }
  void dialogButtonsReadInTheLanguage() {
    QFETCH(QString, language);
    QTranslator translator;
    if (loadQtOwnTexts(translator, language)) {
      for (const char* button : {"Cancel", "Close"}) {
        const QString text = translator.translate("QPlatformTheme", button);
        QVERIFY2(!text.isEmpty() && text != QLatin1StringView(button), button);
      }
    } else {
      QVERIFY(translator.isEmpty());
      const auto own = lookupAppLocalizations(QLocale(language));
      const auto english = lookupAppLocalizations(QLocale(u"en"_s));
      QVERIFY(own && english);
      QCOMPARE_NE(own->cancelDialog(), english->cancelDialog());
      QCOMPARE_NE(own->close(), english->close());
    }
  }

  void aLanguageWithoutQtsTextsLoadsNothing() {
    QTranslator translator;
    QVERIFY(!loadQtOwnTexts(translator, u"zz"));
    QVERIFY(translator.isEmpty());
    QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), QString());
  }
};

}  // namespace quillet

QTEST_GUILESS_MAIN(quillet::QtOwnTextsTest)
#include "qt_own_texts_test.moc"
