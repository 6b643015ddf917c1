// Where a protected PDF goes: the documents folder the core tells, none when
// the core answers that it cannot tell, and any other failure of the call
// passed on; and the file saved under its name there, or the sentence the
// user reads, with nothing written, when the folder is not told.
#include "core/messages.h"
#include "core/protected_pdf/file_names.h"
#include "core/protected_pdf/protected_pdf_folder.h"
#include "core/protected_pdf/save_in_documents.h"
#include "pdf_test_support.h"
#include "support/real_core.h"

#include "bridge/forwarding_bridge_api.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::protected_pdf {

namespace {

// The core's place taken for its answer about the documents folder.
class FolderAnswer : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  std::optional<CallFailure> failure;

  Pending<CallResult<QString>> qCoreApiDefaultDocumentsDir() const override {
    return Pending<CallResult<QString>>::done(std::unexpected(*failure));
  }
};

CallFailure failureOf(bool theCoresOwn) {
  return theCoresOwn ? CallFailure(ApiError(ApiError_NotFound(u"no documents folder"_s)))
                     : CallFailure(CallFailure::Kind::bridgePanic, u"broke down"_s);
}

ProtectedPdfContent aLetter() {
  const QString text = u"Dear __Q_AB12_PERSON_1A2B3C4D__,"_s;
  return ProtectedPdfContent{text, u"__Q_AB12_CUSTOM_9F8E7D6C__"_s, u"en"_s,
                             PdfStamp{u"q_core 0.1.0"_s, 1, {{u"Person"_s, 1}}, sha256OfText(text)}};
}

}  // namespace

class SaveInDocumentsTest : public app::testing::RealCoreTestCase {
  Q_OBJECT

 private:
  AppLocalizations english_ = testing::catalogue(u"en"_s);
  const NamingDayFixed namingDay_{QDate(2031, 12, 31)};

  QString documents() const { return QDir(core_.folder()).filePath(u"Documents/Quillet"_s); }

 private slots:
  // A save hands back its result before its worker has let go of what it
  // held: the program ends only once the workers have.
  void cleanupTestCase() { QThreadPool::globalInstance()->waitForDone(); }

  void theCoresDocumentsFolder() {
    auto folder = protectedPdfFolder();
    AWAIT_TASK(folder);
    QVERIFY(folder.result().has_value());
    QCOMPARE(QDir::cleanPath(*folder.result()), documents());
    QCOMPARE(core_.sent(), QStringList{u"defaultDocumentsDir"_s});
  }

  void theFolderWhenTheCoreCannotTell_data() {
    QTest::addColumn<bool>("theCoresOwn");
    QTest::newRow("the core's own error: no folder") << true;
    QTest::newRow("any other failure passes on") << false;
  }
  void theFolderWhenTheCoreCannotTell() {
    QFETCH(bool, theCoresOwn);
    core_.putInFront<FolderAnswer>().failure = failureOf(theCoresOwn);
    auto folder = protectedPdfFolder();
    AWAIT_TASK(folder);
    if (theCoresOwn) {
      QVERIFY(folder.result().has_value());
      QCOMPARE(*folder.result(), QString());
    } else {
      QVERIFY(!folder.result().has_value());
      QCOMPARE(folder.result().error(), failureOf(false));
    }
  }

  void theFileGoesIntoTheDocumentsFolder() {
    QObject owner;
    auto saved = saveProtectedPdfInDocuments(&owner, english_, u"Lease.docx"_s, u"Tom & Jerry"_s, aLetter());
    AWAIT_TASK(saved);
    const QString name = u"Lease-Tom - Jerry-protected-2031-12-31.pdf"_s;
    QCOMPARE(saved.result().trouble, std::nullopt);
    QCOMPARE(saved.result().path, documents() + u"/"_s + name);
    QFile file(*saved.result().path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF-"));
  }

  void nothingIsWrittenWhenTheFolderIsNotTold_data() { theFolderWhenTheCoreCannotTell_data(); }
  void nothingIsWrittenWhenTheFolderIsNotTold() {
    QFETCH(bool, theCoresOwn);
    const CallFailure failure = failureOf(theCoresOwn);
    core_.putInFront<FolderAnswer>().failure = failure;
    QObject owner;
    auto saved = saveProtectedPdfInDocuments(&owner, english_, u"Lease"_s, QString(), aLetter());
    AWAIT_TASK(saved);
    QCOMPARE(saved.result().path, std::nullopt);
    QCOMPARE(saved.result().trouble, theCoresOwn ? english_.couldNotTellWhereDocumentsFolderIs()
                                                 : messages::humanMessage(english_, failure));
    QVERIFY(!QFileInfo::exists(QDir(core_.folder()).filePath(u"Documents"_s)));
  }
};

}  // namespace quillet::app::protected_pdf

QTEST_MAIN(quillet::app::protected_pdf::SaveInDocumentsTest)
#include "save_in_documents_test.moc"
