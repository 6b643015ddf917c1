// The workspace as the shell shows it in a window of 1280 by 720, in English
// and in Arabic, with a dense letter open and each side panel in turn: the
// Original text's lines keep a view of about ten lines, not counting the
// all-lines band above them; the footers under it (held lines, said band,
// acts bar, remove button, question box) scroll within what is left, never
// drawn over the text and never cut at the window's edge; without a side
// panel the question field is in sight at once; and a footer control the
// keyboard reaches is scrolled into sight.
#include "keyboard_support.h"

#include "core/sentences.h"
#include "core/session_state/workbench.h"
#include "screens/workspace/column_side.h"
#include "screens/workspace/columns.h"
#include "screens/workspace/workspace_screen.h"
#include "support/real_core.h"
#include "widgets/bits/fitting_scroll.h"
#include "widgets/document_text/original_text.h"
#include "widgets/line_gutter/all_lines_band.h"
#include "widgets/theme/q_theme.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

const QString kPassphrase = u"a passphrase of some length"_s;

// Many short lines, each with a name, an IBAN and a day: more text than
// any window shows, and words that wait for the review.
QByteArray aDenseLetter() {
  QByteArray letter = "Dear Anna Schneider,\n\n";
  for (int line = 0; line < 40; ++line) {
    letter += "Customer " + QByteArray::number(10000 + line) +
              " Peter Braun paid DE89 3704 0044 0532 0130 00 on Friday.\n";
  }
  return letter + "\nKind regards,\nMaria Becker\n";
}

// The controls a person presses or types into.
bool takesInput(const QWidget& widget) {
  return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget) ||
         qobject_cast<const QTextEdit*>(&widget);
}

QRect inWindow(const QWidget& widget) { return QRect(widget.mapTo(widget.window(), QPoint()), widget.size()); }

}  // namespace

class RoomForTheTextTest : public QObject {
  Q_OBJECT

  testing::RealCore core_;

