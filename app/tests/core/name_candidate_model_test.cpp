// The names panel's candidates as a model: reading them again changes only
// the rows that changed — one set aside or taught leaves, a new one comes
// where the core lists it, one whose count or samples changed is told as a
// change of its row alone — and nothing is told when nothing changed, also
// when the samples are read anew. Checked throughout by Qt's model tester.
#include "core/lists/name_candidate_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

NameCandidate candidate(const QString& word, quint32 places = 2, const QString& sample = u"… bei Frau X …"_s) {
  return NameCandidate(word, true, places, 1, {sample}, u"Capitalised, not a dictionary word"_s);
}

}  // namespace

class NameCandidateModelTest : public QObject {
  Q_OBJECT

 private slots:
  void eachRowIsACandidate() {
    NameCandidateModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCandidates({candidate(u"Lindqvist"_s), candidate(u"Okafor"_s)});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(1, 0).data().toString(), u"Okafor"_s);
    QCOMPARE(model.row(0).word(), u"Lindqvist"_s);
    QCOMPARE(model.rowOf(u"Okafor"_s), std::optional<int>(1));
  }

  void readingAgainTellsOnlyWhatChanged() {
    struct Case {
      const char* name;
      QList<NameCandidate> after;
      int removed;
      int inserted;
      int changed;
    };
    const Case cases[] = {
        {"the same, read anew", {candidate(u"Abe"_s), candidate(u"Bo"_s), candidate(u"Cy"_s)}, 0, 0, 0},
        {"one set aside", {candidate(u"Abe"_s), candidate(u"Cy"_s)}, 1, 0, 0},
        {"a new one", {candidate(u"Abe"_s), candidate(u"Bo"_s), candidate(u"Bu"_s), candidate(u"Cy"_s)}, 0, 1, 0},
        {"more places", {candidate(u"Abe"_s), candidate(u"Bo"_s, 5), candidate(u"Cy"_s)}, 0, 0, 1},
        {"another sample", {candidate(u"Abe"_s), candidate(u"Bo"_s), candidate(u"Cy"_s, 2, u"… Cy …"_s)}, 0, 0, 1},
        {"none left", {}, 1, 0, 0},
    };
    for (const Case& c : cases) {
      NameCandidateModel model;
      QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
      model.setCandidates({candidate(u"Abe"_s), candidate(u"Bo"_s), candidate(u"Cy"_s)});
      QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
      QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
      QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
      QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
      model.setCandidates(c.after);
      QVERIFY2(removals.size() == c.removed, c.name);
      QVERIFY2(insertions.size() == c.inserted, c.name);
      QVERIFY2(changes.size() == c.changed, c.name);
      QVERIFY2(resets.isEmpty(), c.name);
      QStringList words;
      for (const NameCandidate& after : c.after) words << after.word();
      QVERIFY2(model.keys() == words, c.name);
    }
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::NameCandidateModelTest)
#include "name_candidate_model_test.moc"
