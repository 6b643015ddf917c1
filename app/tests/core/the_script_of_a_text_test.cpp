// Whether a text is mostly in a script its pack does not read: only letters
// count, more than half of them must be of the other script, and only the
// six packs with words of their own say anything.
#include "core/the_script_of_a_text.h"

#include <QTest>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

class TheScriptOfATextTest : public QObject {
  Q_OBJECT

 private slots:
  void mostOfItsLetters() {
    struct Case {
      const char* name;
      QString text;
      QString pack;
      bool notRead;
    };
    std::vector<Case> cases = {
        {"an Arabic letter under German", u"السيدة ليلى حداد، شارع الملك فهد 12، الرياض"_s, u"de"_s, true},
        {"the same under Arabic", u"السيدة ليلى حداد، شارع الملك فهد 12، الرياض"_s, u"ar"_s, false},
        {"a German letter under German", u"Sehr geehrte Frau Schneider, Lindenallee 4"_s, u"de"_s, false},
        {"a German letter under Arabic", u"Sehr geehrte Frau Schneider, Lindenallee 4"_s, u"ar"_s, true},
        // An Arabic letter with its e-mail address: the address's letters
        // are Latin but fewer.
        {"Arabic with a Latin address", u"إلى السيدة ليلى حداد في الرياض: laila@example.com"_s, u"en"_s, true},
        // Four Arabic letters and four Latin ones: half is not most.
        {"exactly half", u"ليلى Anna"_s, u"de"_s, false},
        {"one letter past half", u"ليلىم Anna"_s, u"de"_s, true},
        // Digits, punctuation and the vowel signs are no letters: four
        // Latin letters against two Arabic ones with their marks, and
        // Arabic-Indic digits that would otherwise outweigh them.
        {"digits and marks do not count", u"IBAN ١٢٣٤٥٦٧٨٩ مَنْ"_s, u"de"_s, false},
        {"only digits", u"١٢٣ 456 — 7"_s, u"de"_s, false},
        {"empty", QString(), u"de"_s, false},
        // Letters of a third script count among the letters, not against
        // the pack: Greek under German is not said to be Arabic.
        {"a third script", u"Καλημέρα ليلى"_s, u"de"_s, false},
        {"a pack without words of its own", u"السيدة ليلى حداد"_s, u"it"_s, false},
        // A letter beyond the first plane is a letter too, though it comes
        // in two units: five of them outweigh four Latin ones.
        {"letters of two units", u"Anna 𠀀𠀁𠀂𠀃𠀄"_s, u"ar"_s, false},
    };
    for (const char* pack : {"de", "en", "es", "fr", "sv"}) {
      cases.push_back({"under each Latin-script pack", u"عقد إيجار"_s, QString::fromLatin1(pack), true});
    }
    for (const Case& c : cases) {
      QVERIFY2(mostlyInAScriptThePackDoesNotRead(c.text, c.pack) == c.notRead,
               qPrintable(QString::fromUtf8(c.name) + u": "_s + c.pack));
    }
  }
};

}  // namespace quillet::app

QTEST_APPLESS_MAIN(quillet::app::TheScriptOfATextTest)
#include "the_script_of_a_text_test.moc"
