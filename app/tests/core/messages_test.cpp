// The sentences beside the error sentences: who answered a turn, a sentence
// cut around its value, a file that could not be read, and the sentences
// read whole from the catalogue.
#include "core/messages.h"

#include "support/sentences.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

using testing::catalogueOf;

class MessagesTest : public QObject {
  Q_OBJECT

 private slots:
  void whoAnswered() {
    const AppLocalizations english = catalogueOf(u"en"_s);
    QCOMPARE(messages::whoAnswered(english, TurnVia_Through(u"OpenAI"_s, u"gpt-4o"_s)), u"OpenAI"_s);
    QCOMPARE(messages::whoAnswered(english, TurnVia_Pasted()), u"brought back by hand"_s);
    QCOMPARE(messages::whoAnswered(english, TurnVia_NotRecorded()), u"not recorded"_s);
  }

  void aroundTheValue() {
    const AppLocalizations english = catalogueOf(u"en"_s);
    const messages::AroundTheValue around = messages::aroundTheValue(
        [&](const QString& value) { return english.alreadyProtectedAsFrom(value, english.sourceVault(), QString()); });
    QCOMPARE(around.before, u"Already protected as "_s);
    QCOMPARE(around.after, u", from Vault."_s);

    const messages::AroundTheValue arabic = messages::aroundTheValue(
        [l = catalogueOf(u"ar"_s)](const QString& value) { return l.protectedAs(value); });
    QCOMPARE(arabic.before, u"حُمي كـ"_s);
    QCOMPARE(arabic.after, u"."_s);

    // A sentence with no place for the value is all before it.
    const messages::AroundTheValue whole =
        messages::aroundTheValue([&](const QString&) { return english.everyCellWasAlreadyProtected(); });
    QCOMPARE(whole.before, u"Every cell in that column was already protected."_s);
    QCOMPARE(whole.after, QString());
  }

  // The file's name isolated as the user's own word; the system's reason as
  // a clause in lower case, isolated left to right, with one stop; none
  // given, the sentence says so.
  void aFileThatCouldNotBeRead() {
    struct Case {
      const char* name;
      QString language, file, reason, said;
    };
    const Case cases[] = {
        {"a reason", u"en"_s, u"rent.txt"_s, u"Permission denied"_s,
         u"Quillet could not read «\u2068rent.txt\u2069» — \u2066permission denied\u2069."_s},
        {"one stop and no blanks", u"en"_s, u"rent.txt"_s, u"  Input/output error. "_s,
         u"Quillet could not read «\u2068rent.txt\u2069» — \u2066input/output error\u2069."_s},
        {"no reason", u"en"_s, u"rent.txt"_s, u" "_s,
         u"Quillet could not read «\u2068rent.txt\u2069» — the reason was not reported."_s},
        {"a right-to-left name in Arabic", u"ar"_s, u"عقد.txt"_s, u"Permission denied"_s,
         u"لم يتمكّن Quillet من قراءة «\u2068عقد.txt\u2069» — \u2066permission denied\u2069."_s},
    };
    for (const Case& c : cases) {
      const QString said = messages::theFileCouldNotBeRead(catalogueOf(c.language), c.file, c.reason);
      QVERIFY2(said == c.said, qPrintable(QString::fromUtf8(c.name) + u": "_s + said));
    }
  }

  void sentencesOfTheirOwn() {
    const AppLocalizations english = catalogueOf(u"en"_s);
    QVERIFY(messages::noLanguageSoNothingWasRead(english, true).contains(u"this session has never been given one"_s));
    QVERIFY(messages::noLanguageSoNothingWasRead(english, false).contains(u"no session was made"_s));
    const struct {
      std::uint64_t replaced;
      QString ending;
    } replaced[] = {
        {0, u" 0 values were replaced."_s},
        {1, u" One value was replaced."_s},
        {2, u" 2 values were replaced."_s},
        {7, u" 7 values were replaced."_s},
    };
    for (const auto& c : replaced) {
      const QString said = messages::exactlyWhatWouldLeave(english, c.replaced);
      QVERIFY2(said.startsWith(u"This is what leaves of your document"_s) && said.endsWith(c.ending), qPrintable(said));
    }
    QCOMPARE(messages::unnamedTrouble(catalogueOf(u"ar"_s)), u"حدث خطأ ما. لم يُكمل Quillet الإجراء."_s);
    QCOMPARE(messages::theKeyIsBehindTheLockedVault(english),
             u"Quillet cannot reach a key while the vault is locked. Unlock it, or give a key for this run."_s);
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::MessagesTest)
#include "messages_test.moc"
