// Saving the two PDFs: the protected PDF's name and the 200 names it may
// take, a file made meanwhile left alone, a failed write leaving nothing; the
// plain PDF replacing its file only when whole; and saving off the UI thread
// with the result handed back to an object that may be gone.
#include "core/protected_pdf/file_names.h"
#include "core/protected_pdf/save_pdf.h"
#include "core/protected_pdf/saving_later.h"
#include "pdf_test_support.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::protected_pdf {

using namespace testing;

namespace {

// Reaches a save through onTheDay. A name ending in 2025-03-07 therefore shows that the given day
// was used, and one ending in 2031-12-31 that the save fell back on the program's.
const QDate kDay(2025, 3, 7);
// The naming day of the whole program, apart from the day a save is given.
const QDate kNamingDay(2031, 12, 31);

// The digest is taken from the same text that is passed in, and the count of one person matches
// the single token in the default text, so the stamp agrees with what it describes.
ProtectedPdfContent content(const QString& text = u"Dear __Q_AB12_PERSON_1A2B3C4D__,"_s) {
  return ProtectedPdfContent{text, u"__Q_AB12_CUSTOM_9F8E7D6C__"_s, u"en"_s,
                             PdfStamp{u"q_core 0.1.0"_s, 1, {{u"Person"_s, 1}}, sha256OfText(text)}};
}

// Fills in the day and leaves the other seams empty, so a save runs undisturbed. A test that wants
// a failure or an intruder sets failAfterBytes, whenCut or beforePlacing on its own copy.
SaveSeams onTheDay() { return SaveSeams{kDay, {}, std::nullopt, {}}; }

// A file that cannot be opened reads as empty bytes, so a comparison with expected content fails
// instead of stopping the test. A missing file and an empty one look the same here.
QByteArray contentsOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as failure. The file is closed when the function returns, so a save that
// follows sees the bytes on disk.
bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hidden and system entries are listed too, so a leftover temporary file whose name begins with a
// dot cannot go unnoticed. A folder that does not exist gives an empty list.
QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

class SavePdfTest : public QObject {
  Q_OBJECT

 private:
  // Optional so that init can destroy one directory, with all it holds, and build the next in its
  // place.
  std::optional<QTemporaryDir> dir_;
  AppLocalizations english_ = catalogue(u"en"_s);
  // Stands as long as the test object does, so a save given no day of its own is named 2031-12-31
  // whenever the tests are run.
  const NamingDayFixed namingDay_{kNamingDay};

  // Names the folder without making it. Tests that expect a refused save to leave no folder depend
  // on that, and one that needs the folder beforehand makes it itself.
  QString folder() const { return dir_->filePath(u"Documents"_s); }

 private slots:
  // Qt Test calls this before each test function and again for each data row. Without a fresh
  // directory, a second save of the same name would find it taken and get "-2".
  void init() {
    dir_.emplace();
    QVERIFY(dir_->isValid());
  }

  void theFileIsNamedAfterDocumentConversationAndDay_data() {
    QTest::addColumn<QString>("documentName");
    QTest::addColumn<QString>("sessionName");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("an extension goes, an ampersand is a hyphen")
        << u"Lease.docx"_s << u"Tom & Jerry"_s << u"Lease-Tom - Jerry-protected-2025-03-07.pdf"_s;
    // The conversation's part is never left out: an empty name is replaced by the word "text".
    QTest::newRow("no conversation name") << u"Lease"_s << QString() << u"Lease-text-protected-2025-03-07.pdf"_s;
    // The dot that begins the name is not taken for the start of an extension, which would leave
    // nothing of ".hidden".
    QTest::newRow("a leading dot is dropped") << u".hidden"_s << u"S"_s << u"hidden-S-protected-2025-03-07.pdf"_s;
    // The cut applies to the document's part alone. The 27 characters from "-S" to ".pdf" follow
    // whole, which makes a name of 67.
    QTest::newRow("60 letters keep 40")
        << QString(60, u'a') << u"S"_s << QString(40, u'a') + u"-S-protected-2025-03-07.pdf"_s;
  }
  void theFileIsNamedAfterDocumentConversationAndDay() {
    QFETCH(QString, documentName);
    QFETCH(QString, sessionName);
    QFETCH(QString, fileName);
    const PdfSaved saved = saveProtectedPdf(english_, {folder(), documentName, sessionName}, content(), onTheDay());
    // Compared before the path, so that a failed save shows its sentence. A failed comparison
    // leaves the function, so the path is dereferenced further down only when there is one.
    QCOMPARE(saved.trouble, std::nullopt);
    QCOMPARE(saved.path, folder() + u"/"_s + fileName);
    QVERIFY(contentsOf(*saved.path).startsWith("%PDF-"));
    QCOMPARE(filesIn(folder()), QStringList{fileName});
  }

