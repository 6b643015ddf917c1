// The tokens panel's list as a model: each new snapshot or reveal changes
// only the rows it changed — a token protected comes in where the snapshot
// lists it, one taken away leaves, a value revealed or hidden, or a token
// remembered further, is told as a change of its row alone — and nothing is
// told when nothing changed. Checked throughout by Qt's model tester.
#include "core/lists/token_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

TokenRow token(const QString& name, Scope scope = Scope::conversation) {
  return TokenRow(u"__Q_%1__"_s.arg(name), Kind::person, scope, Source::languagePack, false, QString());
}

using Revealed = QMap<QString, QString>;

}  // namespace

class TokenListModelTest : public QObject {
  Q_OBJECT

 private slots:
  void eachRowIsAToken() {
    TokenListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTokens({token(u"A"_s), token(u"B"_s)}, Revealed{{u"__Q_B__"_s, u"Braun"_s}});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0, 0).data().toString(), u"__Q_A__"_s);
    QCOMPARE(model.index(1, 0).data(Qt::AccessibleTextRole).toString(), u"__Q_B__"_s);
    QCOMPARE(model.row(0).value, std::nullopt);
    QCOMPARE(model.row(1).value, std::optional(u"Braun"_s));
    QCOMPARE(model.rowOf(u"__Q_B__"_s), std::optional<int>(1));
  }

  void aChangeTellsOnlyItsRows() {
    struct Case {
      const char* name;
      QList<TokenRow> after;
      Revealed revealed;
      int removed;
      int inserted;
      QList<int> changedRows;
    };
    const QList<TokenRow> three{token(u"A"_s), token(u"B"_s), token(u"C"_s)};
    const Case cases[] = {
        {"read again, the same", three, {}, 0, 0, {}},
        {"one protected", {token(u"A"_s), token(u"N"_s), token(u"B"_s), token(u"C"_s)}, {}, 0, 1, {}},
        {"one taken away", {token(u"A"_s), token(u"C"_s)}, {}, 1, 0, {}},
        {"a value revealed", three, {{u"__Q_C__"_s, u"Clara"_s}}, 0, 0, {2}},
        {"a value of no token", three, {{u"__Q_X__"_s, u"Xaver"_s}}, 0, 0, {}},
        {"remembered further", {token(u"A"_s), token(u"B"_s, Scope::always), token(u"C"_s)}, {}, 0, 0, {1}},
        {"all taken away", {}, {}, 1, 0, {}},
    };
    for (const Case& c : cases) {
      TokenListModel model;
      QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
      model.setTokens(three, Revealed());
      QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
      QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
      QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
      QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
      model.setTokens(c.after, c.revealed);
      QVERIFY2(removals.size() == c.removed, c.name);
      QVERIFY2(insertions.size() == c.inserted, c.name);
      QVERIFY2(resets.isEmpty(), c.name);
      QList<int> changed;
      for (const QList<QVariant>& change : changes) {
        for (int row = change[0].toModelIndex().row(); row <= change[1].toModelIndex().row(); ++row) changed << row;
      }
      QVERIFY2(changed == c.changedRows, c.name);
      QVERIFY2(model.rowCount() == c.after.size(), c.name);
      for (int i = 0; i < c.after.size(); ++i) {
        QVERIFY2(model.row(i).token == c.after[i], c.name);
        const auto value = c.revealed.constFind(c.after[i].token());
        QVERIFY2(model.row(i).value == (value == c.revealed.cend() ? std::nullopt : std::optional(*value)), c.name);
      }
    }
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::TokenListModelTest)
#include "token_list_model_test.moc"
