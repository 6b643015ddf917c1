// The main road through the real window by keyboard alone: the first run in
// English, the vault made, a letter added through the file question, every
// waiting word answered by the walk, a word found with the find box and
// protected, a question added, a protected PDF saved from the send sheet,
// the question sent to the loopback fake, one more question in the chat, the
// saved PDF read back, and the vault locked from the top bar and unlocked.
// And a question alone, the first thing in a new conversation, sent at once,
// in English and in Arabic.
// Only Tab, Shift+Tab, Enter, Space, Escape, the arrows, typed text and the
// app's own shortcuts reach the window; the file question is the one seam,
// as the system's dialog is not the app's. What reached the fake carries
// none of the letter's protected values, while the chat and the reading show
// them restored.
#include "keyboard_support.h"

#include "core/session_state/workbench.h"
#include "screens/chat/the_chat.h"
#include "support/window_road.h"
#include "widgets/bits/restored_text.h"
#include "widgets/document_text/document_text_view.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

using testing::enterOn;
using testing::focusedKey;
using testing::press;
using testing::tabTo;
using testing::type;

const QString kPassphrase = u"a passphrase of some length"_s;
const QString kPerson = u"Anna Schneider"_s;
const QString kIban = u"DE89 3704 0044 0532 0130 00"_s;
// No rule knows it: the find box protects it by hand.
const QString kProject = u"Bluebird"_s;
const QString kLetter = u"Dear "_s + kPerson + u",\nplease pay the rent to "_s + kIban +
                        u" by Friday.\nThe garden of "_s + kProject + u" needs water.\n"_s;

// A name and an address for a question asked with no document.
const QString kDoctor = u"Maria Hoffmann"_s;
const QString kDoctorsAddress = u"maria.hoffmann@example.org"_s;

QString textOf(const QWidget* widget) {
  if (const auto* view = qobject_cast<const DocumentTextView*>(widget)) return view->text();
  if (const auto* runs = qobject_cast<const TextOfRuns*>(widget)) return runs->document().toPlainText();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  return {};
}

// Types any text into the focused control, one character a key: a key of
// its own carries a letter no Latin key has.
void typeAnyText(const QString& text) {
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) return;
  for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Every text of that key shown now, one after another.
QString everyTextOf(const QString& key) {
  QString all;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (QWidget* found : top->findChildren<QWidget*>(key)) all += textOf(found) + u"\n"_s;
  }
  return all;
}

}  // namespace

class KeyboardRoadTest : public testing::WindowRoadTestCase {
  Q_OBJECT

 private slots:

  void theMainRoadByKeyboardAlone() {
    testing::TheWholeWindow whole;
    QVERIFY(whole.ready());
    testing::FakeProvider& fake = whole.fake;
    testing::AWindow& shell = whole.shell;
    AWAIT_COMPARE(shell.view->shownScreen(), ShellScreen::firstRun);

    // The first run, in English, on to a vault.
    QVERIFY(enterOn(shell, u"first-run-language-en"_s));
    QVERIFY(enterOn(shell, u"first-run-start"_s));
    QVERIFY(enterOn(shell, u"first-run-create-vault"_s));
    QTRY_COMPARE(shell.view->shownScreen(), ShellScreen::vault);
    for (const QString& key : {u"passphrase-first"_s, u"passphrase-second"_s}) {
      QVERIFY(tabTo(shell, key));
      type(kPassphrase);
    }
    QVERIFY(enterOn(shell, u"passphrase-go"_s));
    AWAIT_VERIFY(shell.ground.vaultUnlocked());
    // The screen is built anew for the open vault once the whole home is
    // read; a key pressed on the old one would go with it.
    AWAIT_VERIFY(shell.find(u"vault-search"_s));
    // The provider is the fake, kept in the vault.
    AWAIT_VALUE(provider, api::connectProvider(ProviderId(u"openai"_s), u""_s, fake.url(), std::nullopt));
    QVERIFY(provider.connected());
    QVERIFY(enterOn(shell, u"vault-back"_s));
    AWAIT_COMPARE(shell.view->shownScreen(), ShellScreen::workspace);

    // The letter, through the file question, read in English.
    const QString letter = core_.folder() + u"/letter.txt"_s;
    {
      QFile file(letter);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.write(kLetter.toUtf8()) > 0);
    }
    shell.answers << letter;
    QVERIFY(enterOn(shell, u"the-way-in-add"_s));
    QVERIFY(enterOn(shell, u"new-session-language-en"_s));
    AWAIT_VERIFY(shell.state.documentIsPresent());
    Workbench& open = *shell.state.workbench();
    AWAIT_VERIFY(!open.suggested().isEmpty());

