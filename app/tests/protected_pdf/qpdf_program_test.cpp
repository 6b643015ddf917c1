// quillet-qpdf, the test program that makes a document's protected PDF as
// the app does: what it prints, and that the core's reader finds in the file
// what it says the payload was, with the answer line last, in the language asked
// for; and what it does with a file the core refuses.
#include "pdf_test_support.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::protected_pdf {

using namespace testing;

namespace {

ToolRun runQpdf(const QStringList& arguments) { return runTool(QStringLiteral(QUILLET_QPDF), arguments); }

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class QpdfProgramTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void aLetterComesOutProtected() {
    const QString letter = dir_.filePath(u"letter.txt"_s);
    QVERIFY(writeFile(letter, "Dear Anna Schneider,\nplease pay the rent to DE89 3704 0044 0532 0130 00.\n"
                              "Write to anna.schneider@example.com.\n"));
    const QString out = dir_.filePath(u"letter.pdf"_s);
    const ToolRun run = runQpdf({letter, out});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out));

    const QJsonObject printed = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(printed.keys(), (QStringList{u"answerToken"_s, u"payload"_s, u"pdf"_s}));
    QCOMPARE(printed[u"pdf"_s].toString(), out);
    const QString payload = printed[u"payload"_s].toString();
    const QString answerToken = printed[u"answerToken"_s].toString();
    QVERIFY2(answerToken.startsWith(u"__Q_"_s), qPrintable(answerToken));
    for (const QString& value : {u"Schneider"_s, u"DE89"_s, u"example.com"_s})
      QVERIFY2(!payload.contains(value), qPrintable(payload));

    // The file holds the payload's text word for word, its footer, and the
    // answer line with the token it printed.
    const ToolRun read = readWithTheCore(out);
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    const QStringList pages = read.out.split(QChar(u'\f'));
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages.first().contains(u"q-pdf · "_s));
    QCOMPARE(wordsOf(pages.first().left(pages.first().indexOf(u"q-pdf · "_s))), wordsOf(payload));
    QVERIFY2(pages.last().startsWith(u"Q-pdf : "_s + answerToken + u"\n"_s), qPrintable(pages.last()));
  }

  // With a language the document is read with that pack, and the file's
  // own lines speak it.
  void theFilesLinesSpeakTheLanguageAskedFor() {
    const QString letter = dir_.filePath(u"brief.txt"_s);
    QVERIFY(writeFile(letter, "Sehr geehrte Frau Schneider,\nbitte zahlen Sie auf DE89 3704 0044 0532 0130 00.\n"));
    const QString out = dir_.filePath(u"brief.pdf"_s);
    const ToolRun run = runQpdf({letter, out, u"--lang"_s, u"de"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out));
    QVERIFY2(!run.out.contains(u"DE89"_s), qPrintable(run.out));
    const ToolRun read = readWithTheCore(out);
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    const QString german = catalogue(u"de"_s).qPdfProtectedCopy();
    QVERIFY(german != catalogue(u"en"_s).qPdfProtectedCopy());
    QVERIFY2(read.out.contains(german + u" · "_s), qPrintable(read.out));
  }

  void whatTheCoreRefusesIsSaid_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("not a PDF") << u"broken.pdf"_s << QByteArray("this is no PDF");
    QTest::newRow("not a DOCX") << u"broken.docx"_s << QByteArray("PK but no zip");
  }
  void whatTheCoreRefusesIsSaid() {
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    const QString file = dir_.filePath(name);
    QVERIFY(writeFile(file, contents));
    const QString out = dir_.filePath(name + u".out.pdf"_s);
    const ToolRun run = runQpdf({file, out});
    QCOMPARE(run.exitCode, 2);
    const QJsonObject printed = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(printed.keys(), QStringList{u"refusal"_s});
    QVERIFY2(!printed[u"refusal"_s].toString().isEmpty(), qPrintable(run.out));
    QVERIFY(!QFile::exists(out));
  }

  void aFileThatIsNotThereOrNoOutput() {
    QCOMPARE(runQpdf({dir_.filePath(u"missing.txt"_s), dir_.filePath(u"x.pdf"_s)}).exitCode, 66);
    QCOMPARE(runQpdf({dir_.filePath(u"missing.txt"_s)}).exitCode, 64);
    QCOMPARE(runQpdf({dir_.filePath(u"missing.txt"_s), dir_.filePath(u"x.pdf"_s), u"--pack"_s, u"de"_s}).exitCode,
             64);
  }
};

}  // namespace quillet::app::protected_pdf

QTEST_GUILESS_MAIN(quillet::app::protected_pdf::QpdfProgramTest)
#include "qpdf_program_test.moc"
