// The sessions room of the settings panel on the real core, with an unlocked
// vault: the stored conversations listed highest number first whatever order
// the core gives them in; beginning one with a name and a language; entering
// one and going to one by its name; a session whose file cannot be read;
// renaming one; deleting one only on yes, never when the dialog is put away,
// starting from zero when it was the open one.
#include "settings_panel_support.h"

#include "support/damaged_files.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/trouble.h"
#include "widgets/overlay/overlay.h"

#include "bridge/api.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using testing::ShownPanel;

const QString kPassphrase = u"a passphrase of some length"_s;

// The ways of putting a dialog away without an answer.
const QString kEscape = u"Escape"_s;
const QString kClickBeside = u"a click beside it"_s;

// Answers the stored conversations in an order of the test's choosing: the
// core's rows sorted by number, then taken at `order`'s indexes.
class ConversationsInAnOrder : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  std::vector<int> order;

  Pending<CallResult<QList<ConversationRow>>> qCoreApiConversations() const override {
    Pending<CallResult<QList<ConversationRow>>> answer;
    ForwardingBridgeApi::qCoreApiConversations().then(
        QCoreApplication::instance(), [answer, order = order](const CallResult<QList<ConversationRow>>& read) {
          if (!read) return answer.complete(read);
          QList<ConversationRow> rows = *read;
          std::ranges::sort(rows, {}, [](const ConversationRow& row) { return row.id(); });
          QList<ConversationRow> given;
          for (const int i : order) given << rows.at(i);
          answer.complete(given);
        });
    return answer;
  }
};

// The numbers of the rows the room shows, from the top down.
QList<quint32> rowsFromTheTop(const ShownPanel& shown) {
  static const QRegularExpression key(u"^session-row-(\\d+)$"_s);
  QList<QWidget*> rows = shown.panel->findChildren<QWidget*>(key);
  std::ranges::sort(rows, {}, [&](const QWidget* row) { return row->mapTo(shown.panel, QPoint()).y(); });
  QList<quint32> numbers;
  for (const QWidget* row : rows) numbers << key.match(row->objectName()).captured(1).toUInt();
  return numbers;
}

// The control `key` in the row of conversation `number`.
template <class T = QAbstractButton>
T* inRow(const ShownPanel& shown, quint32 number, const QString& key) {
  const QWidget* row = shown.find(u"session-row-"_s + QString::number(number));
  return row ? row->findChild<T*>(key) : nullptr;
}

// A control of the dialog open over the panel; none once it closed.
template <class T = QAbstractButton>
T* inTheDialog(ShownPanel& shown, const QString& key) {
  T* control = shown.window.findChild<T*>(key);
  return control && control->isVisible() ? control : nullptr;
}

std::optional<QList<ConversationRow>> storedNow() {
  const auto read = testing::awaited(api::conversations());
  if (!read || !*read) return std::nullopt;
  return **read;
}

bool stored(quint32 number) {
  const auto rows = storedNow();
  return rows && std::ranges::any_of(*rows, [&](const ConversationRow& row) { return row.id() == number; });
}

}  // namespace

class SessionsRoomTest : public testing::RealCoreTestCase {
  Q_OBJECT

  static bool withAVault() {
    const auto created = testing::awaited(api::vaultCreateWithPassphrase(kPassphrase));
    return created && *created;
  }

  // An unlocked vault with conversations of these names, begun in this
  // order: the last is the open one. Their numbers, in the same order.
  static QList<quint32> conversations(const QStringList& names) {
    if (!withAVault()) return {};
    QList<quint32> numbers;
    for (const QString& name : names) {
      const auto row = testing::awaited(api::conversationBegin(name, std::nullopt));
      if (!row || !*row) return {};
      numbers << (*row)->id();
    }
    return numbers;
  }

