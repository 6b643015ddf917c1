// The names of the files the app writes: what cleaning keeps of a name, the
// protected PDF's name with its day and the names tried after it, and the
// name offered for a restored copy.
#include "core/protected_pdf/file_names.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::protected_pdf {

// QtTest runs the private slots in turn. A slot whose name ends in _data only fills the table for
// the slot it is named after, which then runs once per row.
class FileNamesTest : public QObject {
  Q_OBJECT

 private slots:
  void cleaning_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("an extension goes") << u"Letter to Anna.docx"_s << u"Letter to Anna"_s;
    QTest::newRow("only the last extension goes") << u"report.final.pdf"_s << u"report.final"_s;
    QTest::newRow("an ampersand becomes a hyphen") << u"Miller & Sons"_s << u"Miller - Sons"_s;
    QTest::newRow("blanks around are trimmed") << u"  Lease  "_s << u"Lease"_s;
    QTest::newRow("only punctuation cleans to nothing") << u"?!*"_s << QString();
    // The only dot stands first, so it starts no extension; it is then trimmed off the front like
    // any leading dot.
    QTest::newRow("a leading dot is no extension") << u".hidden"_s << u"hidden"_s;
    QTest::newRow("leading dots and hyphens go") << u"-.-notes.txt"_s << u"notes"_s;
    QTest::newRow("trailing hyphens go") << u"draft?? "_s << u"draft"_s;
    QTest::newRow("slashes and colons") << u"a/b\\c:d"_s << u"a-b-c-d"_s;
    QTest::newRow("letters of any script") << u"Müller – Ångström"_s << u"Müller - Ångström"_s;
    // Vowel signs are combining marks, not letters, so a rule that kept letters alone would break
    // the word up with hyphens.
    QTest::newRow("Arabic with its vowel signs") << u"مُحَمَّد"_s << u"مُحَمَّد"_s;
    // The emoji takes two UTF-16 units, yet it gives one hyphen, not one per unit.
    QTest::newRow("an emoji is one hyphen") << u"a😀b"_s << u"a-b"_s;
    QTest::newRow("60 letters keep 40") << QString(60, u'x') << QString(40, u'x');
    // The first 40 characters are the 39 letters and the blank, so blanks have to be trimmed after
    // the cut as well as before it.
    QTest::newRow("a cut at 40 is trimmed") << QString(39, u'x') + u" yy"_s << QString(39, u'x');
    // Each 𝐀 takes two UTF-16 units. A cut after unit 40 would keep half of the first one, so it
    // goes whole and 39 units remain.
    QTest::newRow("a cut never halves a character") << QString(39, u'x') + u"𝐀𝐀"_s << QString(39, u'x');
    QTest::newRow("empty") << QString() << QString();
  }
  void cleaning() {
    QFETCH(QString, name);
    QFETCH(QString, cleaned);
    QCOMPARE(cleanName(name), cleaned);
  }

  void theProtectedPdfIsNamedAfterDocumentConversationAndDay() {
    const QDate day(2025, 3, 7);
    QCOMPARE(protectedBaseName(u"Lease.docx"_s, u"Tom & Jerry"_s, day), u"Lease-Tom - Jerry-protected-2025-03-07"_s);
    // A conversation name that is empty, or that cleans to nothing as in the next check, is
    // replaced by "text".
    QCOMPARE(protectedBaseName(u"Lease"_s, QString(), day), u"Lease-text-protected-2025-03-07"_s);
    QCOMPARE(protectedBaseName(u"Lease"_s, u"***"_s, day), u"Lease-text-protected-2025-03-07"_s);
    // A document name that cleans to nothing is not replaced: the whole result is empty,
    // conversation and day included.
    QCOMPARE(protectedBaseName(u"..."_s, u"Session 1"_s, day), QString());
    QCOMPARE(dayOf(QDate(987, 12, 31)), u"0987-12-31"_s);
  }

  void twoHundredNamesAreTried() {
    const QStringList names = candidateFileNames(u"base"_s);
    // Numbering starts at 2, so the plain name and -2 to -200 make 1 + 199 = 200 names.
    QCOMPARE(names.size(), 200);
    QCOMPARE(names.first(), u"base.pdf"_s);
    QCOMPARE(names[1], u"base-2.pdf"_s);
    QCOMPARE(names[2], u"base-3.pdf"_s);
    QCOMPARE(names.last(), u"base-200.pdf"_s);
  }

  void oneSeparatorBetweenFolderAndName_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
#ifdef _WIN32
    QTest::newRow("plain") << u"C:\\Docs"_s << u"C:\\Docs\\a.pdf"_s;
#else
    QTest::newRow("plain") << u"/home/anna/Documents"_s << u"/home/anna/Documents/a.pdf"_s;
#endif
    // This row and the next run on every platform: a slash or a backslash already at the end
    // serves as the separator, and no second one is added.
    QTest::newRow("ends with a slash") << u"/home/anna/"_s << u"/home/anna/a.pdf"_s;
    QTest::newRow("ends with a backslash") << u"C:\\Docs\\"_s << u"C:\\Docs\\a.pdf"_s;
  }
  void oneSeparatorBetweenFolderAndName() {
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QCOMPARE(inside(folder, u"a.pdf"_s), path);
  }

  void aRestoredCopyIsOfferedUnderTheFilesName() {
    QCOMPARE(theNameForARestoredPdf(u"Lease-text-protected-2025-03-07.pdf"_s),
             u"Lease-text-protected-2025-03-07-restored.pdf"_s);
    // Nothing usable is left before the extension, so "restored" stands alone without a hyphen, as
    // it does when there is no file name.
    QCOMPARE(theNameForARestoredPdf(u"#?.pdf"_s), u"restored.pdf"_s);
    QCOMPARE(theNameForARestoredPdf(std::nullopt), u"restored.pdf"_s);
  }
};

}  // namespace quillet::app::protected_pdf

QTEST_GUILESS_MAIN(quillet::app::protected_pdf::FileNamesTest)
#include "file_names_test.moc"