  void theNamingDayNamesTheFileByDefault() {
    const PdfSaved saved = saveProtectedPdf(english_, {folder(), u"Lease"_s, u"S"_s}, content());
    QCOMPARE(saved.trouble, std::nullopt);
    QCOMPARE(saved.path, folder() + u"/Lease-S-protected-2031-12-31.pdf"_s);
  }

  // The paths are compared as plain strings, not cleaned first, so a doubled slash would show.
  void aFolderEndingWithASeparatorGetsNoSecond() {
    const PdfSaved saved = saveProtectedPdf(english_, {folder() + u"/"_s, u"Lease"_s, u"S"_s}, content(), onTheDay());
    QCOMPARE(saved.path, folder() + u"/Lease-S-protected-2025-03-07.pdf"_s);
  }

  // Each row spoils one thing and leaves the rest usable, so the sentence expected can come from
  // that one cause.
  void nothingIsWrittenWhenTheSaveCannotBegin_data() {
    QTest::addColumn<bool>("folderKnown");
    QTest::addColumn<QString>("documentName");
    QTest::addColumn<bool>("withAnswerToken");
    QTest::addColumn<QString>("trouble");
    const AppLocalizations en = catalogue(u"en"_s);
    QTest::newRow("no documents folder") << false << u"Lease"_s << true << en.couldNotTellWhereDocumentsFolderIs();
    // Punctuation alone leaves nothing to name a file with, so it is answered like a blank name.
    QTest::newRow("a name of punctuation") << true << u"?!*"_s << true << en.aNameIsNeededForThisDocument();
    QTest::newRow("a blank name") << true << u"   "_s << true << en.aNameIsNeededForThisDocument();
    QTest::newRow("no answer token") << true << u"Lease"_s << false << en.couldNotBuildThePdf();
  }
  void nothingIsWrittenWhenTheSaveCannotBegin() {
    QFETCH(bool, folderKnown);
    QFETCH(QString, documentName);
    QFETCH(bool, withAnswerToken);
    QFETCH(QString, trouble);
    ProtectedPdfContent what = content();
    if (!withAnswerToken) what.answerToken.reset();
    const PdfSaved saved =
        saveProtectedPdf(english_, {folderKnown ? folder() : QString(), documentName, u"S"_s}, what, onTheDay());
    QCOMPARE(saved.trouble, trouble);
    QCOMPARE(saved.path, std::nullopt);
    // The folder itself must be absent, not just empty: the name and the PDF have to be settled
    // before anything is made on disk.
    QVERIFY(!QFileInfo::exists(folder()));
  }

  // Three levels are missing at the start, Documents, Quillet and out, and one save makes them
  // all.
  void theFolderIsMadeWithItsParents() {
    const QString deep = folder() + u"/Quillet/out"_s;
    const PdfSaved saved = saveProtectedPdf(english_, {deep, u"Lease"_s, u"S"_s}, content(), onTheDay());
    QCOMPARE(saved.path, deep + u"/Lease-S-protected-2025-03-07.pdf"_s);
  }