    // The walk: each waiting word in its bubble, protected by Enter.
    QVERIFY(enterOn(shell, u"acts-review"_s));
    for (int answered = 0; !open.suggested().isEmpty(); ++answered) {
      QVERIFY2(answered < 20, "the walk does not end");
      const qsizetype waiting = open.suggested().size();
      AWAIT_COMPARE(focusedKey(), u"word-protect"_s);
      QVERIFY(press(Qt::Key_Return));
      AWAIT_VERIFY(open.suggested().size() < waiting);
    }

    // The find box, by its shortcut: the project's name found and protected.
    const qsizetype tokensBefore = open.snapshot()->tokens().size();
    QVERIFY(press(Qt::Key_F, Qt::ControlModifier));
    QTRY_COMPARE(focusedKey(), u"find-field"_s);
    type(kProject);
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(enterOn(shell, u"find-protect"_s));
    AWAIT_VERIFY(open.snapshot()->tokens().size() > tokensBefore);

    // The question, added to what will leave.
    QVERIFY(tabTo(shell, u"workspace-question"_s));
    type(u"When is the rent due?"_s);
    QVERIFY(enterOn(shell, u"workspace-question-attach"_s));
    AWAIT_COMPARE(open.question(), u"When is the rent due?"_s);

    // The send sheet: a protected PDF saved under a name typed, then the
    // protected text sent to the fake.
    QVERIFY(enterOn(shell, u"top-bar-ai"_s));
    QVERIFY(enterOn(shell, u"send-sheet-save"_s));
    QVERIFY(tabTo(shell, u"the-name-for-the-file"_s));
    type(u"Rent"_s);
    QVERIFY(enterOn(shell, u"the-name-for-the-file-save"_s));
    AWAIT_VERIFY(shell.find(u"send-sheet-saved"_s));
    QString pdf;
    QDirIterator written(core_.folder() + u"/Documents"_s, {u"*.pdf"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (written.hasNext()) pdf = written.next();
    QVERIFY2(!pdf.isEmpty(), "no PDF in the documents folder");
    QVERIFY(enterOn(shell, u"send-sheet-send-openai"_s));
    AWAIT_VERIFY(open.turns().size() == 1 && !open.asking());
    // The answer with the values put back shows when asked for.
    QVERIFY(enterOn(shell, TheChat::showTheText(0)));
    AWAIT_VERIFY(shell.find(u"the-chat-restored"_s));
    // The fake says back what it was sent: the letter, its values restored.
    const QString answered = everyTextOf(u"the-chat-restored"_s);
    for (const QString& value : {kPerson, kIban, kProject}) QVERIFY2(answered.contains(value), qPrintable(value));

    // Once more in the chat, sent by its shortcut.
    QVERIFY(tabTo(shell, u"the-chat-compose"_s));
    type(u"And what if it is late?"_s);
    QVERIFY(press(Qt::Key_Return, Qt::ControlModifier));
    AWAIT_VERIFY(open.turns().size() == 2 && !open.asking());
    QVERIFY(enterOn(shell, TheChat::showTheText(1)));
    AWAIT_VERIFY(everyTextOf(u"the-chat-restored"_s).contains(u"what if it is late"_s));

    // Nothing protected reached the provider, raw or inside its JSON.
    fake.stop();
    QVERIFY(!fake.requestBodies().isEmpty());
    QCOMPARE(fake.leaks({kPerson, kIban, kProject}), QStringList());

    // The saved PDF read back from the top bar, every value restored.
    shell.answers << pdf;
    QVERIFY(enterOn(shell, u"top-bar-q-pdf"_s));
    AWAIT_VERIFY(shell.find(u"the-reading-text"_s));
    const QString reading = textOf(shell.find(u"the-reading-text"_s));
    for (const QString& value : {kPerson, kIban, kProject}) QVERIFY2(reading.contains(value), qPrintable(value));
    QVERIFY(enterOn(shell, u"the-reading-close"_s));
    QTRY_VERIFY(!shell.find(u"the-reading-text"_s));

    // The vault locked from the top bar's vault fact, by its menu.
    QVERIFY(enterOn(shell, u"vault-fact"_s));
    QTRY_VERIFY(QApplication::activePopupWidget());
    QVERIFY(press(Qt::Key_Down));
    QVERIFY(press(Qt::Key_Down));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu && menu->activeAction());
    QCOMPARE(menu->activeAction()->data().toString(), u"lock"_s);
    QVERIFY(press(Qt::Key_Return));
    AWAIT_VERIFY(!shell.ground.vaultUnlocked());

    // And unlocked again through the vault screen.
    QVERIFY(enterOn(shell, u"vault-fact"_s));
    AWAIT_COMPARE(shell.view->shownScreen(), ShellScreen::vault);
    QVERIFY(tabTo(shell, u"passphrase-first"_s));
    type(kPassphrase);
    QVERIFY(press(Qt::Key_Return));
    AWAIT_VERIFY(shell.ground.vaultUnlocked());
  }

