// The vault's identity list as a model: what each row says (the tile's key,
// name, sort badge and line, the place named by the first profile of its id
// or by the id itself), what assistive technology reads, and the rows
// replaced whole, checked throughout by Qt's model tester; and the line as a
// tile draws it in the Arabic window.
#include "screens/vault/identity_list_model.h"

#include "controls_support.h"
#include "core/messages.h"
#include "core/text_style.h"
#include "recorded_painting.h"
#include "screens/vault/identity_tiles.h"
#include "screens/vault/vault_bits.h"
#include "support/sentences.h"
#include "widgets/bits/painted_text.h"

#include <QAbstractItemModelTester>
#include <QGlyphRun>
#include <QTest>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using testing::english;

// The core's summary reads left to right as it wrote it: U+2066 … U+2069.
QString lineOf(quint32 values, const QString& detail, const QString& place) {
  return english().valuesCount(values) + u" · \u2066"_s + detail + u"\u2069 · "_s + messages::theirOwnWord(place);
}

// Where `piece` of the layout's text is drawn: the middle of its glyphs.
qreal middleOf(const QTextLayout& layout, const QString& piece) {
  const int at = static_cast<int>(layout.text().indexOf(piece));
  QRectF box;
  for (const QGlyphRun& run : layout.glyphRuns(at, static_cast<int>(piece.size()))) box |= run.boundingRect();
  return box.center().x();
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

  // In the Arabic window the tile lays its line out right to left, and the
  // core's "2 always · 1 suggest" in it as the core wrote it: each count
  // beside its word, not «always · 1 suggest 2».
  void theCountsStandBesideTheirWordsInAnArabicRow() {
    const AppLocalizations arabic = testing::catalogueOf(u"ar"_s);
    IdentityListModel model(arabic);
    model.setIdentities({{7, EntityKind::person, u"سارة الحربي"_s, std::nullopt, 3, u"2 always · 1 suggest"_s}}, {});
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(640, 200);
    IdentityTiles tiles(arabic, &model, &window);
    tiles.resize(640, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const quint64 before = lastPaintedSerial();
    quillet::testing::RecordedPainting device(tiles.viewport()->size(), tiles.logicalDpiY());
    tiles.viewport()->render(&device, QPoint(), QRegion(), {});
    const QString line = model.index(0, 0).data(IdentityListModel::lineRole).toString();
    const std::vector<PaintedText> notes = paintedOn(*tiles.viewport(), before);
    const auto note = std::ranges::find(notes, line, &PaintedText::text);
    QVERIFY2(note != notes.end(), qPrintable(line));
    QCOMPARE(note->layout.direction, Qt::RightToLeft);
    QCOMPARE(note->layout.horizontal & Qt::AlignRight, Qt::AlignRight);

    // Laid out as painted, in the tile's type.
    QTextLayout layout(line, fontOfSize(12.5));
    QTextOption option;
    option.setTextDirection(note->layout.direction);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine().setLineWidth(2000);
    layout.endLayout();
    const QStringList fromTheLeft{u"2"_s, u"always"_s, u"1"_s, u"suggest"_s};
    for (qsizetype i = 1; i < fromTheLeft.size(); ++i) {
      QVERIFY2(middleOf(layout, fromTheLeft[i - 1]) < middleOf(layout, fromTheLeft[i]),
               qPrintable(u"«%1» is not left of «%2»"_s.arg(fromTheLeft[i - 1], fromTheLeft[i])));
    }
    // The Arabic count of values stands at the right, where the line starts.
    QVERIFY(middleOf(layout, u"suggest"_s) < middleOf(layout, arabic.valuesCount(3)));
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