  // A plain file stands where a parent folder would have to be, so making the path fails whatever
  // rights the user has.
  void aFolderThatCannotBeMadeSaysWhy() {
    QVERIFY(writeFile(dir_->filePath(u"taken"_s), "a file, not a folder"));
    const QString blocked = dir_->filePath(u"taken/out"_s);
    const PdfSaved saved = saveProtectedPdf(english_, {blocked, u"Lease"_s, u"S"_s}, content(), onTheDay());
    QCOMPARE(saved.path, std::nullopt);
    // Only the start is compared, since the reason after the dash is not fixed here. The path sits
    // between a first-strong isolate and its closing mark, which keep its writing direction from
    // disturbing the sentence around it.
    QVERIFY2(saved.trouble && saved.trouble->startsWith(u"Quillet could not write into \u2068"_s + blocked + u"\u2069 — "_s),
             qPrintable(saved.trouble.value_or(QString())));
    QCOMPARE(contentsOf(dir_->filePath(u"taken"_s)), QByteArray("a file, not a folder"));
  }

  void twoHundredSavesOfOneNameThenNoMore() {
    const QString base = u"Lease-S-protected-2025-03-07"_s;
    // The naming alone is under test: the same small bytes each time.
    const QByteArray bytes("%PDF-1.4\n");
    // The first save takes the bare name and the numbers start at 2: save 2 gives "-2.pdf", save
    // 200 gives "-200.pdf", and there is no "-1.pdf".
    for (int save = 1; save <= 200; ++save) {
      const PdfSaved saved = writeProtectedPdf(english_, {folder(), u"Lease"_s, u"S"_s}, bytes, onTheDay());
      const QString expected = save == 1 ? base + u".pdf"_s : base + u"-%1.pdf"_s.arg(save);
      QVERIFY2(saved.path == folder() + u"/"_s + expected, qPrintable(saved.path.value_or(u"none"_s)));
    }
    const PdfSaved refused = saveProtectedPdf(english_, {folder(), u"Lease"_s, u"S"_s}, content(), onTheDay());
    QCOMPARE(refused.path, std::nullopt);
    // The file's name reads as it was made, the folder as the user's own.
    QCOMPARE(refused.trouble,
             english_.thereAreAlready200Files(u"\u2066"_s + base + u"\u2069"_s, u"\u2068"_s + folder() + u"\u2069"_s));
    // The refused save, the 201st, has added nothing, not even a hidden temporary file.
    QCOMPARE(filesIn(folder()).size(), 200);
  }

  void aFileMadeMeanwhileIsLeftAlone() {
    const QString first = folder() + u"/Lease-S-protected-2025-03-07.pdf"_s;
    SaveSeams seams = onTheDay();
    // Another program takes the first name after the folder was looked at.
    seams.beforePlacing = [&](const QString& path) {
      // Acts on the first name alone, so the next one tried stays free. QVERIFY returns from the
      // lambda, not from the test: a failure here is recorded, but the save goes on.
      if (path == first && !QFileInfo::exists(path)) QVERIFY(writeFile(path, "someone else's"));
    };
    const PdfSaved saved = saveProtectedPdf(english_, {folder(), u"Lease"_s, u"S"_s}, content(), seams);
    QCOMPARE(saved.path, folder() + u"/Lease-S-protected-2025-03-07-2.pdf"_s);
    QCOMPARE(contentsOf(first), QByteArray("someone else's"));
  }

  // QFileInfo::exists follows a link and answers false when its target is missing, so it cannot
  // tell that this name is taken. Writing through the link would create the file "nowhere", which
  // the last check rules out.
  void aDanglingLinkTakesItsName() {
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(QFile::link(dir_->filePath(u"nowhere"_s), folder() + u"/Lease-S-protected-2025-03-07.pdf"_s));
    const PdfSaved saved = saveProtectedPdf(english_, {folder(), u"Lease"_s, u"S"_s}, content(), onTheDay());
    QCOMPARE(saved.path, folder() + u"/Lease-S-protected-2025-03-07-2.pdf"_s);
    QVERIFY(!QFileInfo::exists(dir_->filePath(u"nowhere"_s)));
  }

