// The names panel on the real core, over a note where "Brakvelt" and
// "Quorvant" stand straight after given names the core knows: the
// candidates taught or set aside, the user's names box with and without an
// unlocked vault, adding a name, the import through the file selector with
// its two questions (and a file that is not UTF-8), and the list written
// out as CSV, also where it cannot be written.
#include "screens/names/name_review_panel.h"

#include "core/messages.h"
#include "core/name_list_file.h"
#include "core/sentences.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "opened_document_support.h"
#include "screens/names/name_questions.h"
#include "screens/names/your_names.h"
#include "support/real_core.h"
#include "widgets/bits/q_button.h"
#include "widgets/controls_support.h"

#include "bridge/api.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// The panel test expects two candidates from this text, although "Brakvelt" stands in it twice: a
// repeated word is shown once. Changing the names or their order changes what
// candidatesTaughtOrSetAside expects.
const QString kNote = u"Meeting with Anna Brakvelt and Peter Quorvant on Monday. Brakvelt pays."_s;
const QString kPassphrase = u"a passphrase of some length"_s;

// An empty string means either that no such label exists or that it is hidden, so a comparison
// with real text also proves that the label shows. isVisibleTo asks about visibility relative to
// `root`, so the result does not depend on the root itself being on screen.
QString shownText(const QWidget& root, const QString& key) {
  const QLabel* label = root.findChild<QLabel*>(key);
  return label != nullptr && label->isVisibleTo(&root) ? label->text() : QString();
}

// Keeps the order in which findChildren meets the labels, and the tests compare whole lists, so
// the order of the rows counts too.
QStringList visibleLabels(const QWidget& root, const QString& key) {
  QStringList shown;
  for (const QLabel* label : root.findChildren<QLabel*>(key)) {
    if (label->isVisibleTo(&root)) shown << label->text();
  }
  return shown;
}

// Several rows can carry a button of the same name; this takes the first one that shows, and gives
// null when none does.
QButton* visibleButton(const QWidget& root, const QString& key) {
  for (QButton* button : root.findChildren<QButton*>(key)) {
    if (button->isVisibleTo(&root)) return button;
  }
  return nullptr;
}

// The default language is the one theListAsCsv is asked for, so a row belongs to the written list
// unless its test names another language.
UserNameRow aName(const QString& name, UserNameKind kind, const QString& language = u"de"_s) {
  return UserNameRow(1, std::nullopt, name, kind, false, std::nullopt, 0, language);
}

// A file selector that answers every question with the path it holds.
FileSelector answering(const QString& path) {
  // The answer is already done when it is returned, so no file dialog opens and nothing has to be
  // clicked. The path is captured by value, so the selector may outlive the argument.
  return FileSelector([path](QWidget*, const FileQuestion&) { return Pending<FileChoice>::done(FileChoice(path)); });
}

}  // namespace

// Tests that store names call withAVault before they open the document; the others run without a
// vault on purpose. Clicks that lead to the core are followed by an awaiting check, because the
// reply comes later through the event loop.
class NamesPanelTest : public testing::RealCoreTestCase {
  Q_OBJECT
  void withAVault() {
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(created);
  }

 private slots:
  // This slot hides the one of the base class, so the base has to be called by hand. English is
  // set because the tests compare literal English texts.
  void initTestCase() {
    RealCoreTestCase::initTestCase();
    sentences::theSentencesAreNow(QLocale(QLocale::English));
  }
  // A failing QCOMPARE returns from its test at once, so a catalogue switched inside a test, as
  // theListAsCsv does with Arabic, is put back here and not at the end of that test.
  void cleanup() {
    sentences::theSentencesAreNow(QLocale(QLocale::English));
    RealCoreTestCase::cleanup();
  }

  // The file one list is written to ---------------------------------------------