 private slots:
  void theHighestNumberComesFirst_data() {
    QTest::addColumn<std::vector<int>>("order");
    QTest::newRow("given lowest first") << std::vector<int>{0, 1, 2};
    QTest::newRow("given highest first") << std::vector<int>{2, 1, 0};
    QTest::newRow("given out of order") << std::vector<int>{1, 2, 0};
  }
  void theHighestNumberComesFirst() {
    QFETCH(std::vector<int>, order);
    // Names that the alphabet puts in neither order of their numbers.
    const QList<quint32> numbers = conversations({u"Lease"_s, u"Rent"_s, u"Deposit"_s});
    QCOMPARE(numbers.size(), 3);
    core_.putInFront<ConversationsInAnOrder>().order = order;
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::sessions));
    QList<quint32> highestFirst = numbers;
    std::ranges::sort(highestFirst, std::greater<>());
    QTRY_COMPARE(rowsFromTheTop(shown), highestFirst);
  }

  // Begin waits for a language; a blank name begins nothing; a name begins a
  // conversation in the chosen language, says so, and starts from zero.
  void beginningASession() {
    QVERIFY(withAVault());
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::sessions));
    QVERIFY(shown.shows(u"settings-new-session"_s));
    QTest::keyClicks(shown.find<QLineEdit>(u"session-name"_s), u"   "_s);
    QVERIFY(!shown.find<QButton>(u"session-begin"_s)->isEnabled());

    QVERIFY(shown.find(u"session-pack-de"_s));
    // A pick rebuilds the room: its new controls are pressed as they are.
    shown.find<QAbstractButton>(u"session-pack-de"_s)->click();
    QButton* begin = shown.find<QButton>(u"session-begin"_s);
    QVERIFY(begin->isEnabled());
    core_.forgetSent();
    begin->click();
    QTest::keyClick(shown.find<QLineEdit>(u"session-name"_s), Qt::Key_Return);
    QCOMPARE(core_.sent(), QStringList());
    QCOMPARE(shown.fromZero, 0);

    QLineEdit* name = shown.find<QLineEdit>(u"session-name"_s);
    name->clear();
    QTest::keyClicks(name, u" Lease "_s);
    shown.find<QButton>(u"session-begin"_s)->click();
    AWAIT_COMPARE(shown.fromZero, 1);
    QVERIFY2(!shown.ground.trouble(), qPrintable(shown.ground.trouble().value_or(QString())));
    const std::optional<ConversationRow> begun = shown.ground.openSessionRow();
    QVERIFY(begun);
    QCOMPARE(begun->name(), u"Lease"_s);
    QCOMPARE(begun->pack(), std::optional(u"de"_s));
    QCOMPARE(rowsFromTheTop(shown), QList<quint32>{begun->id()});
    QCOMPARE(shown.find<QLabel>(u"session-said"_s)->text(), testing::english().begunNoDocumentOpen());
    QVERIFY(shown.find<QLineEdit>(u"session-name"_s)->text().isEmpty());
  }

  // "Enter" moves into that conversation; its name goes to it through the
  // shell; the open one offers no "Enter".
  void enteringAndGoingToASession() {
    const QList<quint32> numbers = conversations({u"Rent"_s, u"Lease"_s});
    QCOMPARE(numbers.size(), 2);
    const quint32 other = numbers[0];
    const quint32 open = numbers[1];
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::sessions));
    QCOMPARE(shown.ground.openConversation(), std::optional(open));
    QVERIFY(!inRow(shown, open, u"session-enter"_s));

    QTest::mouseClick(inRow(shown, other, u"open-this-conversation"_s), Qt::LeftButton);
    QCOMPARE(shown.wentTo, QList<quint32>{other});
    QCOMPARE(shown.ground.openConversation(), std::optional(open));

    QTest::mouseClick(inRow(shown, other, u"session-enter"_s), Qt::LeftButton);
    AWAIT_COMPARE(shown.ground.openConversation(), std::optional(other));
    QTRY_VERIFY(!inRow(shown, other, u"session-enter"_s));
    QVERIFY(inRow(shown, open, u"session-enter"_s));
    const auto opened = testing::awaited(api::conversationOpen());
    QVERIFY(opened && *opened);
    QCOMPARE(**opened, std::optional(other));
  }

  // A session whose file cannot be read (a byte flipped, the file cut to 10
  // bytes) says so in its row, in its own name, and entering it is refused
  // with the same sentence, not the vault's: the one open before stays open.
  void aSessionThatCannotBeRead_data() {
    QTest::addColumn<bool>("cut");
    QTest::newRow("a flipped byte") << false;
    QTest::newRow("a file cut to 10 bytes") << true;
  }
  void aSessionThatCannotBeRead() {
    QFETCH(bool, cut);
    const QList<quint32> numbers = conversations({u"Rent"_s, u"Lease"_s});
    QCOMPARE(numbers.size(), 2);
    const quint32 rent = numbers[0];
    const quint32 lease = numbers[1];
    // As in the program's next run, where entering a conversation reads its
    // file.
    AWAIT_DONE(api::vaultLock());
    AWAIT_DONE(api::setDataDir(core_.dataDir()));
    const QString file = testing::sessionFile(core_.dataDir(), rent);
    QVERIFY(cut ? testing::cutTo(file, 10) : testing::flipBytes(file, 1));
    AWAIT_VALUE(unlocked, api::vaultUnlockWithPassphrase(kPassphrase));
    Q_UNUSED(unlocked);
    AWAIT_VALUE(entered, api::conversationEnter(lease, std::nullopt));
    Q_UNUSED(entered);

    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::sessions));
    const QString sentence = testing::english().sessionUnreadable(testing::isolated(u"Rent"_s));
    auto* unread = inRow<QLabel>(shown, rent, u"session-unread"_s);
    QVERIFY(unread);
    QCOMPARE(unread->text(), sentence);
    QVERIFY(!inRow<QLabel>(shown, lease, u"session-unread"_s));

    QTest::mouseClick(inRow(shown, rent, u"session-enter"_s), Qt::LeftButton);
    AWAIT_VERIFY(shown.find<Trouble>(u"sessions-trouble"_s));
    QCOMPARE(shown.find<Trouble>(u"sessions-trouble"_s)->text(), sentence);
    QCOMPARE(shown.ground.openConversation(), std::optional(lease));
  }

  // Only a name that is not blank and not the one it has is sent, trimmed.
  void renamingASession_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("a new name, trimmed") << u"  Lease "_s << u"rename-it"_s << u"Lease"_s;
    QTest::newRow("blanks only") << u"   "_s << u"rename-it"_s << u"Rent"_s;
    QTest::newRow("its own name") << u"Rent"_s << u"rename-it"_s << u"Rent"_s;
    QTest::newRow("keep the name") << u"Lease"_s << u"keep-the-name"_s << u"Rent"_s;
  }
  void renamingASession() {
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, name);
    const QList<quint32> numbers = conversations({u"Rent"_s, u"Other"_s});
    QCOMPARE(numbers.size(), 2);
    const quint32 rent = numbers[0];
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::sessions));
    QTest::mouseClick(inRow(shown, rent, u"session-rename"_s), Qt::LeftButton);
    QLineEdit* field = inTheDialog<QLineEdit>(shown, u"rename-this-session"_s);
    QVERIFY(field);
    QTest::keyClicks(field, typed);
    // Enter in the field does not answer.
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(inTheDialog<QLineEdit>(shown, u"rename-this-session"_s));
    core_.forgetSent();
    QTest::mouseClick(inTheDialog(shown, button), Qt::LeftButton);
    const bool renames = name != u"Rent";
    if (renames) {
      AWAIT_COMPARE(shown.ground.rowOfSession(rent)->name(), name);
      QCOMPARE(core_.sent().value(0), u"conversationRename"_s);
    } else {
      QCOMPARE(core_.sent(), QStringList());
    }
    const auto rows = storedNow();
    QVERIFY(rows);
    const auto row = std::ranges::find_if(*rows, [&](const ConversationRow& r) { return r.id() == rent; });
    QVERIFY(row != rows->end());
    QCOMPARE(row->name(), name);
  }

  // A document kept in a session opens from its entry, and takes the name
  // typed for it; "Keep the name" leaves it as it was.
  void aKeptDocument_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("renamed") << u"rename-it"_s << u"The letter"_s;
    QTest::newRow("its name kept") << u"keep-the-name"_s << QString();
  }

  void aKeptDocument() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    QVERIFY(withAVault());
    const auto session = testing::awaited(api::openSession(std::nullopt, u"en"_s));
    QVERIFY(session && *session);
    const auto row = testing::awaited(api::conversationBegin(u"Rent"_s, **session));
    QVERIFY(row && *row);
    const quint32 rent = (*row)->id();
    const auto imported = testing::awaited(
        api::importDocument(**session, u"letter.txt"_s, "Dear Anna Schneider,\nthe rent is due.\n", DocumentKind::txt));
    QVERIFY(imported && *imported);
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::sessions));
    QVERIFY(!shown.ground.keptBySession().value(rent).isEmpty());
    const KeptRow kept = shown.ground.keptBySession().value(rent).first();
    auto* link = shown.find<QAbstractButton>(u"kept-%1-%2"_s.arg(rent).arg(kept.label()));
    QVERIFY(link);
    link->click();
    QCOMPARE(shown.opened, (QList<ShownPanel::Opened>{{rent, kept.number(), kept.chat()}}));

    auto* rename = shown.find<QAbstractButton>(u"kept-rename-%1-%2"_s.arg(rent).arg(kept.label()));
    QVERIFY(rename);
    rename->click();
    QTRY_VERIFY(inTheDialog<QLineEdit>(shown, u"rename-this-document"_s));
    QTest::keyClicks(inTheDialog<QLineEdit>(shown, u"rename-this-document"_s), u"The letter"_s);
    core_.forgetSent();
    QTest::mouseClick(inTheDialog(shown, button), Qt::LeftButton);
    QTRY_VERIFY(!inTheDialog<QLineEdit>(shown, u"rename-this-document"_s));
    if (name.isEmpty()) {
      QCOMPARE(core_.sent(), QStringList());
    } else {
      AWAIT_COMPARE(core_.sent().value(0), u"renameKeptDocument"_s);
    }
    QVERIFY(shown.refresh());
    QCOMPARE(shown.ground.keptBySession().value(rent).first().name(), name.isEmpty() ? kept.name() : name);
  }

  // "Keep it" and putting the dialog away (Escape, a click beside it) keep
  // the conversation; only "Delete the session" forgets it, and the room
  // starts from zero only when it was the open one.
  void deletingASession_data() {
    QTest::addColumn<bool>("theOpenOne");
    QTest::addColumn<QString>("answer");  // a button's key, or how the dialog is put away
    QTest::addColumn<bool>("forgotten");
    QTest::newRow("keep another") << false << u"keep-it"_s << false;
    QTest::newRow("keep the open one") << true << u"keep-it"_s << false;
    QTest::newRow("put away by Escape, another") << false << kEscape << false;
    QTest::newRow("put away by Escape, the open one") << true << kEscape << false;
    QTest::newRow("put away by a click beside it, another") << false << kClickBeside << false;
    QTest::newRow("put away by a click beside it, the open one") << true << kClickBeside << false;
    QTest::newRow("delete another") << false << u"delete-the-session"_s << true;
    QTest::newRow("delete the open one") << true << u"delete-the-session"_s << true;
  }
  void deletingASession() {
    QFETCH(bool, theOpenOne);
    QFETCH(QString, answer);
    QFETCH(bool, forgotten);
    const QList<quint32> numbers = conversations({u"Rent"_s, u"Lease"_s});
    QCOMPARE(numbers.size(), 2);
    const quint32 target = theOpenOne ? numbers[1] : numbers[0];
    const quint32 untouched = theOpenOne ? numbers[0] : numbers[1];
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::sessions));
    QTest::mouseClick(inRow(shown, target, u"session-delete"_s), Qt::LeftButton);
    QVERIFY(inTheDialog(shown, u"keep-it"_s));
    core_.forgetSent();
    if (answer == kEscape) {
      QTest::keyClick(inTheDialog(shown, u"keep-it"_s), Qt::Key_Escape);
    } else if (answer == kClickBeside) {
      Overlay* overlay = Overlay::topmostIn(&shown.window);
      QVERIFY(overlay);
      QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, 4));
    } else {
      QTest::mouseClick(inTheDialog(shown, answer), Qt::LeftButton);
    }
    if (forgotten) {
      AWAIT_VERIFY(!shown.ground.rowOfSession(target));
      QTRY_COMPARE(rowsFromTheTop(shown), QList<quint32>{untouched});
      QCOMPARE(core_.sent().value(0), u"conversationForget"_s);
    } else {
      QVERIFY(!inTheDialog(shown, u"keep-it"_s));
      // Whatever a wrong answer would start is on its way by now.
      QVERIFY2(!core_.sent().contains(u"conversationForget"_s), qPrintable(core_.sent().join(u", "_s)));
    }
    QCOMPARE(stored(target), !forgotten);
    QVERIFY(stored(untouched));
    QCOMPARE(shown.fromZero, forgotten && theOpenOne ? 1 : 0);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::SessionsRoomTest)
#include "sessions_room_test.moc"
