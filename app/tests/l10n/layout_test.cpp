// Under the Arabic catalogue the interface runs right to left: a row of two
// buttons is mirrored. Under the other five it runs left to right.
#include "lookup_app_localizations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace quillet {

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void rowOfTwoButtons_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("mirrored");
    for (const QString& language : supportedLanguages()) {
      QTest::newRow(qPrintable(language)) << language << (language == u"ar"_s);
    }
  }
  void rowOfTwoButtons() {
    QFETCH(QString, language);
    QFETCH(bool, mirrored);
    auto catalogue = lookupAppLocalizations(QLocale(language));
    QVERIFY(catalogue.has_value());
    QApplication::setLayoutDirection(catalogue->textDirection());

    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* first = new QPushButton(catalogue->cancelForm(), &row);
    auto* second = new QPushButton(catalogue->saveIt(), &row);
    layout->addWidget(first);
    layout->addWidget(second);
    row.resize(400, 60);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));

    QCOMPARE(row.layoutDirection(), mirrored ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(first->x() > second->x(), mirrored);
  }

  void cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }
};

}  // namespace quillet

QTEST_MAIN(quillet::LayoutTest)
#include "layout_test.moc"
