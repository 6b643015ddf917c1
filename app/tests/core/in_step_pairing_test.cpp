// The kept pairing of two columns' page heights: worked out again when either
// column's heights are new or the roles change, kept otherwise.
#include "core/in_step_pairing.h"

#include <QTest>

namespace quillet::app {

class InStepPairingTest : public QObject {
  Q_OBJECT

 private slots:
  void keptWhileTheHeightsStay() {
    const std::vector<PageStart> edgesA{{10, 2}, {20, 3}};
    const std::vector<PageStart> edgesB{{5, 2}, {9, 3}};
    const auto changeable = std::make_shared<std::vector<qreal>>(std::vector<qreal>{100, 200});
    const InStepPairing::Heights heightsA = changeable;
    const auto heightsB = std::make_shared<const std::vector<qreal>>(std::vector<qreal>{40, 90});
    InStepPairing pairing;

    const PairedHeights first = pairing.paired(edgesA, heightsA, edgesB, heightsB);
    QCOMPARE(first.from, (std::vector<qreal>{100, 200}));
    QCOMPARE(first.to, (std::vector<qreal>{40, 90}));
    // The same objects are taken for the same heights: what is in them is
    // not read again.
    (*changeable)[0] = 150;
    QCOMPARE(pairing.paired(edgesA, heightsA, edgesB, heightsB).from, (std::vector<qreal>{100, 200}));

    const PairedHeights swapped = pairing.paired(edgesB, heightsB, edgesA, heightsA);
    QCOMPARE(swapped.from, (std::vector<qreal>{40, 90}));
    QCOMPARE(swapped.to, (std::vector<qreal>{150, 200}));

    const auto movedB = std::make_shared<const std::vector<qreal>>(std::vector<qreal>{60, 130});
    QCOMPARE(pairing.paired(edgesA, heightsA, edgesB, movedB).to, (std::vector<qreal>{60, 130}));
    QVERIFY(pairing.paired(edgesA, heightsA, edgesB, nullptr).from.empty());
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::InStepPairingTest)
#include "in_step_pairing_test.moc"
