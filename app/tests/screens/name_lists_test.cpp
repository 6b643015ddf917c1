// The user's name lists in the names box on the real core, with an unlocked
// vault and a note open: a list turned off and on by its switch; "Remove
// list" taking the list only on "Remove"; "Move to…" moving it only to
// another language; and a name forgotten by its own button. What the core
// holds afterwards is read back from it, and the rows that did not change
// keep their widgets.
#include "screens/names/your_names.h"

#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "opened_document_support.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/q_button.h"
#include "widgets/language_list/language_choices.h"

#include "bridge/api.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kNote = u"Meeting with Anna Brakvelt and Peter Quorvant on Monday. Brakvelt pays."_s;
const QString kPassphrase = u"a passphrase of some length"_s;

// The box over an open note, in a window of its own so that its dialogs
// open over it.
struct Box {
  Ground ground;
  std::unique_ptr<Workbench> workbench;
  QWidget window;
  YourNames* names = nullptr;

  // The head of the list of `language`.
  QWidget* head(const QString& language) const {
    for (QWidget* head : names->findChildren<QWidget*>(u"names-list-head"_s)) {
      const auto* label = head->findChild<QLabel*>(u"names-list-language"_s);
      if (label && label->text() == ground.languageName(language)) return head;
    }
    return nullptr;
  }
  // Picks `entry` from the menu of the list of `language`, as a tap on it
  // does: the menu closes, then the entry runs.
  bool choose(const QString& language, const QString& entry) const {
    QWidget* list = head(language);
    auto* button = list ? list->findChild<QButton*>(u"names-list-menu"_s) : nullptr;
    if (!button) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    auto* menu = button->findChild<QMenu*>();
    if (!menu || !menu->isVisible()) return false;
    const QList<QAction*> actions = menu->actions();
    const auto action = std::ranges::find_if(actions, [&](const QAction* a) { return a->text() == entry; });
    if (action == actions.end()) return false;
    menu->close();
    (*action)->trigger();
    return true;
  }
  // The row of the name `name`.
  QWidget* nameRow(const QString& name) const {
    for (QWidget* row : names->findChildren<QWidget*>(u"names-name-row"_s)) {
      const auto* label = row->findChild<QLabel*>(u"names-name"_s);
      if (label && label->text() == name) return row;
    }
    return nullptr;
  }
  // A control of the dialog open over the box; none once it closed.
  template <class T = QAbstractButton>
  T* inTheDialog(const QString& key) const {
    T* control = window.findChild<T*>(key);
    return control && control->isVisible() ? control : nullptr;
  }
  // Whether the change begun has ended and the box shows its end. The
  // workbench's busy flag falls unannounced twice within one change (before
  // the names are read back, and before the rescan's reading lands); the
  // box's own buttons, pressable again, come only with the last reading.
  bool settled() const {
    return !workbench->busy() && names->findChild<QButton*>(u"names-add-a-name"_s)->isEnabled();
  }
};

std::optional<QList<UserListRow>> listsNow() {
  const auto read = testing::awaited(api::userLists());
  if (!read || !*read) return std::nullopt;
  return **read;
}

std::optional<UserListRow> listOf(const QString& language) {
  const auto lists = listsNow();
  if (!lists) return std::nullopt;
  const auto list = std::ranges::find_if(*lists, [&](const UserListRow& l) { return l.language() == language; });
  return list == lists->end() ? std::nullopt : std::optional(*list);
}

QStringList namesNow() {
  QStringList names;
  const auto read = testing::awaited(api::userNames(std::nullopt));
  if (read && *read) {
    for (const UserNameRow& row : **read) names << row.name();
  }
  return names;
}

}  // namespace

class NameListsTest : public testing::RealCoreTestCase {
  Q_OBJECT