  void theListAsCsv_data() {
    QTest::addColumn<QList<UserNameRow>>("names");
    QTest::addColumn<QByteArray>("csv");
    QTest::newRow("a family name and a person with a comma")
        << QList{aName(u"M\u00FCller"_s, UserNameKind::family), aName(u"Berg, Anna"_s, UserNameKind::person)}
        << QByteArray("name,type,source,licence\nM\xC3\xBCller,family,,\n\"Berg, Anna\",person,,\n");
    QTest::newRow("a double quote is doubled")
        << QList{aName(u"Anna \"Nina\" Berg"_s, UserNameKind::person)}
        << QByteArray("name,type,source,licence\n\"Anna \"\"Nina\"\" Berg\",person,,\n");
    // A line feed and a lone carriage return each make the field quoted, and both are written as
    // they are, neither escaped nor turned into the other.
    QTest::newRow("line breaks stay inside the field")
        << QList{aName(u"Nordstern\nGmbH"_s, UserNameKind::company), aName(u"Lind\rqvist"_s, UserNameKind::given)}
        << QByteArray("name,type,source,licence\n\"Nordstern\nGmbH\",company,,\n\"Lind\rqvist\",given,,\n");
    // The only row is French while the German list is written, so the header line alone remains.
    QTest::newRow("names of other lists stay out")
        << QList{aName(u"Dupont"_s, UserNameKind::family, u"fr"_s)} << QByteArray("name,type,source,licence\n");
  }
  void theListAsCsv() {
    QFETCH(QList<UserNameRow>, names);
    QFETCH(QByteArray, csv);
    QCOMPARE(name_lists::theListAsCsv(names, u"de"_s), csv);
    // The type words are the file's, not the interface's.
    sentences::theSentencesAreNow(QLocale(u"ar"_s));
    QCOMPARE(name_lists::theListAsCsv(names, u"de"_s), csv);
  }

  void writingTheFile() {
    const QString folder = core_.folder();
    const QString path = folder + u"/de.csv"_s;
    // The result is false on success and true on failure, which is why the good case is negated
    // here and the failing one below is not.
    QVERIFY(!name_lists::writeTheFile(path, "name,type,source,licence\n"));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("name,type,source,licence\n"));

