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

  // Right after a call that kept its pairing, new heights for either column
  // alone are paired again: the pairing is kept only for the same two.
  void newHeightsForOneColumnArePairedAgain() {
    const std::vector<PageStart> edgesA{{10, 2}, {20, 3}};
    const std::vector<PageStart> edgesB{{5, 2}, {9, 3}};
    const auto heights = [](std::vector<qreal> values) {
      return std::make_shared<const std::vector<qreal>>(std::move(values));
    };
    const InStepPairing::Heights a = heights({100, 200});
    const InStepPairing::Heights b = heights({40, 90});
    struct Case {
      const char* name;
      InStepPairing::Heights nextA, nextB;
      std::vector<qreal> from, to;
    };
    const Case cases[] = {
        {"the same two", a, b, {100, 200}, {40, 90}},
        {"new heights for the following column", a, heights({60, 130}), {100, 200}, {60, 130}},
        {"new heights for the leading column", heights({110, 250}), b, {110, 250}, {40, 90}},
        {"new heights for both", heights({110, 250}), heights({60, 130}), {110, 250}, {60, 130}},
    };
    for (const Case& c : cases) {
      InStepPairing pairing;
      pairing.paired(edgesA, a, edgesB, b);
      // Kept: the pairing holds the first two when the next call comes.
      pairing.paired(edgesA, a, edgesB, b);
      const PairedHeights next = pairing.paired(edgesA, c.nextA, edgesB, c.nextB);
      QVERIFY2(next.from == c.from, c.name);
      QVERIFY2(next.to == c.to, c.name);
    }
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::InStepPairingTest)
#include "in_step_pairing_test.moc"