  // Two Swedish names and a German one in lists of their own.
  std::unique_ptr<Box> opened() {
    const auto created = testing::awaited(api::vaultCreateWithPassphrase(kPassphrase));
    if (!created || !*created) return nullptr;
    auto box = std::make_unique<Box>();
    box->workbench = testing::anOpenedDocument(kNote, u"en"_s);
    if (!box->workbench) return nullptr;
    for (const auto& [name, list] : {std::pair(u"Lindqvist"_s, u"sv"_s), std::pair(u"Berglund"_s, u"sv"_s),
                                     std::pair(u"Schneider"_s, u"de"_s)}) {
      const auto added = testing::awaited(api::addUserName(name, UserNameKind::family, false, list));
      if (!added || !*added) return nullptr;
    }
    auto home = box->ground.refresh();
    auto names = box->workbench->refreshUserNames();
    if (!QTest::qWaitFor([&] { return home.isDone() && names.isDone(); }, testing::coreWaitMs)) return nullptr;
    box->window.resize(900, 700);
    box->names = new YourNames(testing::catalogueOf(u"en"_s), *box->workbench, box->ground, FileSelector(), [] {},
                               &box->window);
    box->names->resize(420, 700);
    box->window.show();
    if (!QTest::qWaitForWindowExposed(&box->window) || !box->head(u"sv"_s) || !box->head(u"de"_s)) return nullptr;
    core_.forgetSent();
    return box;
  }

 private slots:
  void theSwitchTurnsAListOffAndOn() {
    const auto box = opened();
    QVERIFY(box);
    // The other list's rows are the same widgets all along.
    const QPointer<QWidget> otherHead = box->head(u"de"_s);
    const QPointer<QWidget> otherName = box->nameRow(u"Schneider"_s);
    QVERIFY(otherName);
    for (const bool on : {false, true}) {
      auto* toggle = box->head(u"sv"_s)->findChild<QCheckBox*>(u"names-list-switch"_s);
      QCOMPARE(toggle->isChecked(), !on);
      QCOMPARE(toggle->toolTip(), on ? u"Use these names again"_s : u"Stop using these names"_s);
      toggle->click();
      AWAIT_VERIFY(box->settled() && box->head(u"sv"_s) &&
                   box->head(u"sv"_s)->findChild<QCheckBox*>(u"names-list-switch"_s)->isChecked() == on);
      QCOMPARE(listOf(u"sv"_s)->enabled(), on);
      // The other list is not touched.
      QVERIFY(listOf(u"de"_s)->enabled());
      QVERIFY(otherHead && otherName);
      QCOMPARE(box->head(u"de"_s), otherHead.data());
      QCOMPARE(box->nameRow(u"Schneider"_s), otherName.data());
    }
  }