    // A plain file stands where the path needs a folder, so opening anything beneath it fails
    // whatever rights the user running the tests has.
    QFile plain(folder + u"/plain"_s);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString underAFile = folder + u"/plain/de.csv"_s;
    QVERIFY(name_lists::writeTheFile(underAFile, "x"));
    QVERIFY(!QFile::exists(underAFile));
  }

  // The panel -----------------------------------------------------------------------

  void noCandidates() {
    const auto workbench = testing::anOpenedDocument(u"The weather is fine today."_s, u"en"_s);
    QVERIFY(workbench);
    Ground ground;
    NameReviewPanel panel(sentences::current(), *workbench, ground, 380, [] {});
    panel.show();
    QCOMPARE(shownText(panel, u"names-head"_s), u"No names to look at"_s);
    QCOMPARE(shownText(panel, u"names-head-sentence"_s), u"Q knows every name this document uses."_s);
    QVERIFY(panel.findChildren<QWidget*>(u"names-candidate"_s).isEmpty());
    // The user's own names stay within reach even when the document has no candidates.
    QVERIFY(panel.findChild<YourNames*>());
  }

  void candidatesTaughtOrSetAside() {
    withAVault();
    const auto workbench = testing::anOpenedDocument(kNote, u"en"_s);
    QVERIFY(workbench);
    Ground ground;
    NameReviewPanel panel(sentences::current(), *workbench, ground, 380, [] {});
    panel.show();
    QCOMPARE(shownText(panel, u"names-head"_s), u"2 names to look at"_s);
    QCOMPARE(visibleLabels(panel, u"names-candidate-word"_s), (QStringList{u"Brakvelt"_s, u"Quorvant"_s}));
    QCOMPARE(quillet::testing::controlsBreakingTheRule(panel), QStringList());

    core_.forgetSent();
    // Buttons come in the order of the candidates, so index 1 belongs to "Quorvant", and
    // "Brakvelt" must be the word left.
    QTest::mouseClick(panel.findChildren<QButton*>(u"names-ignore"_s).at(1), Qt::LeftButton);
    QTRY_COMPARE(visibleLabels(panel, u"names-candidate-word"_s), QStringList{u"Brakvelt"_s});
    // Setting a candidate aside is settled inside the app: the record was emptied before the
    // click, so any call to the core would show here.
    QVERIFY(core_.sent().isEmpty());

    // With "Quorvant" set aside, the button that still shows can only be the one for "Brakvelt".
    QButton* teach = visibleButton(panel, u"names-teach"_s);
    QCOMPARE(teach->label(), u"Add as family name"_s);
    QTest::mouseClick(teach, Qt::LeftButton);
    // Teaching changes two places, the candidates and the names box. Each has its own wait, so the
    // test passes whichever of them is updated first.
    AWAIT_VERIFY(visibleLabels(panel, u"names-candidate-word"_s).isEmpty());
    AWAIT_VERIFY(visibleLabels(panel, u"names-name"_s).contains(u"Brakvelt"_s));
    QCOMPARE(shownText(panel, u"names-head"_s), u"No names to look at"_s);
  }

  void theActsNeedAnUnlockedVault_data() {
    QTest::addColumn<int>("vault");  // 0 none, 1 locked
    QTest::addColumn<QString>("first");
    QTest::newRow("no vault") << 0 << u"Add a name \u00B7 Needs a vault"_s;
    QTest::newRow("locked") << 1 << u"Add a name \u00B7 Unlock the vault"_s;
  }
  void theActsNeedAnUnlockedVault() {
    QFETCH(int, vault);
    QFETCH(QString, first);
    // Row 0 creates nothing, so the core has no vault at all; row 1 creates one and locks it
    // before the document is opened.
    if (vault == 1) {
      withAVault();
      AWAIT_DONE(api::vaultLock());
    }
    const auto workbench = testing::anOpenedDocument(kNote, u"en"_s);
    QVERIFY(workbench);
    Ground ground;
    int vaultOpened = 0;
    YourNames names(sentences::current(), *workbench, ground, FileSelector(), [&] { ++vaultOpened; });
    names.show();
    QButton* add = visibleButton(names, u"names-add-a-name"_s);
    QCOMPARE(add->label(), first);
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(visibleButton(names, u"names-import-a-list"_s), Qt::LeftButton);
    // Adding and importing each call the callback once instead of starting their own work, which
    // makes two, and the form for a new name stays hidden.
    QCOMPARE(vaultOpened, 2);
    QVERIFY(!names.findChild<QWidget*>(u"names-add-form"_s)->isVisibleTo(&names));
  }

  void addingAName() {
    withAVault();
    const auto workbench = testing::anOpenedDocument(kNote, u"en"_s);
    QVERIFY(workbench);
    Ground ground;
    YourNames names(sentences::current(), *workbench, ground, FileSelector(), [] {});
    names.show();
    QTest::mouseClick(visibleButton(names, u"names-add-a-name"_s), Qt::LeftButton);
    QVERIFY(names.findChild<QWidget*>(u"names-add-form"_s)->isVisibleTo(&names));
    auto* field = names.findChild<QLineEdit*>(u"names-add-field"_s);

    core_.forgetSent();
    // A name of blanks only is refused without asking the core, and the field keeps the three
    // spaces, so what was typed is not lost.
    QTest::keyClicks(field, u"   "_s);
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(core_.sent().isEmpty());
    QCOMPARE(field->text(), u"   "_s);

    // setText replaces the blanks left from the step before. The spaces around the name are there
    // to be trimmed: the row and the stored name must both read "Lindqvist".
    field->setText(u" Lindqvist "_s);
    QTest::keyClick(field, Qt::Key_Return);
    AWAIT_VERIFY(visibleLabels(names, u"names-name"_s).contains(u"Lindqvist"_s));
    QCOMPARE(workbench->userNames().at(0).name(), u"Lindqvist"_s);
    // The test picks no kind, so this fixes family as the form's default.
    QCOMPARE(workbench->userNames().at(0).kind(), UserNameKind::family);
    QVERIFY(field->text().isEmpty());
    // The form stays open for the next name.
    QVERIFY(names.findChild<QWidget*>(u"names-add-form"_s)->isVisibleTo(&names));
  }

  void theReachQuestion_data() {
    QTest::addColumn<std::optional<QString>>("client");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("primary");
    // Without a client there is no button for one and "everywhere" is the filled button; with a
    // client, a third button appears and takes the fill over.
    QTest::newRow("no client") << std::optional<QString>() << QStringList{u"names-reach-offer"_s, u"names-reach-everywhere"_s}
                               << u"names-reach-everywhere"_s;
    QTest::newRow("a client") << std::optional(u"Nordstern"_s)
                              << QStringList{u"names-reach-offer"_s, u"names-reach-everywhere"_s, u"names-reach-client"_s}
                              << u"names-reach-client"_s;
  }
  void theReachQuestion() {
    QFETCH(std::optional<QString>, client);
    QFETCH(QStringList, buttons);
    QFETCH(QString, primary);
    QWidget window;
    window.resize(800, 600);
    window.show();
    const auto answer = name_review::askHowFarAListReaches(&window, sentences::current(), client);
    QStringList shown;
    for (QButton* button : window.findChildren<QButton*>()) {
      if (button->objectName().startsWith(u"names-reach-"_s) && button->isVisibleTo(&window)) {
        shown << button->objectName();
        // Checked for each button shown, so a second filled button fails as surely as a missing
        // one.
        QCOMPARE(button->isFilled(), button->objectName() == primary);
      }
    }
    QCOMPARE(shown, buttons);
    // The client's name stands between the Unicode isolates U+2068 and U+2069, which keep a name
    // written in the other direction from reordering the sentence around it.
    if (client) QCOMPARE(window.findChild<QButton*>(u"names-reach-client"_s)->label(), u"Protect them for \u2068Nordstern\u2069"_s);
    QTest::mouseClick(window.findChild<QButton*>(u"names-reach-offer"_s), Qt::LeftButton);
    QTRY_VERIFY(answer.isDone());
    QCOMPARE(answer.value(), std::optional(ListReach::offer));
    // An offered list is tied to no scope, so the conversion gives nothing for this answer.
    QCOMPARE(name_review::scopeOf(ListReach::offer), std::nullopt);
  }

  void importingAList() {
    withAVault();
    const auto workbench = testing::anOpenedDocument(kNote, u"en"_s);
    QVERIFY(workbench);
    Ground ground;
    auto refreshed = ground.refresh();
    AWAIT_TASK(refreshed);
    const QString path = core_.folder() + u"/names.csv"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("name,type\nLindqvist,family\n");
    // Closing writes out what QFile still buffers; the import would otherwise find an empty or
    // partial file.
    file.close();
    QWidget window;
    window.resize(900, 700);
    // The window owns the box and is declared after the workbench and the ground, so it is
    // destroyed first and the box never outlives the objects it refers to. The questions are
    // looked up under the same window.
    auto* names = new YourNames(sentences::current(), *workbench, ground, answering(path), [] {}, &window);
    window.show();

    QTest::mouseClick(visibleButton(*names, u"names-import-a-list"_s), Qt::LeftButton);
    // The language is asked first and the reach second; the second question appears only after the
    // first is saved.
    QTRY_VERIFY(window.findChild<QButton*>(u"names-language-save"_s));
    QTest::mouseClick(window.findChild<QButton*>(u"names-language-save"_s), Qt::LeftButton);
    QTRY_VERIFY(window.findChild<QButton*>(u"names-reach-offer"_s));
    // Emptied just before the last answer, so that the first call recorded afterwards is the one
    // this answer starts.
    core_.forgetSent();
    QTest::mouseClick(window.findChild<QButton*>(u"names-reach-offer"_s), Qt::LeftButton);
    AWAIT_VERIFY(visibleLabels(*names, u"names-name"_s).contains(u"Lindqvist"_s));
    // value(0) gives an empty string when nothing was sent, so the comparison fails cleanly
    // instead of reading past the end.
    QCOMPARE(core_.sent().value(0), u"importUserNames"_s);
    QVERIFY(workbench->namesSaid());
  }

  void aListThatIsNotUtf8() {
    withAVault();
    const auto workbench = testing::anOpenedDocument(kNote, u"en"_s);
    QVERIFY(workbench);
    Ground ground;
    const QString path = core_.folder() + u"/Namen.csv"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("name,type\nM\xFCller,family\n");  // Latin-1, as a spreadsheet saves it
    file.close();
    YourNames names(sentences::current(), *workbench, ground, answering(path), [] {});
    names.show();
    core_.forgetSent();
    // Called directly and not through the button, so the test can wait for the task itself to end.
    // No question is answered on the way: the file is turned down before one is needed.
    auto imported = names.importAList();
    AWAIT_TASK(imported);
    // The sentence names the file alone, "Namen.csv", without its folder.
    QCOMPARE(workbench->namesSaid(), std::optional(sentences::current().listIsNotUtf8(messages::theirOwnWord(u"Namen.csv"_s))));
    QCOMPARE(shownText(names, u"names-said"_s), *workbench->namesSaid());
    QVERIFY(core_.sent().isEmpty());
  }

  void anExportThatCannotBeWritten() {
    const auto workbench = testing::anOpenedDocument(kNote, u"en"_s);
    QVERIFY(workbench);
    Ground ground;
    QFile plain(core_.folder() + u"/plain"_s);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString path = core_.folder() + u"/plain/de.csv"_s;
    YourNames names(sentences::current(), *workbench, ground, answering(path), [] {});
    auto exported = names.exportTheList(u"de"_s);
    AWAIT_TASK(exported);
    QVERIFY(workbench->namesSaid());
    // Only the start is compared, because the reason that follows comes from the failed write and
    // may differ between systems.
    QVERIFY2(workbench->namesSaid()->startsWith(u"Quillet could not write into "_s + messages::theirOwnWord(path)),
             qPrintable(*workbench->namesSaid()));
    QVERIFY(!QFile::exists(path));
  }
};

}  // namespace quillet::app

// The test class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(quillet::app::NamesPanelTest)
#include "names_panel_test.moc"
