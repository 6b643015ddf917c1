// The data directory the program sets at start-up: the core's own default,
// handed back to it; when that cannot be made, the sentence of why, in
// English whatever language the UI was left in.
#include "core/data_directory.h"

#include "core/messages.h"
#include "core/sentences.h"
#include "support/real_core.h"
#include "support/sentences.h"

#include "bridge/api.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

class DataDirectoryTest : public testing::RealCoreTestCase {
  Q_OBJECT

 private slots:
  void cleanup() {
    sentences::theSentencesAreNow(QLocale(QLocale::English));
    RealCoreTestCase::cleanup();
  }

  void theCoreTakesItsDefault() {
    core_.forgetSent();
    auto set = setDefaultDataDirectory();
    AWAIT_TASK(set);
    QCOMPARE(set.result(), std::nullopt);
    QCOMPARE(core_.sent(), (QStringList{u"defaultDataDir"_s, u"setDataDir"_s}));
  }

  void aFolderThatIsAFileGivesTheEnglishSentence() {
    const QString file = QDir(core_.folder()).filePath(u"local"_s);
    QFile blocker(file);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    qputenv("LOCALAPPDATA", QFile::encodeName(file));
    // What the core says of that folder, in English.
    AWAIT_VALUE(chosen, api::defaultDataDir());
    const auto refused = testing::awaited(api::setDataDir(chosen));
    QVERIFY(refused && testing::endedWith<ApiError_StorageRefused>(*refused));
    const QString english = messages::humanMessage(testing::catalogueOf(u"en"_s), refused->error());
    QVERIFY2(english.startsWith(u"Quillet will not use that location — "_s), qPrintable(english));

    sentences::theSentencesAreNow(QLocale(u"ar"_s));
    auto set = setDefaultDataDirectory();
    AWAIT_TASK(set);
    QCOMPARE(set.result(), std::optional(english));
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::DataDirectoryTest)
#include "data_directory_test.moc"
