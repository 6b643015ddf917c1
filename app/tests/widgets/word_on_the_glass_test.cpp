// Going to a word of a long document: the review moves on to its finding,
// the view glides until the word stands at three tenths of its height, and
// the word's place on the window comes back; a word out of sight has no
// place, nor has one of a view that went.
#include "widgets/document_text/word_on_the_glass.h"

#include "core/session_state/workbench.h"
#include "support/sentences.h"
#include "widgets/document_text/original_text.h"

#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// Two hundred numbered lines; the word "Malmberg" on line 150.
QString aLongText() {
  QString text;
  for (int i = 0; i < 200; ++i) {
    text += (i == 150 ? u"Paid to Malmberg on time."_s : u"Line "_s + QString::number(i) + u" of the ledger."_s) + u'\n';
  }
  return text;
}

Span spanOf(const QString& text, const QString& part) {
  const auto start = static_cast<quint32>(text.indexOf(part));
  return Span(start, start + static_cast<quint32>(part.size()));
}

}  // namespace

class WordOnTheGlassTest : public QObject {
  Q_OBJECT

private slots:
  void glidingToAWord() {
    const QString text = aLongText();
    QWidget window;
    window.resize(600, 420);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 20, 0, 0);
    auto* view = new OriginalText(testing::catalogueOf(u"en"_s));
    view->setText(text);
    column->addWidget(view);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Workbench workbench(u"en"_s, std::nullopt, 0);
    const Span word = spanOf(text, u"Malmberg"_s);
    QVERIFY(!going_to_a_word::whereItIsOnTheGlass(view, word));

    auto there = going_to_a_word::goToTheWord(workbench, view, word, 7u);
    QCOMPARE(workbench.focused(), std::optional(7u));
    QTRY_VERIFY(there.isDone());
    QVERIFY(there.value());
    const QPoint at = *there.value();
    const int viewTop = view->viewport()->mapTo(&window, QPoint()).y();
    const int wanted = viewTop + qRound(0.3 * view->viewport()->height());
    const int line = QFontMetrics(view->font()).height() * 2;
    QVERIFY2(std::abs(at.y() - wanted) <= line, qPrintable(QString::number(at.y()) + u" ≠ "_s + QString::number(wanted)));
    QCOMPARE(going_to_a_word::whereItIsOnTheGlass(view, word), there.value());

    // A view that goes before the next frame: no place.
    auto gone = going_to_a_word::goToTheWord(workbench, view, spanOf(text, u"Line 3 "_s), std::nullopt);
    delete view;
    QTRY_VERIFY(gone.isDone());
    QVERIFY(!gone.value());
    QCOMPARE(workbench.focused(), std::optional(7u));
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::WordOnTheGlassTest)
#include "word_on_the_glass_test.moc"