  void aFailedWriteLeavesNoFile_data() {
    QTest::addColumn<qint64>("failAfterBytes");
    QTest::newRow("before the first byte") << qint64(0);
    QTest::newRow("part way") << qint64(1000);
  }
  void aFailedWriteLeavesNoFile() {
    QFETCH(qint64, failAfterBytes);
    SaveSeams seams = onTheDay();
    // At 0 nothing of the PDF has been written when the failure comes; at 1000 a partial file has
    // to be cleared away.
    seams.failAfterBytes = failAfterBytes;
    const PdfSaved saved = saveProtectedPdf(english_, {folder(), u"Lease"_s, u"S"_s}, content(), seams);
    QCOMPARE(saved.path, std::nullopt);
    QCOMPARE(saved.trouble,
             english_.couldNotWriteInto(u"\u2068"_s + folder() + u"\u2069"_s, u"\u2066the write was cut short\u2069"_s));
    QCOMPARE(filesIn(folder()), QStringList{});
  }

  // A crash while the file is written leaves nothing under a name a saved
  // PDF takes: what stands in the folder at the cut is what it would leave.
  void aCutWriteLeavesNoFileUnderAName_data() {
    QTest::addColumn<qint64>("failAfterBytes");
    QTest::newRow("before the first byte") << qint64(0);
    QTest::newRow("part way") << qint64(1000);
  }
  void aCutWriteLeavesNoFileUnderAName() {
    QFETCH(qint64, failAfterBytes);
    SaveSeams seams = onTheDay();
    seams.failAfterBytes = failAfterBytes;
    // Left without a value until the hook runs, so a hook that was never called is told apart from
    // one that found an empty folder.
    std::optional<QStringList> atTheCut;
    // Runs inside the save, while the partial file still stands; once the save returns, that file
    // is gone.
    seams.whenCut = [&] { atTheCut = filesIn(folder()); };
    const PdfSaved saved = saveProtectedPdf(english_, {folder(), u"Lease"_s, u"S"_s}, content(), seams);
    QCOMPARE(saved.path, std::nullopt);
    QVERIFY(atTheCut.has_value());
    QCOMPARE(atTheCut->size(), 1);
    QVERIFY2(!atTheCut->front().endsWith(u".pdf"_s, Qt::CaseInsensitive), qPrintable(atTheCut->front()));
    QVERIFY2(atTheCut->front().startsWith(u'.'), qPrintable(atTheCut->front()));
    QCOMPARE(filesIn(folder()), QStringList{});
  }

  // The saved file is the whole PDF under its name, and nothing is left
  // beside it.
  void aSavedFileIsWholeAndAlone() {
    // writeProtectedPdf takes the bytes as they are, so they need not form a real PDF. Here they
    // come to 9 + 204800 = 204809, compared one for one.
    QByteArray bytes("%PDF-1.4\n");
    bytes += QByteArray(200 * 1024, 'x');  // more than one chunk of the writer
    const PdfSaved saved = writeProtectedPdf(english_, {folder(), u"Lease"_s, u"S"_s}, bytes, onTheDay());
    QCOMPARE(saved.trouble, std::nullopt);
    QCOMPARE(contentsOf(*saved.path), bytes);
    QCOMPARE(filesIn(folder()), QStringList{u"Lease-S-protected-2025-03-07.pdf"_s});
  }

  // Unlike a protected PDF, which moves on to a numbered name, this one takes over the path it is
  // given. The two pieces of text read back as consecutive lines, parted by the first one's own
  // line feed.
  void aPlainPdfReplacesItsFileOnceWhole() {
    const QString path = dir_->filePath(u"letter-restored.pdf"_s);
    QVERIFY(writeFile(path, "the old file"));
    const PdfSaved saved = savePlainPdf(english_, path, {u"Dear Anna Berg,\n"_s, u"the lease."_s});
    QCOMPARE(saved.trouble, std::nullopt);
    QCOMPARE(saved.path, path);
    QVERIFY(contentsOf(path).startsWith("%PDF-"));
    QCOMPARE(filesIn(dir_->path()), QStringList{u"letter-restored.pdf"_s});
    const ToolRun read = readWithTheCore(path);
    QCOMPARE(read.out.trimmed(), u"Dear Anna Berg,\nthe lease."_s);
  }

