// The user's names box as a model: what it lists for the names and lists
// read (each list's head and its names, dimmed while the list is off; the
// names in no list under the whole names; nothing while there is nothing),
// and, read again, only the entries that changed. Checked throughout by
// Qt's model tester.
#include "core/lists/your_names_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// Only id, text and language vary, so two rows differ just in what a case sets. An empty language
// puts the name in no list, which is how "Acme GmbH" ends up under the whole names.
UserNameRow name(quint32 id, const QString& text, const QString& language) {
  return UserNameRow(id, std::nullopt, text, UserNameKind::family, false, std::nullopt, 0, language);
}

// The number of names is stated by the caller, not counted from the names, so each case has to
// keep it in step with the names it passes.
UserListRow list(const QString& language, quint32 names, bool enabled = true) {
  return UserListRow(language, names, 0, enabled);
}

// Each entry as "head de", "name Müller" (with " dimmed", " reach"), or
// "whole names".
QStringList entriesOf(const YourNamesModel& model) {
  QStringList shown;
  for (int i = 0; i < model.rowCount(); ++i) {
    const NamesEntry& entry = model.row(i);
    // entry.list is read only for a list head and entry.name only for a name; the whole names
    // entry needs neither.
    switch (entry.is) {
      case NamesEntry::Is::listHead: shown << u"head "_s + entry.list->language(); break;
      case NamesEntry::Is::wholeNames: shown << u"whole names"_s; break;
      case NamesEntry::Is::name:
        shown << u"name "_s + entry.name->name() + (entry.dimmed ? u" dimmed"_s : QString()) +
                     (entry.reachShown ? u" reach"_s : QString());
        break;
    }
  }
  return shown;
}

// Weber stands last, apart from Müller, so the order in the box shows that names are gathered by
// list. With lists de and en the rows are 0 head de, 1 Müller, 2 Weber, 3 head en, 4 Smith, 5
// whole names, 6 Acme GmbH.
const QList<UserNameRow> kNames{name(1, u"Müller"_s, u"de"_s), name(2, u"Smith"_s, u"en"_s),
                                name(3, u"Acme GmbH"_s, QString()), name(4, u"Weber"_s, u"de"_s)};

}  // namespace

class YourNamesModelTest : public QObject {
  Q_OBJECT

 private slots:
  void whatTheBoxLists() {
    struct Case {
      const char* name;
      QList<UserNameRow> names;
      QList<UserListRow> lists;
      bool reach;
      QStringList entries;
    };
    // An empty list keeps its head when another list has names, but lists that are all empty show
    // nothing.
    const Case cases[] = {
        {"nothing at all", {}, {}, false, {}},
        {"only empty lists", {}, {list(u"de"_s, 0), list(u"en"_s, 0)}, false, {}},
        {"lists with their names, one off, and a whole name",
         kNames,
         {list(u"de"_s, 2), list(u"en"_s, 1, false)},
         false,
         {u"head de"_s, u"name Müller"_s, u"name Weber"_s, u"head en"_s, u"name Smith dimmed"_s, u"whole names"_s,
          u"name Acme GmbH"_s}},
        {"an empty list beside one with names", {kNames[0]}, {list(u"de"_s, 1), list(u"sv"_s, 0)}, true,
         {u"head de"_s, u"name Müller reach"_s, u"head sv"_s}},
        {"names of no list only", {kNames[2]}, {}, false, {u"whole names"_s, u"name Acme GmbH"_s}},
    };
    for (const Case& c : cases) {
      YourNamesModel model;
      // The tester is attached before the first read, so it also follows the change from empty to
      // filled.
      QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
      model.setNames(c.names, c.lists, c.reach);
      QVERIFY2(entriesOf(model) == c.entries, qPrintable(u"%1: %2"_s.arg(c.name, entriesOf(model).join(u", "))));
    }
  }

  void readingAgainTellsOnlyWhatChanged() {
    struct Case {
      const char* name;
      QList<UserNameRow> names;
      QList<UserListRow> lists;
      bool reach;
      int removed;
      int inserted;
      QList<int> changedRows;
    };
    const QList<UserListRow> lists{list(u"de"_s, 2), list(u"en"_s, 1)};
    // The changed rows use the numbering given at kNames. Forgetting Weber removes row 2 and
    // changes row 0, because the count of de falls from 2 to 1. Reading for a client touches the
    // four name rows 1, 2, 4 and 6, but no head.
    const Case cases[] = {
        {"the same", kNames, lists, false, 0, 0, {}},
        {"a name forgotten", {kNames[0], kNames[1], kNames[2]}, {list(u"de"_s, 1), list(u"en"_s, 1)}, false, 1, 0,
         {0}},
        {"a name added", kNames + QList{name(5, u"Koch"_s, u"de"_s)}, {list(u"de"_s, 3), list(u"en"_s, 1)}, false,
         0, 1, {0}},
        {"a list off", kNames, {list(u"de"_s, 2), list(u"en"_s, 1, false)}, false, 0, 0, {3, 4}},
        {"read for a client", kNames, lists, true, 0, 0, {1, 2, 4, 6}},
    };
    for (const Case& c : cases) {
      YourNamesModel model;
      QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
      // This first read comes before the spies exist, so its own insertions are not counted.
      model.setNames(kNames, lists, false);
      QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
      QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
      QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
      QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
      model.setNames(c.names, c.lists, c.reach);
      // The spies count signals, not rows; each case adds or removes at most one row, so the two
      // agree.
      QVERIFY2(removals.size() == c.removed, c.name);
      QVERIFY2(insertions.size() == c.inserted, c.name);
      QVERIFY2(resets.isEmpty(), c.name);
      QList<int> changed;
      // Each signal carries a first and a last index. Spreading them into rows lets {3, 4} match
      // one signal for both rows or two signals in turn, while a row told twice or out of order
      // fails.
      for (const QList<QVariant>& change : changes) {
        for (int row = change[0].toModelIndex().row(); row <= change[1].toModelIndex().row(); ++row) changed << row;
      }
      QVERIFY2(changed == c.changedRows, qPrintable(u"%1: %2"_s.arg(c.name).arg(changed.size())));
    }
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::YourNamesModelTest)
#include "your_names_model_test.moc"