  // Only "Remove" takes the list and its names; "Keep it" and putting the
  // dialog away leave both.
  void removingAList_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("keep it") << u"names-keep-it"_s << false;
    QTest::newRow("put away") << QString() << false;
    QTest::newRow("remove") << u"names-remove"_s << true;
  }
  void removingAList() {
    QFETCH(QString, answer);
    QFETCH(bool, removed);
    const auto box = opened();
    QVERIFY(box);
    QVERIFY(box->choose(u"sv"_s, u"Remove list"_s));
    AWAIT_VERIFY(box->inTheDialog(u"names-remove"_s));
    // The dialog says how many names go with the list.
    const QList<QLabel*> said = box->window.findChildren<QLabel*>();
    const QString cost = testing::english().namesGoWithItCount(2);
    QVERIFY(std::ranges::any_of(said, [&](const QLabel* label) { return label->text() == cost; }));
    if (answer.isEmpty()) {
      QTest::keyClick(box->inTheDialog(u"names-remove"_s), Qt::Key_Escape);
    } else {
      QTest::mouseClick(box->inTheDialog(answer), Qt::LeftButton);
    }
    QTRY_VERIFY(!box->inTheDialog(u"names-remove"_s));
    // Whatever the answer starts is on its way by now.
    if (removed) {
      AWAIT_VERIFY(box->settled() && !box->head(u"sv"_s));
    } else {
      QVERIFY2(!core_.sent().contains(u"forgetUserList"_s), qPrintable(core_.sent().join(u", "_s)));
      QVERIFY(box->head(u"sv"_s));
    }
    QCOMPARE(listOf(u"sv"_s).has_value(), !removed);
    const QStringList names = namesNow();
    QCOMPARE(names.contains(u"Lindqvist"_s), !removed);
    QCOMPARE(names.contains(u"Berglund"_s), !removed);
    QVERIFY(names.contains(u"Schneider"_s));
  }

  // The dialog starts at the document's language; the list moves only to
  // another one, and only on "Save".
  void movingAList_data() {
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("movedTo");
    QTest::newRow("the document's language") << QString() << u"names-language-save"_s << u"en"_s;
    QTest::newRow("a language picked") << u"fr"_s << u"names-language-save"_s << u"fr"_s;
    QTest::newRow("its own language") << u"sv"_s << u"names-language-save"_s << QString();
    QTest::newRow("cancelled") << u"fr"_s << u"cancel"_s << QString();
  }
  void movingAList() {
    QFETCH(QString, picked);
    QFETCH(QString, answer);
    QFETCH(QString, movedTo);
    const auto box = opened();
    QVERIFY(box);
    QVERIFY(box->choose(u"sv"_s, u"Move to\u2026"_s));
    QTRY_VERIFY(box->inTheDialog(answer));
    if (!picked.isEmpty()) {
      auto* choice = box->window.findChild<LanguageChoice*>(u"language-choice-"_s + picked);
      QVERIFY2(choice, qPrintable(picked));
      choice->click();
    }
    QTest::mouseClick(box->inTheDialog(answer), Qt::LeftButton);
    QTRY_VERIFY(!box->inTheDialog(answer));
    if (movedTo.isEmpty()) {
      QVERIFY2(!core_.sent().contains(u"moveUserList"_s), qPrintable(core_.sent().join(u", "_s)));
      QVERIFY(listOf(u"sv"_s));
      return;
    }
    AWAIT_VERIFY(box->settled() && box->head(movedTo) && !box->head(u"sv"_s));
    QVERIFY(!listOf(u"sv"_s));
    const std::optional<UserListRow> moved = listOf(movedTo);
    QVERIFY(moved);
    QCOMPARE(moved->names(), 2u);
    QCOMPARE(listOf(u"de"_s)->names(), 1u);
  }

  // A name's own button forgets that name alone; the rows of the others,
  // in its list and in the other, are the same widgets afterwards.
  void forgettingAName() {
    const auto box = opened();
    QVERIFY(box);
    QWidget* row = box->nameRow(u"Berglund"_s);
    QVERIFY(row);
    const QPointer<QWidget> sameList = box->nameRow(u"Lindqvist"_s);
    const QPointer<QWidget> otherHead = box->head(u"de"_s);
    const QPointer<QWidget> otherName = box->nameRow(u"Schneider"_s);
    QVERIFY(sameList && otherHead && otherName);
    QTest::mouseClick(row->findChild<QButton*>(u"names-forget"_s), Qt::LeftButton);
    const auto shownNames = [&] {
      QStringList names;
      for (const QLabel* label : box->names->findChildren<QLabel*>(u"names-name"_s)) names << label->text();
      std::ranges::sort(names);
      return names;
    };
    AWAIT_COMPARE(shownNames(), (QStringList{u"Lindqvist"_s, u"Schneider"_s}));
    QStringList stored = namesNow();
    std::ranges::sort(stored);
    QCOMPARE(stored, (QStringList{u"Lindqvist"_s, u"Schneider"_s}));
    QCOMPARE(listOf(u"sv"_s)->names(), 1u);
    QVERIFY(sameList && otherHead && otherName);
    QCOMPARE(box->nameRow(u"Lindqvist"_s), sameList.data());
    QCOMPARE(box->head(u"de"_s), otherHead.data());
    QCOMPARE(box->nameRow(u"Schneider"_s), otherName.data());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::NameListsTest)
#include "name_lists_test.moc"
