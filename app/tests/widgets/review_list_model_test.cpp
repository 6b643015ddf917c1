// The review's list as a model: each snapshot changes only the rows it
// changed — answered words leave, new ones come in their place in reading
// order, a changed one says so — and a row kept stays the same row for
// whoever holds it; only a change of order starts the rows over. Checked
// throughout by Qt's model tester.
#include "screens/review/review_list_model.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// Word `id` stands at 10 × id in a text of two-letter words.
const QString kText = [] {
  QString text;
  for (int i = 0; i < 20; ++i) text += u"w%1        "_s.arg(QChar(u'a' + i)).left(10);
  return text;
}();

Finding finding(quint32 id, const QString& reason = u"a name"_s) {
  return Finding(id, Span(10 * id, 10 * id + 2), Kind::person, Source::languagePack, false, reason,
                 MarkState::suggested, {}, std::nullopt, 1);
}

// 1 … 2 × runs, and the even ones of them: `runs` runs of one row leave.
QList<quint32> oneToTwice(int runs, bool evenOnly) {
  QList<quint32> ids;
  for (quint32 id = 1; id <= 2u * static_cast<quint32>(runs); ++id)
    if (!evenOnly || id % 2 == 0) ids << id;
  return ids;
}

QList<Finding> findings(const QList<quint32>& ids) {
  QList<Finding> listed;
  for (quint32 id : ids) listed << finding(id);
  return listed;
}

}  // namespace

class ReviewListModelTest : public QObject {
  Q_OBJECT

 private slots:
  void eachRowSaysItsWord() {
    ReviewListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setWaiting(findings({1, 4, 7}), kText);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.ids(), (QList<quint32>{1, 4, 7}));
    const QModelIndex second = model.index(1, 0);
    QCOMPARE(second.data().toString(), u"we"_s);
    QCOMPARE(second.data(Qt::AccessibleTextRole).toString(), u"we"_s);
    QCOMPARE(second.data(Qt::AccessibleDescriptionRole).toString(), u"a name"_s);
    QCOMPARE(second.data(ReviewListModel::findingRole).value<quint32>(), 4u);
    QCOMPARE(model.row(2).word, u"wh"_s);
    QCOMPARE(model.rowOf(7), std::optional<int>(2));
    QCOMPARE(model.rowOf(5), std::nullopt);
    // A span past the end of the text gives what of it there is.
    model.setWaiting({Finding(9, Span(198, 260), Kind::person, Source::generalRule, false, QString(),
                              MarkState::suggested, {}, std::nullopt, 1)},
                     kText);
    QCOMPARE(model.row(0).word, kText.mid(198));
  }

  void aSnapshotChangesOnlyWhatItChanged_data() {
    QTest::addColumn<QList<quint32>>("before");
    QTest::addColumn<QList<quint32>>("after");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<bool>("reset");
    QTest::newRow("the same") << QList<quint32>{1, 2, 3} << QList<quint32>{1, 2, 3} << 0 << 0 << false;
    QTest::newRow("the first answered") << QList<quint32>{1, 2, 3, 4} << QList<quint32>{2, 3, 4} << 1 << 0 << false;
    QTest::newRow("a run of answers") << QList<quint32>{1, 2, 3, 4, 5, 6} << QList<quint32>{1, 5, 6} << 1 << 0
                                      << false;
    QTest::newRow("spellings far apart") << QList<quint32>{1, 2, 3, 4, 5, 6, 7} << QList<quint32>{2, 4, 6} << 4 << 0
                                         << false;
    QTest::newRow("the last ones") << QList<quint32>{1, 2, 3, 4} << QList<quint32>{1, 2} << 1 << 0 << false;
    QTest::newRow("all answered") << QList<quint32>{1, 2, 3} << QList<quint32>{} << 1 << 0 << false;
    QTest::newRow("from none") << QList<quint32>{} << QList<quint32>{3, 4} << 0 << 1 << false;
    QTest::newRow("new ones between") << QList<quint32>{2, 5, 9} << QList<quint32>{1, 2, 3, 4, 5, 9, 10} << 0 << 3
                                      << false;
    QTest::newRow("answered and new") << QList<quint32>{2, 5, 9} << QList<quint32>{3, 5, 8, 10} << 2 << 2 << false;
    QTest::newRow("order changed") << QList<quint32>{2, 5, 9} << QList<quint32>{5, 2, 9} << 0 << 0 << true;
    // Each run taken out alone moves the rows after it: past a bound, the
    // rows start over.
    const int most = ReviewListModel::mostRemovalRuns;
    QTest::newRow("scattered, up to the bound") << oneToTwice(most, false) << oneToTwice(most, true) << most << 0
                                                << false;
    QTest::newRow("scattered past the bound") << oneToTwice(most + 1, false) << oneToTwice(most + 1, true) << 0 << 0
                                              << true;
  }

  void aSnapshotChangesOnlyWhatItChanged() {
    QFETCH(QList<quint32>, before);
    QFETCH(QList<quint32>, after);
    QFETCH(int, removed);
    QFETCH(int, inserted);
    QFETCH(bool, reset);
    ReviewListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setWaiting(findings(before), kText);
    // Whoever holds a row that stays (a selection, the view's place) still
    // holds the same word.
    QList<QPersistentModelIndex> held;
    for (int i = 0; i < model.rowCount(); ++i) held << QPersistentModelIndex(model.index(i, 0));
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setWaiting(findings(after), kText);
    QCOMPARE(model.ids(), after);
    QCOMPARE(removals.size(), removed);
    QCOMPARE(insertions.size(), inserted);
    QCOMPARE(resets.size(), reset ? 1 : 0);
    QCOMPARE(changes.size(), 0);
    for (int i = 0; i < before.size(); ++i) {
      if (reset || !after.contains(before[i])) continue;
      QVERIFY(held[i].isValid());
      QCOMPARE(held[i].data(ReviewListModel::findingRole).value<quint32>(), before[i]);
    }
    for (int i = 0; i < model.rowCount(); ++i) QCOMPARE(model.rowOf(after[i]), std::optional<int>(i));
  }

  // A word whose finding changed (another reason, another count of places)
  // is told as changed, alone.
  void aChangedFindingIsToldAsChanged() {
    ReviewListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setWaiting(findings({1, 2, 3, 4}), kText);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QList<Finding> next = findings({1, 3, 4});
    next[1] = finding(3, u"claimed by two identities"_s);
    model.setWaiting(next, kText);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].toModelIndex().row(), 1);
    QCOMPARE(changes[0][1].toModelIndex().row(), 1);
    QCOMPARE(model.row(1).finding.reason(), u"claimed by two identities"_s);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ReviewListModelTest)
#include "review_list_model_test.moc"
