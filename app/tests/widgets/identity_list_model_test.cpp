// The vault's identity list as a model: what each row says (the tile's key,
// name, sort badge and line, the place named by the first profile of its id
// or by the id itself), what assistive technology reads, and the rows
// replaced whole, checked throughout by Qt's model tester.
#include "screens/vault/identity_list_model.h"

#include "controls_support.h"
#include "core/messages.h"
#include "screens/vault/vault_bits.h"
#include "support/sentences.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using testing::english;

QString lineOf(quint32 values, const QString& detail, const QString& place) {
  return english().valuesCount(values) + u" · "_s + detail + u" · "_s + messages::theirOwnWord(place);
}

}  // namespace

class IdentityListModelTest : public QObject {
  Q_OBJECT

 private slots:
  void eachRowSaysItsIdentity() {
    const QList<ProfileRow> profiles{{u"p-1"_s, u"Nordstern"_s, {}},
                                     {u"p-2"_s, u"Berg and Sons"_s, {}},
                                     {u"p-1"_s, u"A later name"_s, {}}};
    struct Case {
      const char* what;
      EntityRow row;
      QString badge;
      QString line;
    };
    const Case cases[] = {
        {"everywhere", {7, EntityKind::person, u"Anna Berg"_s, std::nullopt, 2, u"suggest"_s},
         entityKindLabel(english(), EntityKind::person).toUpper(), lineOf(2, u"suggest"_s, english().everywhere())},
        {"a listed profile", {8, EntityKind::company, u"Nordstern AG"_s, u"p-2"_s, 1, u"always"_s},
         entityKindLabel(english(), EntityKind::company).toUpper(), lineOf(1, u"always"_s, u"Berg and Sons"_s)},
        {"the first of two with one id", {9, EntityKind::client, u"Client"_s, u"p-1"_s, 0, u"ask"_s},
         entityKindLabel(english(), EntityKind::client).toUpper(), lineOf(0, u"ask"_s, u"Nordstern"_s)},
        {"a profile not listed", {10, EntityKind::person, u"Ola"_s, u"p-gone"_s, 3, u"never"_s},
         entityKindLabel(english(), EntityKind::person).toUpper(), lineOf(3, u"never"_s, u"p-gone"_s)},
    };
    IdentityListModel model(english());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<EntityRow> rows;
    for (const Case& c : cases) rows << c.row;
    model.setIdentities(rows, profiles);
    QCOMPARE(model.rowCount(), std::size(cases));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
      const Case& c = cases[i];
      const QByteArray context = c.what;
      const QModelIndex index = model.index(i, 0);
      QVERIFY2(index.data(IdentityListModel::identityRole).value<quint32>() == c.row.id(), context);
      QVERIFY2(index.data(IdentityListModel::keyRole).toString() == u"identity-%1"_s.arg(c.row.id()), context);
      QVERIFY2(index.data().toString() == c.row.name(), context);
      QVERIFY2(index.data(Qt::AccessibleTextRole).toString() == c.row.name(), context);
      QVERIFY2(index.data(IdentityListModel::badgeRole).toString() == c.badge, context);
      QVERIFY2(index.data(IdentityListModel::lineRole).toString() == c.line,
               context + ": " + index.data(IdentityListModel::lineRole).toString().toUtf8());
      QVERIFY2(index.data(Qt::AccessibleDescriptionRole).toString() == c.line, context);
      QVERIFY2(model.rowOf(c.row.id()) == i, context);
    }
    QCOMPARE(model.rowOf(99), std::nullopt);
  }

  // A new search replaces the rows whole, down to none and back.
  void theRowsAreReplacedWhole() {
    IdentityListModel model(english());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    QList<EntityRow> many;
    for (quint32 i = 1; i <= 50; ++i) many << EntityRow(i, EntityKind::person, u"Client %1"_s.arg(i), std::nullopt, 0, {});
    model.setIdentities(many, {});
    QCOMPARE(model.rowCount(), 50);
    model.setIdentities(many.mid(10, 3), {});
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(0, 0).data().toString(), u"Client 11"_s);
    model.setIdentities({}, {});
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.index(0, 0).isValid());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::IdentityListModelTest)
#include "identity_list_model_test.moc"