  // A vault, the first run over, and the dense letter opened through the
  // way in; the workspace that shows it.
  WorkspaceScreen* theLetterOpened(testing::AWindow& shell) {
    const auto created = testing::awaited(api::vaultCreateWithPassphrase(kPassphrase));
    if (!created || !*created) return nullptr;
    const auto home = testing::awaited(api::homeSnapshot());
    if (!home || !*home) return nullptr;
    const auto saved =
        testing::awaited(api::saveSettings(withPreferences((*home)->settings(), {.firstRunCompleted = true})));
    if (!saved || !*saved) return nullptr;
    auto refreshed = shell.ground.refresh();
    if (!QTest::qWaitFor([&] { return refreshed.isDone(); }, testing::coreWaitMs)) return nullptr;

    const QString path = core_.folder() + u"/letter.txt"_s;
    QFile file(path);
    const QByteArray letter = aDenseLetter();
    if (!file.open(QIODevice::WriteOnly) || file.write(letter) != letter.size()) return nullptr;
    file.close();
    shell.answers << path;
    auto begun = shell.state.begin();
    const auto askedOrDone = [&] { return shell.find(u"new-session-language-en"_s) != nullptr || begun.isDone(); };
    if (!QTest::qWaitFor(askedOrDone, testing::coreWaitMs)) return nullptr;
    if (QWidget* english = shell.find(u"new-session-language-en"_s)) QTest::mouseClick(english, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return begun.isDone(); }, testing::coreWaitMs) || !shell.state.workbench())
      return nullptr;
    WorkspaceScreen* screen = nullptr;
    const auto shown = [&] {
      screen = shell.find<WorkspaceScreen>(u"workspace-screen"_s);
      return screen && screen->workbench() == shell.state.workbench() && screen->columns();
    };
    return QTest::qWaitFor(shown, testing::coreWaitMs) ? screen : nullptr;
  }

 private slots:
  void initTestCase() {
    QVERIFY(core_.start());
    // The window dressed as the program dresses it: its style, font and
    // style sheet decide how high the bands and buttons stand.
    applyTheme(*qApp, qTheme());
  }
  void init() { QVERIFY(core_.beginTest()); }
  void cleanup() {
    sentences::theSentencesAreNow(QLocale(u"en"_s), sentences::builtInCatalogues());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QVERIFY(core_.endTest());
  }

  void theTextKeepsItsRoom_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << u"en"_s;
    QTest::newRow("Arabic") << u"ar"_s;
  }

  void theTextKeepsItsRoom() {
    QFETCH(QString, language);
    const AppLocalizations& catalogue = sentences::theSentencesAreNow(QLocale(language), sentences::builtInCatalogues());
    QGuiApplication::setLayoutDirection(catalogue.textDirection());
    testing::AWindow shell;
    shell.window.resize(1280, 720);
    QVERIFY(QTest::qWaitForWindowActive(&shell.window));
    WorkspaceScreen* screen = theLetterOpened(shell);
    QVERIFY(screen);
    Workbench& workbench = *screen->workbench();
    QVERIFY(!workbench.suggested().isEmpty());

    struct Case {
      const char* panel;
      std::function<void()> open;
      OpenPanel shows;
      // The question field, the lowest control the keyboard reaches, is in
      // sight without scrolling.
      bool questionInSight;
    };
    const Case cases[] = {
        {"no panel", [] {}, OpenPanel::none, true},
        {"the review panel", [&] { workbench.openReview(); }, OpenPanel::review, false},
        {"the tokens panel", [&] { workbench.openTokens(true); }, OpenPanel::tokens, false},
        {"the chat", [&] { workbench.openTheChat(); }, OpenPanel::chat, false},
    };
    const QRect window = shell.window.rect();
    for (const Case& c : cases) {
      c.open();
      QTRY_VERIFY2(workbench.openPanel() == c.shows, c.panel);
      QTRY_VERIFY2(c.shows == OpenPanel::none || (screen->sidePanel() && screen->sidePanel()->isVisible()), c.panel);
      ColumnSide* side = screen->columns()->originalSide();
      FittingScroll* footer = side->footerScroll();
      OriginalText* text = screen->columns()->originalText();
      // Laid out again for the panel: the footer right under the text, down
      // to the column's foot, as tall as it may be or leaving the text no
      // more than its least.
      const QWidget* body = text->parentWidget();
      const auto settled = [&] {
        const int most = std::min(footer->sizeHint().height(), footer->maximumHeight());
        return footer->geometry().top() == body->geometry().bottom() + 1 &&
               footer->geometry().bottom() == side->height() - 1 && footer->viewport()->height() == footer->height() &&
               (footer->height() >= most || body->height() == body->minimumHeight());
      };
      QTRY_VERIFY2(settled(), c.panel);
      // The all-lines band stands above the lines while the text is at its top.
      const QRect band = QRect(text->band()->mapTo(text->viewport(), QPoint()), text->band()->size());
      const int lines = text->viewport()->height() - (band & text->viewport()->rect()).height();
      QVERIFY2(lines >= 250, qPrintable(u"%1: the lines have %2 px"_s.arg(QString::fromLatin1(c.panel)).arg(lines)));

      const QRect textArea = inWindow(*text);
      const QRect footerArea = inWindow(*footer->viewport());
      QVERIFY2(window.contains(footerArea), c.panel);
      QVERIFY2(footerArea.top() >= textArea.bottom(), c.panel);
      QList<QWidget*> controls;
      for (QWidget* widget : footer->widget()->findChildren<QWidget*>()) {
        if (widget->isVisible() && takesInput(*widget)) controls << widget;
      }
      QVERIFY2(controls.size() >= 3, c.panel);
      for (QWidget* control : controls) {
        const QRect drawn = inWindow(*control) & footerArea;
        if (drawn.isEmpty()) continue;  // scrolled away, within reach
        const QString where = QString::fromLatin1(c.panel) + u": "_s + control->objectName();
        QVERIFY2(!drawn.intersects(textArea), qPrintable(where));
        QVERIFY2(window.contains(drawn), qPrintable(where));
      }
      // The lowest the keyboard reaches is scrolled into sight when it does.
      QList<QWidget*> reached;
      for (QWidget* control : controls) {
        if (control->isEnabled() && (control->focusPolicy() & Qt::TabFocus)) reached << control;
      }
      QVERIFY2(!reached.isEmpty(), c.panel);
      QWidget* last = *std::max_element(reached.begin(), reached.end(), [](QWidget* a, QWidget* b) {
        return inWindow(*a).bottom() < inWindow(*b).bottom();
      });
      if (c.questionInSight) {
        QCOMPARE(last->objectName(), u"workspace-question"_s);
        QTRY_VERIFY2(inWindow(*side->footerScroll()->viewport()).contains(inWindow(*last)),
                     qPrintable(u"%1: the question field at %2, the footer at %3"_s.arg(QString::fromLatin1(c.panel))
                                    .arg(inWindow(*last).bottom())
                                    .arg(inWindow(*side->footerScroll()->viewport()).bottom())));
        continue;
      }
      QVERIFY2(!footerArea.contains(inWindow(*last)), qPrintable(last->objectName() + u" is in sight at once"_s));
      text->setFocus(Qt::TabFocusReason);
      last->setFocus(Qt::TabFocusReason);
      QTRY_VERIFY2(footerArea.contains(inWindow(*last)), qPrintable(last->objectName()));
      footer->verticalScrollBar()->setValue(0);
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::RoomForTheTextTest)
#include "room_for_the_text_test.moc"
