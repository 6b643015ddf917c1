// The guide's address for each UI language, the command that opens an
// address, and starting it: with an opener on the PATH the address reaches
// it as one argument; with none, the answer is false.
#include "core/the_system_browser.h"

#include "l10n/support_address.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// Puts PATH back as it was when the test ends.
class PathFor {
public:
  // The old value is read in the initializer list, before the body overwrites it. The variable
  // belongs to the whole process, so the destructor has to put it back for the tests that follow.
  explicit PathFor(const QString& folder) : before_(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(folder)); }
  ~PathFor() { qputenv("PATH", before_); }
  // A copy would write the old PATH back a second time, possibly while another guard's folder is
  // still meant to be in force.
  PathFor(const PathFor&) = delete;
  PathFor& operator=(const PathFor&) = delete;

private:
  QByteArray before_;
};

}  // namespace

class TheSystemBrowserTest : public QObject {
  Q_OBJECT

private slots:
  void theGuideInTheLanguageOfTheInterface() {
    struct Case {
      QString language;
      QString segment;
    };
    // Swedish, the empty language and a string that is no language at all expect the English
    // guide, so "../x" must not turn up as a segment of the path.
    const Case cases[] = {
        {u"sv"_s, u"en"_s}, {u"ar"_s, u"ar"_s}, {u"de"_s, u"de"_s}, {u"en"_s, u"en"_s},
        {u"fr"_s, u"fr"_s}, {u"es"_s, u"es"_s}, {QString(), u"en"_s}, {u"../x"_s, u"en"_s},
    };
    const QString site = QString::fromUtf16(l10n::guideSiteAddress);
    QVERIFY(site.startsWith(u"https://"_s));
    for (const Case& c : cases) {
      const QString address = the_system_browser::theGuideAddress(c.language);
      QVERIFY2(address == site + u'/' + c.segment + u"/guide/"_s, qPrintable(c.language + u" → "_s + address));
    }
  }

  void theCommandHandsTheAddressOverWhole() {
    // The ampersand, the semicolon and the space would each split the address if a shell read it.
    // Here it must come out as one element of the argument list, unchanged.
    const QString address = u"https://marrowby.example/de/guide/?a=1&b=2 ;x"_s;
    const the_system_browser::Command command = the_system_browser::theCommandToOpen(address);
#ifdef _WIN32
    QCOMPARE(command.program, u"rundll32"_s);
    QCOMPARE(command.arguments, (QStringList{u"url.dll,FileProtocolHandler"_s, address}));
#else
    QCOMPARE(command.program, u"xdg-open"_s);
    QCOMPARE(command.arguments, QStringList{address});
#endif
  }

#ifndef _WIN32
  // A stand-in opener that writes down what it was given.
  void anOpenerOnThePathIsStarted() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString said = folder.filePath(u"said"_s);
    QFile opener(folder.filePath(u"xdg-open"_s));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    // The script writes the number of its arguments, then each argument, with a bar after each.
    // One whole address gives "1|address|"; an address split in two would begin with "2|".
    opener.write("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + QFile::encodeName(said) + "\"\n");
    opener.close();
    QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QString address = the_system_browser::theGuideAddress(u"ar"_s);
    {
      PathFor path(folder.path() + u":/bin:/usr/bin"_s);
      QVERIFY(the_system_browser::openInTheBrowser(address));
    }
    QFile written(said);
    // The opener runs as a process of its own, and its shell creates the file before printf fills
    // it, so the wait is for content and not just for existence.
    QTRY_VERIFY(written.exists() && written.size() > 0);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), u"1|"_s + address + u'|');
  }

  void noOpenerOnThePath() {
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // Declared after the folder and so destroyed before it: PATH is restored while the folder
    // still exists.
    PathFor path(empty.path());
    QVERIFY(!the_system_browser::openInTheBrowser(the_system_browser::theGuideAddress(u"en"_s)));
  }
#endif
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::TheSystemBrowserTest)
#include "the_system_browser_test.moc"
