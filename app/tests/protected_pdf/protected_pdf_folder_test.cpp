// Where a protected PDF goes: the documents folder the core tells, none when
// the core answers that it cannot tell, and any other failure of the call
// passed on for the caller to say.
#include "core/protected_pdf/protected_pdf_folder.h"
#include "support/real_core.h"

#include "bridge/forwarding_bridge_api.h"

#include <QDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::protected_pdf {

namespace {

// The core's place taken for its answer about the documents folder.
class FolderAnswer : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  std::optional<CallFailure> failure;

  Pending<CallResult<QString>> qCoreApiDefaultDocumentsDir() const override {
    if (!failure) return ForwardingBridgeApi::qCoreApiDefaultDocumentsDir();
    return Pending<CallResult<QString>>::done(std::unexpected(*failure));
  }
};

}  // namespace

class ProtectedPdfFolderTest : public QObject {
  Q_OBJECT

 private:
  app::testing::RealCore core_;

 private slots:
  void initTestCase() { QVERIFY(core_.start()); }
  void init() { QVERIFY(core_.beginTest()); }
  void cleanup() { QVERIFY(core_.endTest()); }

  void theCoresDocumentsFolder() {
    auto folder = protectedPdfFolder();
    AWAIT_TASK(folder);
    QVERIFY(folder.result().has_value());
    QCOMPARE(QDir::cleanPath(*folder.result()), QDir(core_.folder()).filePath(u"Documents/Quillet"_s));
    QCOMPARE(core_.sent(), QStringList{u"defaultDocumentsDir"_s});
  }

  void whenTheCoreCannotTell_data() {
    QTest::addColumn<bool>("theCoresOwn");
    QTest::newRow("the core's own error: no folder") << true;
    QTest::newRow("any other failure passes on") << false;
  }
  void whenTheCoreCannotTell() {
    QFETCH(bool, theCoresOwn);
    const CallFailure failure = theCoresOwn ? CallFailure(ApiError(ApiError_NotFound(u"no documents folder"_s)))
                                            : CallFailure(CallFailure::Kind::bridgePanic, u"broke down"_s);
    core_.putInFront<FolderAnswer>().failure = failure;
    auto folder = protectedPdfFolder();
    AWAIT_TASK(folder);
    if (theCoresOwn) {
      QCOMPARE(folder.result(), CallResult<QString>(QString()));
    } else {
      QVERIFY(!folder.result().has_value());
      QCOMPARE(folder.result().error().kind(), CallFailure::Kind::bridgePanic);
    }
  }
};

}  // namespace quillet::app::protected_pdf

QTEST_MAIN(quillet::app::protected_pdf::ProtectedPdfFolderTest)
#include "protected_pdf_folder_test.moc"
