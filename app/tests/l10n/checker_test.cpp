// The checker of the interface texts: the built-in files pass, and each kind
// of fault seeded into a language file is found, alone.
#include "arabic_checks.h"
#include "built_in_texts.h"
#include "catalogue_check.h"
#include "l10n_test_support.h"
#include "message_keys.h"
#include "text_checks.h"

#include <QTest>

#include <algorithm>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace quillet {

using l10n::CheckReport;
using l10n::FaultKind;

namespace {

// Gathers the kinds of one language's faults through a set, so the result is sorted by name and
// holds each kind once. Two faults of the same kind therefore look like one, and an expected list
// has to be sorted and free of repeats.
QStringList kindsIn(const CheckReport& report, const QString& language) {
  std::set<QString> kinds;
  for (const auto& fault : report.faults) {
    if (fault.language == language) kinds.insert(QString::fromLatin1(l10n::faultKindName(fault.kind)));
  }
  return QStringList(kinds.begin(), kinds.end());
}

QString describe(const CheckReport& report) {
  QStringList lines;
  for (const auto& fault : report.faults) lines << l10n::describeFault(fault);
  return lines.join(u'\n');
}

// The English file with one line taken out.
QByteArray englishWithout(const QByteArray& line) {
  // Relies on English being the third built-in file; if that order changes, this index has to
  // change with it.
  auto bytes = l10n::builtInLanguageFiles()[2].bytes;
  // This constructor copies the bytes, so the cut below leaves the built-in file as it was.
  QByteArray english(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  // The line must match to the letter, up to its line break. If it is not found the file comes
  // back whole, and the row that expects a missing text fails.
  english.replace(line + '\n', QByteArray());
  return english;
}

}  // namespace

// Most tests give checkCatalogue the full set of built-in files with one of them replaced or left
// out, and look at the faults and missing texts it reports. The last three call a single check on
// a text made in memory, which also shows how many faults there are and in what order. The seeded
// rows rest on builtInTextsPass: a fault already in a built-in file would show up beside the
// seeded one.
class CheckerTest : public QObject {
  Q_OBJECT

 private slots:
  void builtInTextsPass() {
    // No area is named complete here, so texts a translation lacks appear in report.missing
    // without being faults. English must not appear there at all.
    CheckReport report = l10n::checkCatalogue(l10n::builtInLanguageFiles(), {});
    QVERIFY2(report.faults.empty(), qPrintable(describe(report)));
    for (const auto& missing : report.missing) {
      QVERIFY(missing.language != u"en"_s);
      QVERIFY(!missing.complete);
    }
  }

