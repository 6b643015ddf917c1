// One widget per row of a list model: a row inserted, removed or changed
// changes only its own widget, and the widgets of every other row are the
// same objects afterwards, in the model's order; a model that starts over
// starts the widgets over.
#include "widgets/bits/model_rows.h"

#include <QLabel>
#include <QPointer>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

QStringList textsOf(const ModelRows& rows) {
  QStringList texts;
  for (const QWidget* widget : rows.widgets()) texts << qobject_cast<const QLabel*>(widget)->text();
  return texts;
}

}  // namespace

class ModelRowsTest : public QObject {
  Q_OBJECT

 private slots:
  void onlyTheRowThatChangedGetsANewWidget() {
    struct Case {
      const char* name;
      std::function<void(QStringListModel&)> change;
      QStringList after;
      // For each row before the change, where its widget stands after it;
      // -1 where the row changed or went.
      std::vector<int> kept;
    };
    const Case cases[] = {
        {"a row inserted at the top",
         [](QStringListModel& m) {
           m.insertRows(0, 1);
           m.setData(m.index(0), u"Berglund"_s);
         },
         {u"Berglund"_s, u"Anna"_s, u"Lindqvist"_s, u"Schneider"_s},
         {1, 2, 3}},
        {"rows inserted at the end",
         [](QStringListModel& m) {
           m.insertRows(3, 2);
           m.setData(m.index(3), u"Berglund"_s);
           m.setData(m.index(4), u"Quorvant"_s);
         },
         {u"Anna"_s, u"Lindqvist"_s, u"Schneider"_s, u"Berglund"_s, u"Quorvant"_s},
         {0, 1, 2}},
        {"a row in the middle removed", [](QStringListModel& m) { m.removeRows(1, 1); },
         {u"Anna"_s, u"Schneider"_s}, {0, -1, 1}},
        {"a row changed", [](QStringListModel& m) { m.setData(m.index(1), u"Lindqvist (off)"_s); },
         {u"Anna"_s, u"Lindqvist (off)"_s, u"Schneider"_s}, {0, -1, 2}},
        {"the model started over", [](QStringListModel& m) { m.setStringList({u"Anna"_s, u"Braun"_s}); },
         {u"Anna"_s, u"Braun"_s}, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
      QStringListModel model({u"Anna"_s, u"Lindqvist"_s, u"Schneider"_s});
      QWidget box;
      auto* column = new QVBoxLayout(&box);
      const ModelRows rows(model, *column, [&](int row) { return new QLabel(model.index(row).data().toString()); });
      QCOMPARE(textsOf(rows), model.stringList());
      std::vector<QPointer<QWidget>> before;
      for (QWidget* widget : rows.widgets()) before.emplace_back(widget);

      c.change(model);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

      QVERIFY2(textsOf(rows) == c.after, qPrintable(QString::fromUtf8(c.name) + u": "_s + textsOf(rows).join(u", "_s)));
      const QList<QWidget*> now = rows.widgets();
      for (std::size_t row = 0; row < c.kept.size(); ++row) {
        const int at = c.kept[row];
        if (at < 0) {
          QVERIFY2(!now.contains(before[row].data()), c.name);
          continue;
        }
        QVERIFY2(before[row], c.name);
        QVERIFY2(now.at(at) == before[row].data(),
                 qPrintable(QString::fromUtf8(c.name) + u": row "_s + QString::number(row)));
      }
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ModelRowsTest)
#include "model_rows_test.moc"