  void aQuestionAloneFromANewConversation_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("question");
    QTest::newRow("en") << u"en"_s << u"Write a thank-you note to Dr. "_s + kDoctor + u", "_s + kDoctorsAddress +
                                           u", for her help."_s;
    QTest::newRow("ar") << u"ar"_s << u"اكتب رسالة شكر إلى الدكتورة "_s + kDoctor + u"، "_s + kDoctorsAddress +
                                           u"، على مساعدتها."_s;
  }

  // A question alone, the first thing in a new conversation, sent at once
  // from "Choose who answers": it goes at the first press, with the tokens
  // the Safe column shows and none of the question's values.
  void aQuestionAloneFromANewConversation() {
    QFETCH(QString, language);
    QFETCH(QString, question);
    testing::speak(language);
    testing::TheWholeWindow whole;
    QVERIFY(whole.ready());
    testing::FakeProvider& fake = whole.fake;
    testing::AWindow& shell = whole.shell;
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(created);
    AWAIT_VALUE(home, api::homeSnapshot());
    AWAIT_DONE(api::saveSettings(withPreferences(home.settings(), {.firstRunCompleted = true})));
    AWAIT_VALUE(provider, api::connectProvider(ProviderId(u"openai"_s), u""_s, fake.url(), std::nullopt));
    QVERIFY(provider.connected());
    auto read = shell.ground.refresh();
    AWAIT_TASK(read);
    AWAIT_VERIFY(shell.find(u"the-way-in-add"_s));

    QVERIFY(tabTo(shell, u"workspace-question"_s));
    typeAnyText(question);
    QVERIFY(enterOn(shell, u"workspace-question-attach"_s));
    QVERIFY(enterOn(shell, u"new-session-language-"_s + language));
    AWAIT_VERIFY(shell.state.workbench() && shell.state.workbench()->question() == question);
    Workbench& open = *shell.state.workbench();
    AWAIT_VERIFY(open.snapshot() && open.snapshot()->payload());
    QVERIFY2(open.suggested().isEmpty(), "a word of the question waits");

    QVERIFY(enterOn(shell, u"safe-footer-choose"_s));
    QVERIFY(enterOn(shell, u"send-sheet-send-openai"_s));
    AWAIT_VERIFY(!open.asking() && (open.turns().size() == 1 || open.trouble()));
    QVERIFY2(!open.trouble(), qPrintable(open.trouble().value_or(QString())));
    QCOMPARE(open.turns().size(), 1);

    fake.stop();
    QCOMPARE(fake.requestBodies().size(), 1);
    QCOMPARE(fake.leaks({kDoctor, kDoctorsAddress}), QStringList());
    const QString shown = textOf(shell.find(u"workspace-safe-text"_s));
    QVERIFY2(shown.contains(u"__Q_"_s), qPrintable(shown));
    // What the Safe column shows is what reached the provider.
    QCOMPARE(fake.leaks({shown}), QStringList{shown});
    AWAIT_VALUE(conversations, api::conversations());
    QCOMPARE(conversations.size(), 1);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::KeyboardRoadTest)
#include "keyboard_road_test.moc"