  void seededFault_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("complete");
    QTest::addColumn<QStringList>("expected");
    // Expected comes before complete so that complete can be left out, while the values are
    // streamed in column order, complete first. Both are string lists, so swapping them would
    // still compile.
    auto row = [](const char* name, const char* language, QByteArray file, QStringList expected,
                  QStringList complete = {}) {
      QTest::newRow(name) << QString::fromLatin1(language) << file << complete << expected;
    };
    // How a file is written.
    row("byte-order mark", "de", "\xEF\xBB\xBF" "area workspace\napart = \"Getrennt\"\n", {u"byteOrderMark"_s});
    // 0xC3 opens a two-byte sequence, but the parenthesis after it is no continuation byte.
    row("invalid UTF-8", "de", "area workspace\napart = \"Getr\xC3(nnt\"\n", {u"invalidUtf8"_s});
    // ED A0 80 is U+D800 written out as three bytes. It is told as a lone surrogate, not as
    // invalid UTF-8.
    row("lone surrogate", "de", "area workspace\napart = \"Ge\xED\xA0\x80trennt\"\n", {u"loneSurrogate"_s});
    row("carriage return", "de", "area workspace\napart = \"Getrennt\"\r\n", {u"controlCharacter"_s});
    row("malformed line", "de", "area workspace\napart = Getrennt\n", {u"malformedLine"_s});
    row("unknown area", "de", "area sidebar\n", {u"unknownArea"_s});
    row("key before any area", "de", "apart = \"Getrennt\"\n", {u"keyOutsideArea"_s});
    row("unknown key", "de", "area workspace\nsendAnyway = \"Trotzdem senden\"\n", {u"unknownKey"_s});
    row("key in another area", "de", "area errors\napart = \"Getrennt\"\n", {u"wrongArea"_s});
    row("text given twice", "de", "area workspace\napart = \"Getrennt\"\napart = \"Einzeln\"\n",
        {u"duplicateText"_s});
    // "many" is not accepted as a form in any file of this row's kind, whereas "two" further down
    // is a known form that German has no use for; the two give different faults.
    row("unknown form", "de", "area workspace\nallLinesHeld.many = \"Alle {1} Zeilen\"\n", {u"unknownForm"_s});
    row("form of a plain message", "de", "area workspace\napart.one = \"Getrennt\"\n", {u"formOfPlainMessage"_s});
    row("plain text of a plural", "de", "area workspace\nallLinesHeld = \"Alle {1} Zeilen\"\n",
        {u"textOfPluralMessage"_s});
    // What a text holds.
    row("U+FEFF", "de", "area workspace\napart = \"Ge\xEF\xBB\xBFtrennt\"\n", {u"zeroWidthNoBreakSpace"_s});
    row("U+FFFD", "de", "area workspace\napart = \"Getr\xEF\xBF\xBDnnt\"\n", {u"replacementCharacter"_s});
    row("tab", "de", "area workspace\napart = \"Ge\ttrennt\"\n", {u"controlCharacter"_s});
    // The first é is an e followed by the combining U+0301, which NFC would join into one
    // character. The last é is already the single U+00E9.
    row("not NFC", "fr", "area workspace\napart = \"Se\xCC\x81par\xC3\xA9\"\n", {u"notNfc"_s});
    row("brace of no placeholder", "de", "area workspace\npageNumber = \"Seite {1} {x}\"\n",
        {u"malformedPlaceholder"_s});
    row("placeholder of no argument", "de", "area workspace\npageNumber = \"Seite {1} von {2}\"\n",
        {u"unknownPlaceholder"_s});
    row("argument left out", "de", "area workspace\npageNumber = \"Seite\"\n", {u"placeholderCount"_s});
    // Leaving an argument out and placing it twice give the same kind, since pageNumber wants {1}
    // exactly once.
    row("argument twice", "de", "area workspace\npageNumber = \"Seite {1}/{1}\"\n", {u"placeholderCount"_s});
    row("address left out", "de", "area settings\nthisTranslationWasMadeWithAi = \"KI-Übersetzung: «{1}»\"\n",
        {u"placeholderCount"_s});
    row("count in a one form that spells it out", "de",
        "area workspace\nallLinesHeld.one = \"Alle {1} Zeile\"\nallLinesHeld.other = \"Alle {1} Zeilen\"\n",
        {u"placeholderCount"_s});
    // The workspace area keeps its arguments in order, so {2} before {1} is a fault here; the same
    // swap in the errors area passes below.
    row("order in an ordered area", "de",
        "area workspace\nlinesProtectedOpen = \"{2} geschützt · {1} Zeilen · {3} offen\"\n",
        {u"placeholderOrder"_s});
    row("forms the rule does not reach", "de",
        "area workspace\nallLinesHeld.one = \"Alle 1 Zeile\"\nallLinesHeld.two = \"Beide Zeilen\"\n"
        "allLinesHeld.other = \"Alle {1} Zeilen\"\n",
        {u"pluralForms"_s});
    row("Arabic without two and few", "ar",
        "area workspace\nallLinesHeld.one = \"x\"\nallLinesHeld.other = \"y {1}\"\n", {u"pluralForms"_s});
    row("French plain space before a colon", "fr", "area workspace\nlastScanNote = \"Dernière analyse : {1}\"\n",
        {u"frenchSpacing"_s});
    // The first text has its no-break spaces and is there to pass; only "suggestion" lacks them.
    // However many faults its two guillemets give, the kind is listed once.
    row("French no space after «", "fr",
        "area acts\nnotInThisDocument = \"«\xC2\xA0{1}\xC2\xA0» n’est pas dans ce document\"\n"
        "tabTakesIt = \"Tab la prend («suggestion»)\"\n",
        {u"frenchSpacing"_s});
    row("promise left in English", "de", "area core\nnoAds = \"No ads.\"\n", {u"promiseLikeEnglish"_s});
    row("twin that reads otherwise", "de", "area vault\ncancelForm = \"Abbrechen\"\ncancelDialog = \"Schließen\"\n",
        {u"twinDiffers"_s});
    // How an Arabic text reads.
    row("Arabic count before a singular accusative", "ar", "area errors\nnamesCameBack = \"عاد {1} اسماً.\"\n",
        {u"countBeforeAccusative"_s});
    // Both the few and the other form are wrong here, yet one kind is expected because kindsIn
    // drops repeats. The next row corrects few, to show that other is caught by itself.
    row("Arabic few form with a singular accusative", "ar",
        "area names\npagesCountShort.one = \"صفحةٌ واحدة\"\npagesCountShort.two = \"صفحتان\"\n"
        "pagesCountShort.few = \"{1} صفحةً\"\npagesCountShort.other = \"{1} صفحةً\"\n",
        {u"countBeforeAccusative"_s});
    row("Arabic other form with a singular accusative", "ar",
        "area names\npagesCountShort.one = \"صفحةٌ واحدة\"\npagesCountShort.two = \"صفحتان\"\n"
        "pagesCountShort.few = \"{1} صفحات\"\npagesCountShort.other = \"{1} صفحةً\"\n",
        {u"countBeforeAccusative"_s});
    row("Arabic count of a label before a singular accusative", "ar",
        "area settings\nexchangesCount = \"{1} تبادلاً\"\n", {u"countBeforeAccusative"_s});
    row("Arabic number 3 to 10 before a singular accusative", "ar",
        "area vault\natLeastCharacters = \"8 محرفاً على الأقلّ — ولن تُصنع الخزنةُ بأقلّ.\"\n",
        {u"countBeforeAccusative"_s});
    // "::1" begins with colons, which have no direction of their own and fall in with the Arabic
    // before them. The passing row further down puts U+200E in front to hold them to the address.
    row("address read backwards", "ar",
        "area settings\nplainHttpOnlyLoopback = \"لعنوان استرجاع — 127.0.0.1 أو ::1. والاسم «localhost» مرفوض.\"\n",
        {u"addressOutOfOrder"_s});
    row("guillemet inside a Latin run", "ar",
        "area names\naListIsACsv = \"ملفُّ CSV فيه عمودُ «name» وعمودُ «type»: given أو company.\"\n",
        {u"quoteInLatinRun"_s});
    row("arrow pointing back", "ar", "area vault\nafterLabelProtectAs = \"بعد «{1}:» → {2}\"\n",
        {u"arrowAgainstTheLine"_s});
    // The file gives only one text of firstRun, and naming that area complete turns the others it
    // lacks into faults.
    row("missing in a complete area", "de", "area firstRun\nstart = \"Starten\"\n", {u"missingText"_s},
        {u"firstRun"_s});
    // No complete area is needed here: a text missing in English is a fault in any case.
    row("missing in English", "en", englishWithout("apart = \"Apart\""), {u"missingText"_s});
    // What the keys file allows.
    row("German puts the folder first", "de",
        "area why\nthereAreAlready200Files = \"In {2} gibt es bereits 200 Dateien mit dem Namen {1}.\"\n", {});
    row("order free outside ordered areas", "de",
        "area errors\nnetworkPayloadTooLarge = \"Der Anbieter nimmt {2} KiB an; dieser Text hat {1} KiB.\"\n", {});
    // The colons inside ::1 are not taken for French punctuation, and qPdfAnswerLine may keep a
    // plain space before its colon, which is a fault in lastScanNote above.
    row("French address and the PDF line", "fr",
        "area settings\nplainHttpOnlyLoopback = \"Seules 127.0.0.1 et ::1 passent\xC2\xA0: «\xC2\xA0localhost\xC2\xA0» non.\"\n"
        "area why\nqPdfAnswerLine = \"Q-pdf : {1}\"\n",
        {});
    row("missing in an area not yet complete", "de", "area firstRun\nstart = \"Starten\"\n", {});
    row("Arabic count after its word", "ar", "area errors\nnamesCameBack = \"عادت أسماءٌ عددها {1}.\"\n", {});
    // The number follows its noun in the other form, so no counted word comes after it that would
    // have to agree.
    row("Arabic other form that does not inflect", "ar",
        "area names\npagesCountShort.one = \"صفحةٌ واحدة\"\npagesCountShort.two = \"صفحتان\"\n"
        "pagesCountShort.few = \"{1} صفحات\"\npagesCountShort.other = \"صفحاتٌ عددها {1}\"\n",
        {});
    row("address with its mark", "ar",
        "area settings\nplainHttpOnlyLoopback = \"لعنوان استرجاع — 127.0.0.1 أو \u200E::1. والاسم «localhost» مرفوض.\"\n",
        {});
    row("guillemet with its mark", "ar",
        "area names\naListIsACsv = \"ملفُّ CSV فيه عمودُ «name» وعمودُ «type»\u200F: given أو company.\"\n", {});
  }
  void seededFault() {
    QFETCH(QString, language);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, complete);
    QFETCH(QStringList, expected);
    std::vector<std::string> names;
    for (const QString& area : complete) names.push_back(area.toStdString());
    // The views point into the strings in names, so names has to be filled before this line and
    // left alone until the check is done; a later push_back could move the strings away from under
    // them.
    std::vector<std::string_view> areas(names.begin(), names.end());
    CheckReport report = l10n::checkCatalogue(testing::builtInFilesWith(language, file), areas);
    QCOMPARE(kindsIn(report, language), expected);
    // The other built-in files are clean; only a complete area makes their
    // missing texts faults too.
    if (complete.isEmpty()) {
      for (const auto& fault : report.faults) QCOMPARE(fault.language, language);
    }
  }

  void missingLanguageFile() {
    auto builtIn = l10n::builtInLanguageFiles();
    // Dropping the last file removes Swedish, so this depends on sv being last in the built-in
    // order.
    std::vector<l10n::LanguageFile> files(builtIn.begin(), builtIn.end() - 1);
    CheckReport report = l10n::checkCatalogue(files, {});
    QCOMPARE(kindsIn(report, u"sv"_s), QStringList{u"missingLanguage"_s});
    // A whole missing file counts as one fault, not as one for each text it would have given.
    QCOMPARE(report.faults.size(), std::size_t{1});
  }

  // Missing texts are listed by area; only a complete area makes them faults.
  void missingListedByArea() {
    QByteArray german = "area firstRun\nstart = \"Starten\"\n";
    std::string_view complete[] = {"firstRun"};
    CheckReport report = l10n::checkCatalogue(testing::builtInFilesWith(u"de"_s, german), complete);
    // Both names have to be areas the keys know, because the optional index is dereferenced
    // straight away.
    int firstRun = *l10n::messageAreaIndex("firstRun");
    int workspace = *l10n::messageAreaIndex("workspace");
    // The checks inside the loop run only for entries that are there. Without these flags a report
    // with no German entry would pass.
    bool sawFirstRun = false;
    bool sawWorkspace = false;
    for (const auto& missing : report.missing) {
      if (missing.language != u"de"_s) continue;
      if (missing.area == firstRun) {
        sawFirstRun = true;
        QVERIFY(missing.complete);
        QVERIFY(!missing.keys.contains(u"start"_s));
        QVERIFY(missing.keys.contains(u"chooseALanguage"_s));
        // Counts all German faults, whatever their kind. Matching the number of missing firstRun
        // keys shows one fault for each key and none from workspace, which is not complete.
        auto faults = std::count_if(report.faults.begin(), report.faults.end(),
                                    [](const auto& fault) { return fault.language == u"de"_s; });
        QCOMPARE(faults, missing.keys.size());
      }
      if (missing.area == workspace) {
        sawWorkspace = true;
        QVERIFY(!missing.complete);
        QVERIFY(missing.keys.contains(u"allLinesHeld"_s));
      }
    }
    QVERIFY(sawFirstRun && sawWorkspace);
  }

  // An integer that may be 2 to 10 or 100, or a number written out whose
  // last two digits are not 11 to 99, before a word that ends in tanwin fath,
  // in either spelling.
  void arabicCounts() {
    // The third field gives the arguments by letter: "it" is an integer and then a text, so {1}
    // can count something and {2} cannot. "c" is the count of a plural, and the empty one takes no
    // arguments, which leaves only numbers written in the text.
    const l10n::MessageKey integer{"k", 0, "it", 0, 0, 0, "", "", false, false};
    const l10n::MessageKey plural{"k", 0, "c", 0, 0, 0, "", "", false, false};
    const l10n::MessageKey plain{"k", 0, "", 0, 0, 0, "", "", false, false};
    struct Case {
      const l10n::MessageKey* key;
      std::optional<l10n::PluralForm> form;
      const char16_t* text;
      bool fault;
    };
    // For written numbers the last two digits decide: 32 and 111 (which leaves 11) lie within 11
    // to 99 and may take the accusative, while 3, 8 and 100 (which leaves 0) may not. The number
    // must also come before the word: in the text with 200, the word in tanwin fath stands in
    // front of it.
    const Case cases[] = {
        {&integer, {}, u"عاد {1} اسماً.", true},
        {&integer, {}, u"عاد {1} اسمًا.", true},           // the tanwin before the alef
        {&integer, {}, u"{1} صفحةً", true},
        {&integer, {}, u"{1}\u00A0هِجاءً", true},
        {&integer, {}, u"({1} موضعاً)", true},
        {&integer, {}, u"عادت أسماءٌ عددها {1}.", false},
        {&integer, {}, u"ترك الكلمات الـ{1} دون حماية؟", false},
        {&integer, {}, u"القيم: {1}", false},
        {&integer, {}, u"بعد مرور {1}ث", false},
        {&integer, {}, u"حجم هذا النصّ {1} KiB", false},
        {&integer, {}, u"{1} صفحات", false},
        {&integer, {}, u"{2} اسماً", false},               // a text argument
        {&plural, l10n::PluralForm::other, u"{1} اسماً", true},  // also 0 and 100
        {&plural, l10n::PluralForm::other, u"أسماءٌ عددها {1}", false},
        {&plural, l10n::PluralForm::few, u"{1} اسماً", true},
        {&plain, {}, u"8 محرفاً على الأقلّ — ولن تُصنع الخزنةُ بأقلّ.", true},
        {&plain, {}, u"8 محارف على الأقلّ — ولن تُنشأ الخزنة بأقلّ منها.", false},
        {&plain, {}, u"لم يبق إلا 3 أياماً", true},
        {&plain, {}, u"100 اسماً", true},
        {&plain, {}, u"لا يُعاد تغليفُ إلّا 32 بايتاً", false},
        {&plain, {}, u"111 اسماً", false},
        {&plain, {}, u"يوجد أصلاً 200 ملفٍّ", false},
        {&plain, {}, u"دقائق دون استعمال · 0 = دون قفل تلقائي", false},
        {&plain, {}, u"بصمة sha256 للنصّ", false},
        {&plain, {}, u"بترميز UTF-8 ثم", false},
        {&integer, {}, u"{1} · 10 مرّاتٍ", false},
    };
    for (const Case& c : cases) {
      auto faults = l10n::checkArabicCounts(*c.key, c.form, QString::fromUtf16(c.text));
      QVERIFY2(faults.size() == (c.fault ? 1u : 0u), qPrintable(QString::fromUtf16(c.text)));
      // Reading the first fault is sound because QVERIFY2 has already left the test if there was
      // not exactly one.
      if (c.fault) QCOMPARE(faults[0].kind, FaultKind::countBeforeAccusative);
    }
  }

  // Laid out right to left: an address keeps its order and a guillemet stays
  // with the sentence, or the text says which mark it needs.
  void rightToLeftOrder() {
    struct Case {
      const char16_t* text;
      std::vector<FaultKind> expected;
    };
    // Kinds are expected once per fault, so two arrows give two entries. In the Herr Müller text a
    // single U+200F after the first closing guillemet clears both faults. The address fe80::1
    // needs no mark, since it starts with a Latin letter.
    const Case cases[] = {
        {u"عنوان ::1 فقط", {FaultKind::addressOutOfOrder}},
        {u"عنوان \u200E::1 فقط", {}},
        {u"عنوان fe80::1 أو 127.0.0.1 أو 10.0.0.1:8080", {}},
        {u"افتح http://[::1]:8080/ هنا", {FaultKind::addressOutOfOrder}},  // the slash falls to the Arabic
        {u"اكتب إلى {@address} بالموضوع «{1}».", {}},
        {u"عمودُ «type»: given أو family", {FaultKind::quoteInLatinRun}},
        {u"عمودُ «type»\u200F: given أو family", {}},
        {u"— «Herr Müller»، «T. Müller». كل", {FaultKind::quoteInLatinRun, FaultKind::quoteInLatinRun}},
        {u"— «Herr Müller»\u200F، «T. Müller». كل", {}},
        {u"و«{1}» ليس من بينها.", {}},
        {u"انسَها في خزنة Q → قواعد خصوصيّتي → القواعد", {FaultKind::arrowAgainstTheLine, FaultKind::arrowAgainstTheLine}},
        {u"انسَها في خزنة Q ← قواعد خصوصيّتي ← القواعد", {}},
        {u"بعد «{1}:» → {2}", {FaultKind::arrowAgainstTheLine}},
    };
    for (const Case& c : cases) {
      std::vector<FaultKind> kinds;
      for (const auto& fault : l10n::checkRightToLeftOrder(QString::fromUtf16(c.text))) kinds.push_back(fault.kind);
      // Compares the plain vectors, so the number and order of faults count here, unlike in
      // kindsIn.
      QVERIFY2(kinds == c.expected, qPrintable(QString::fromUtf16(c.text)));
    }
  }

  // A text made in memory can hold what a UTF-8 file cannot.
  void loneSurrogateInText() {
    // 0xD800 is the first half of a pair, and the b after it is no second half. The padlock below
    // is stored as a proper pair and has to pass, so the check must look at both halves together.
    QString lone = u"a"_s + QChar(0xD800) + u"b"_s;
    auto faults = l10n::checkCharacters(lone);
    QCOMPARE(faults.size(), std::size_t{1});
    QCOMPARE(faults[0].kind, FaultKind::loneSurrogate);
    QVERIFY(l10n::checkCharacters(u"\U0001F512 locked"_s).empty());
  }
};

}  // namespace quillet

// Runs the tests with a core application only, so no display is needed. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(quillet::CheckerTest)
#include "checker_test.moc"