  // The old bytes survive a cut after 1000 new ones, so the new PDF must not be written over the
  // old file while it is still incomplete.
  void aFailedPlainPdfLeavesTheOldFile() {
    const QString path = dir_->filePath(u"letter-restored.pdf"_s);
    QVERIFY(writeFile(path, "the old file"));
    SaveSeams seams;
    seams.failAfterBytes = 1000;
    const PdfSaved saved = savePlainPdf(english_, path, {u"Dear Anna Berg"_s}, seams);
    QCOMPARE(saved.path, std::nullopt);
    QCOMPARE(saved.trouble,
             english_.couldNotWriteInto(u"\u2068"_s + path + u"\u2069"_s, u"\u2066the write was cut short\u2069"_s));
    QCOMPARE(contentsOf(path), QByteArray("the old file"));
    QCOMPARE(filesIn(dir_->path()), QStringList{u"letter-restored.pdf"_s});
  }

  // The missing folder is not made for a plain PDF, as it would be for a protected one, and the
  // sentence names the file's path instead of a folder.
  void aPlainPdfWithNowhereToGoSaysWhy() {
    const QString path = dir_->filePath(u"missing/letter.pdf"_s);
    const PdfSaved saved = savePlainPdf(english_, path, {u"Dear Anna Berg"_s});
    QCOMPARE(saved.path, std::nullopt);
    QVERIFY2(saved.trouble && saved.trouble->startsWith(u"Quillet could not write into \u2068"_s + path + u"\u2069 — "_s),
             qPrintable(saved.trouble.value_or(QString())));
  }

  void theResultComesBackOnTheCallersThread() {
    QObject context;
    std::optional<PdfSaved> result;
    QThread* calledOn = nullptr;
    saveProtectedPdfLater(&context, english_, {folder(), u"Lease"_s, u"S"_s}, content(), [&](const PdfSaved& saved) {
      result = saved;
      calledOn = QThread::currentThread();
    });
    // The caller shows that it is saving until then.
    QVERIFY(!result);
    // Keeps the event loop running while it waits. The result is handed over through that loop, so
    // a blocking wait on this thread would never see it.
    QTRY_VERIFY(result.has_value());
    QCOMPARE(calledOn, QThread::currentThread());
    QVERIFY(result->path && QFileInfo::exists(*result->path));

    std::optional<PdfSaved> plain;
    const QString plainPath = dir_->filePath(u"plain.pdf"_s);
    savePlainPdfLater(&context, english_, plainPath, {u"text"_s}, [&](const PdfSaved& saved) { plain = saved; });
    QTRY_VERIFY(plain.has_value());
    QCOMPARE(plain->path, plainPath);
  }

  void aContextGoneBeforeTheResultHearsNothing() {
    auto* context = new QObject;
    bool called = false;
    saveProtectedPdfLater(context, english_, {folder(), u"Lease"_s, u"S"_s}, content(),
                          [&](const PdfSaved&) { called = true; });
    delete context;
    // The order matters: the worker has to finish first, then the events are run, so a result
    // still bound for the deleted context would have its chance to arrive. Without the wait, the
    // check could pass merely because the save was not done yet.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QVERIFY(!called);
    // The save itself went on.
    QCOMPARE(filesIn(folder()), QStringList{u"Lease-S-protected-2031-12-31.pdf"_s});
  }
};

}  // namespace quillet::app::protected_pdf

// Supplies the application object whose event loop the two tests of later saves rely on.
QTEST_MAIN(quillet::app::protected_pdf::SavePdfTest)
#include "save_pdf_test.moc"
