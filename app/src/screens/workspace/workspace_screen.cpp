#include "screens/workspace/workspace_screen.h"

#include "bridge/settings_copies.h"
#include "core/going_to_a_word.h"
#include "core/kind_labels.h"
#include "core/session_state/ground.h"
#include "core/session_state/waiting_words.h"
#include "core/session_state/workbench.h"
#include "screens/workspace/column_controls.h"
#include "screens/workspace/column_side.h"
#include "screens/workspace/columns.h"
#include "screens/workspace/panel_arrow.h"
#include "screens/workspace/workspace_body.h"
#include "widgets/bits/choice_bubble.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/the_keys.h"
#include "widgets/bits/trouble.h"
#include "widgets/document_text/original_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::app {

namespace {

// The top of the word stands this far down the Original column when the
// screen takes the user to it.
constexpr qreal lookedAtHeight = 0.3;

QWidget* made(const WorkspaceParts::Maker& maker, WorkspaceScreen& screen, QWidget* parent) {
  return maker ? maker(screen, parent) : nullptr;
}

}  // namespace

WorkspaceScreen::WorkspaceScreen(AppLocalizations sentences, Ground& ground, Workbench* workbench,
                                 WorkspaceActions actions, WorkspaceParts parts, QWidget* parent)
    : QWidget(parent),
      sentences_(std::move(sentences)),
      ground_(ground),
      workbench_(workbench),
      actions_(std::move(actions)),
      parts_(std::move(parts)) {
  setObjectName(QStringLiteral("workspace-screen"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const auto add = [&](QWidget* part, int stretch = 0) {
    if (part) column->addWidget(part, stretch);
  };
  add(topBar_ = made(parts_.topBar, *this, this));
  add(wayIn_ = made(parts_.wayIn, *this, this));
  if (workbench) {
    add(scanBand_ = made(parts_.scanBand, *this, this));
    add(cameBack_ = made(parts_.cameBack, *this, this));
    trouble_ = new Trouble(sentences_, QString(), this);
    trouble_->setObjectName(QStringLiteral("workspace-trouble"));
    trouble_->hide();
    add(trouble_);
    Columns::Inputs inputs{
        .say = [this](std::optional<QString> said) { say(std::move(said)); },
        .onWaitingMark = [this](const Mark& mark, QPointF at) { onWaitingMark(mark, at); },
        .onRemoveDocument = actions_.onRemoveDocument,
        .makePart =
            [this](Columns::Part part, QWidget* parent) {
              switch (part) {
                case Columns::Part::findBox: return made(parts_.findBox, *this, parent);
                case Columns::Part::lineBand: return made(parts_.lineBand, *this, parent);
                case Columns::Part::actsBar: return made(parts_.actsBar, *this, parent);
                case Columns::Part::question: return made(parts_.question, *this, parent);
                case Columns::Part::safeFooter: return made(parts_.safeFooter, *this, parent);
              }
              return static_cast<QWidget*>(nullptr);
            },
        .makeSaid = [this](const QString& said, QWidget* parent) -> QWidget* {
          return parts_.saidBand ? parts_.saidBand(*this, said, parent) : nullptr;
        },
        .whySheet = parts_.whySheet,
    };
    auto* columns = new Columns(sentences_, ground_, *workbench, std::move(inputs));
    body_ = new WorkspaceBody(
        sentences_, ground_, *workbench, columns,
        [this](OpenPanel open, QWidget* parent) -> QWidget* {
          const auto maker = parts_.panels.find(open);
          return maker != parts_.panels.end() ? made(maker->second, *this, parent) : nullptr;
        },
        this);
    connect(body_, &WorkspaceBody::arrowPressed, this, [this](bool wide) { rememberPanelWidth(!wide); });
    add(body_, 1);
    connect(workbench, &Workbench::changed, this, &WorkspaceScreen::rebuild);
    // A screen outliving its Workbench shows no document any more.
    connect(workbench, &QObject::destroyed, this, [this] {
      delete std::exchange(body_, nullptr);
      delete std::exchange(bubbleWidget_, nullptr);
    });
  } else {
    empty_ = made(parts_.threePartsEmpty, *this, this);
    add(empty_, 1);
  }
  connect(&ground_, &Ground::changed, this, &WorkspaceScreen::rebuild);
  rebuild();
}

WorkspaceScreen::~WorkspaceScreen() {
  if (watchingTaps_) qApp->removeEventFilter(this);
  // The parts go after this: what they still tell the state objects on their
  // way out (the tokens panel hides every value) must not rebuild a screen
  // that is half gone.
  if (workbench_) disconnect(workbench_, nullptr, this, nullptr);
  disconnect(&ground_, nullptr, this, nullptr);
}

Columns* WorkspaceScreen::columns() const { return body_ ? body_->columns() : nullptr; }
PanelArrow* WorkspaceScreen::panelArrow() const { return body_ ? body_->arrow() : nullptr; }
QWidget* WorkspaceScreen::sidePanel() const { return body_ ? body_->panel() : nullptr; }
QWidget* WorkspaceScreen::body() const { return body_ ? static_cast<QWidget*>(body_) : empty_; }

// --- Rebuilding from the state objects ----------------------------------------

void WorkspaceScreen::rebuild() {
  jumpIfMoved();
  if (workbench_ && body_) {
    const std::optional<QString> trouble = workbench_->troubleToShow();
    trouble_->setVisible(trouble.has_value());
    if (trouble) trouble_->setText(*trouble);
    Columns* shown = body_->columns();
    shown->setSaid(said_);
    shown->setLookedAt(lookedAt_);
    shown->refresh();
    body_->refresh();
  }
  showTheBubble();
}

// Focusing a finding anywhere (a review row, a band) moves the Original text
// to it; the build that notices already shows the new place.
void WorkspaceScreen::jumpIfMoved() {
  if (!workbench_ || workbench_->focused() == lastFocused_) return;
  lastFocused_ = workbench_->focused();
  const std::optional<Finding> focused = workbench_->focusedFinding();
  lookedAt_ = focused ? std::optional(focused->span()) : std::nullopt;
  // A bubble stands by its own word: once the text goes to another, it goes.
  if (bubble_ && bubble_->id() != lastFocused_) bubble_.reset();
  // A step of the walk goes to its word itself: a focus moved on its way
  // there is not gone to.
  if (lastFocused_ && focused && !walkGoesOn_) goToTheWord(std::nullopt);
}

void WorkspaceScreen::say(std::optional<QString> said) {
  said_ = std::move(said);
  if (Columns* shown = columns()) shown->setSaid(said_);
  emit saidChanged();
}

void WorkspaceScreen::lockTheVault() { ground_.lockVault().detach(); }

std::function<void()> WorkspaceScreen::toTheSettings() const {
  if (actions_.settingsOpen) return {};
  return actions_.onSettings;
}

std::function<void()> WorkspaceScreen::toTheKeys() const {
  if (actions_.settingsOpen) return {};
  return actions_.onSettingsAtTheKeys;
}

void WorkspaceScreen::rememberPanelWidth(bool wide) {
  const auto& home = ground_.home();
  if (!home || wide == home->settings().reviewPanelWide()) return;
  ground_.saveConfig(withLayout(home->settings(), {.reviewPanelWide = wide})).detach();
}

void WorkspaceScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (bubbleWidget_) bubbleWidget_->placeBy(mapFromGlobal(bubbleAt_));
}

// --- The bubble ------------------------------------------------------------------

std::optional<Finding> WorkspaceScreen::stillWaiting(const std::optional<Finding>& finding) const {
  if (!finding || !workbench_ || !workbench_->snapshot()) return std::nullopt;
  for (const Finding& f : workbench_->snapshot()->findings()) {
    if (f.id() == finding->id() && f.state() == MarkState::suggested) return f;
  }
  return std::nullopt;
}

std::optional<Finding> WorkspaceScreen::bubbleFinding() const { return bubbleWidget_ ? stillWaiting(bubble_) : std::nullopt; }

// Only a waiting finding has a bubble drawn; one answered elsewhere keeps its
// place in the state but shows nothing.
void WorkspaceScreen::showTheBubble() {
  const std::optional<Finding> waiting = body_ ? stillWaiting(bubble_) : std::nullopt;
  const bool watch = waiting && !bubbleFromWalk_;
  if (watch != watchingTaps_) {
    watchingTaps_ = watch;
    if (watch) {
      qApp->installEventFilter(this);
    } else {
      qApp->removeEventFilter(this);
    }
  }
  // A bubble going is hidden at once; it is deleted once the event that
  // closed it is over.
  const auto takeAway = [](ChoiceBubble* bubble) {
    if (!bubble) return;
    bubble->hide();
    bubble->deleteLater();
  };
  if (!waiting) {
    takeAway(bubbleWidget_);
    bubbleWidget_ = nullptr;
    bubbleShownFor_.reset();
    return;
  }
  if (!bubbleWidget_ || bubbleShownFor_ != waiting->id()) {
    takeAway(bubbleWidget_);
    bubbleWidget_ = new ChoiceBubble(sentences_, kindName(waiting->kind()), waiting->placeCount(), waiting->reason(), this);
    bubbleShownFor_ = waiting->id();
    const Finding finding = *waiting;
    connect(bubbleWidget_, &ChoiceBubble::protectChosen, this,
            [this, finding] { answer(finding, FindingAnswer::protect).detach(); });
    connect(bubbleWidget_, &ChoiceBubble::leaveChosen, this,
            [this, finding] { answer(finding, FindingAnswer::notSensitive).detach(); });
    bubbleWidget_->show();
    if (bubbleFromWalk_) bubbleWidget_->protectButton()->setFocus(Qt::OtherFocusReason);
  }
  bubbleWidget_->placeBy(mapFromGlobal(bubbleAt_));
}

void WorkspaceScreen::closeBubble() {
  if (!bubble_) return;
  bubble_.reset();
  showTheBubble();
}

void WorkspaceScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && bubbleWidget_) {
    keysFromTheBubbleToItsWord();
    closeBubble();
    return;
  }
  QWidget::keyPressEvent(event);
}

OriginalText* WorkspaceScreen::theTextAt(std::optional<Span> word) {
  Columns* shown = columns();
  OriginalText* text = shown ? shown->originalText() : nullptr;
  if (!text || !text->isVisible()) return nullptr;
  if (!word) return text;
  // A caret already in the word stays where the user put it.
  const TextRange selected = text->selection();
  const qsizetype at = text->cursorPosition();
  const bool inTheWord = selected.empty() && word->start() <= at && at <= word->end();
  if (!inTheWord) text->setSelection(word->start(), word->start());
  return text;
}

bool WorkspaceScreen::keysFromTheBubbleToItsWord() {
  // Before the bubble goes: a control hidden with the keys hands them on
  // along the window's chain, to whatever comes next.
  const std::optional<Finding> word = bubbleFinding();
  if (!word || !bubbleWidget_->isAncestorOf(QApplication::focusWidget())) return false;
  giveTheKeys(theTextAt(word->span()));
  return true;
}

// --- Tab ----------------------------------------------------------------------

QList<QWidget*> WorkspaceScreen::inTabOrder() const {
  QList<QWidget*> areas{topBar_, wayIn_, scanBand_, cameBack_, trouble_};
  if (body_) {
    Columns* shown = body_->columns();
    areas << shown->originalSide() << shown->splitter() << shown->safeSide() << shown->rail() << body_->arrow()
          << body_->panel();
  } else {
    areas << empty_;
  }
  areas << bubbleWidget_;
  // The window's own chain keeps the order within each area.
  QList<QWidget*> chain;
  for (QWidget* w = window()->nextInFocusChain(); w && w != window(); w = w->nextInFocusChain()) chain << w;
  const auto takesTab = [this](const QWidget* w) {
    return w->isVisibleTo(window()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
  };
  QList<QWidget*> order;
  for (const QWidget* area : areas) {
    if (!area) continue;
    for (QWidget* w : chain) {
      if ((w == area || area->isAncestorOf(w)) && takesTab(w)) order << w;
    }
  }
  return order;
}

QWidget* WorkspaceScreen::firstControl() const {
  // A bubble open over the text asks first.
  if (bubbleWidget_ && bubbleWidget_->isVisible()) return bubbleWidget_->protectButton();
  Columns* shown = columns();
  if (shown && workbench_ && workbench_->hasText()) return shown->originalText();
  if (shown) {
    // A question alone goes on to whoever answers it, once nothing in it
    // waits for the user's word; until then the keys stay with the question.
    auto* choose = shown->findChild<QWidget*>(QStringLiteral("safe-footer-choose"));
    if (choose && choose->isVisible() && choose->isEnabled()) return choose;
    if (auto* question = shown->findChild<QWidget*>(QStringLiteral("workspace-question"))) return question;
  }
  if (wayIn_) {
    if (auto* add = wayIn_->findChild<QWidget*>(QStringLiteral("the-way-in-add"))) return add;
  }
  const QList<QWidget*> order = inTabOrder();
  return order.isEmpty() ? nullptr : order.first();
}

bool WorkspaceScreen::focusNextPrevChild(bool next) {
  const QList<QWidget*> order = inTabOrder();
  const qsizetype at = order.indexOf(QApplication::focusWidget());
  if (at < 0 || order.size() < 2) return QWidget::focusNextPrevChild(next);
  const qsizetype to = (at + (next ? 1 : order.size() - 1)) % order.size();
  order[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

// A press anywhere but on a tap-opened bubble closes it and goes on to what
// it was meant for.
bool WorkspaceScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watchingTaps_ && bubbleWidget_) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == window() && widget != bubbleWidget_ && !bubbleWidget_->isAncestorOf(widget))
      closeBubble();
  }
  return QWidget::eventFilter(watched, event);
}

void WorkspaceScreen::onWaitingMark(const Mark& mark, QPointF globalAt) {
  if (!workbench_ || !workbench_->snapshot()) return;
  for (const Finding& finding : workbench_->snapshot()->findings()) {
    if (finding.span().start() == mark.span().start() && finding.span().end() == mark.span().end()) {
      bubble_ = finding;
      bubbleAt_ = globalAt.toPoint();
      bubbleFromWalk_ = false;
      showTheBubble();
      return;
    }
  }
}

// --- Going to a word ------------------------------------------------------------

void WorkspaceScreen::walk() { walkOn().detach(); }

Task<> WorkspaceScreen::walkOn() {
  if (!workbench_ || !workbench_->snapshot()) co_return;
  const QList<Finding> findings = workbench_->snapshot()->findings();
  const std::optional<Finding> focused = workbench_->focusedFinding();
  const std::optional<Finding> next = workbench_->walking() && focused && focused->state() == MarkState::suggested
                                          ? going_to_a_word::theWaitingWordAfter(findings, *focused)
                                          : session_state::theFirstWaitingWord(findings);
  if (!next) {
    closeBubble();
    co_return;
  }
  // Opening the review may focus another word first; the step goes to its
  // own.
  const bool before = std::exchange(walkGoesOn_, true);
  workbench_->openReview();
  walkGoesOn_ = before;
  co_await goTo(*next);
}

Task<> WorkspaceScreen::answer(Finding finding, FindingAnswer answer) {
  if (!workbench_) co_return;
  const bool fromWalk = bubbleFromWalk_;
  // The keys wait on the word while the answer is read: the next bubble
  // takes them, else they stay there.
  const bool theKeysWereThere = keysFromTheBubbleToItsWord();
  const TheKeys keys;
  closeBubble();
  // On the walk, the answer moves the focus; the walk goes on after it.
  const bool before = fromWalk ? std::exchange(walkGoesOn_, true) : walkGoesOn_;
  co_await workbench_->answer(finding.id(), answer);
  walkGoesOn_ = before;
  if (!workbench_) co_return;
  const std::optional<Finding> next =
      fromWalk && workbench_->snapshot()
          ? going_to_a_word::theWaitingWordAfter(workbench_->snapshot()->findings(), finding)
          : std::nullopt;
  if (next) {
    co_await goTo(*next);
    if (theKeysWereThere && !bubbleWidget_ && keys.untouched()) giveTheKeys(theTextAt(next->span()));
    co_return;
  }
  // The walk has reached its end: nothing stays focused.
  if (fromWalk && workbench_->snapshot()) workbench_->focusOn(std::nullopt);
  if (theKeysWereThere && keys.untouched()) giveTheKeys(theTextAt(finding.span()));
}

// The Workbench is focused on the word before anything is rebuilt: a build
// that still saw the word before would go back to it, and each going there
// glides the text, the last glide to end placing the bubble.
void WorkspaceScreen::lookAt(const Finding& finding) {
  const bool moved = lookedAt_ != finding.span() || lastFocused_ != finding.id();
  lookedAt_ = finding.span();
  lastFocused_ = finding.id();
  if (workbench_->focused() != finding.id()) {
    workbench_->focusOn(finding.id());  // which rebuilds
  } else if (moved) {
    rebuild();
  }
}

Task<> WorkspaceScreen::goTo(Finding finding) {
  if (!workbench_) co_return;
  lookAt(finding);
  const std::optional<QPoint> at = co_await goToTheWord(finding.id());
  bubble_ = at ? std::optional(finding) : std::nullopt;
  bubbleAt_ = at.value_or(QPoint());
  bubbleFromWalk_ = true;
  showTheBubble();
}

void WorkspaceScreen::goToSpan(Span span) { goToSpanAndScroll(span).detach(); }

Task<> WorkspaceScreen::goToSpanAndScroll(Span span) {
  if (!workbench_) co_return;
  lookedAt_ = span;
  bubble_.reset();
  rebuild();
  co_await goToTheWord(std::nullopt);
}

void WorkspaceScreen::goToPage(quint32 page) {
  if (!workbench_ || !workbench_->snapshot()) return;
  for (const Finding& finding : workbench_->snapshot()->findings()) {
    if (finding.place() && finding.place()->page() == page) {
      goTo(finding).detach();
      return;
    }
  }
  say(sentences_.pageHasNothingMarked(page));
}

Pending<std::optional<QPoint>> WorkspaceScreen::goToTheWord(std::optional<quint32> finding) {
  if (parts_.goToTheWord) return parts_.goToTheWord(*this, finding);
  return scrollToTheAnchor(finding);
}

// The plain way there: focus the finding, and once the next frame is drawn
// scroll the Original text so that the word stands a little above the
// middle, and say where its anchor then is.
Pending<std::optional<QPoint>> WorkspaceScreen::scrollToTheAnchor(std::optional<quint32> finding) {
  Pending<std::optional<QPoint>> where;
  if (workbench_ && finding && workbench_->focused() != finding) workbench_->focusOn(finding);
  // Without a context, so that a screen gone by then still gets its answer.
  QTimer::singleShot(0, [screen = QPointer(this), where] {
    Columns* shown = screen ? screen->columns() : nullptr;
    OriginalText* text = shown ? shown->originalText() : nullptr;
    const std::optional<TextRange> focus = text ? text->focusSpan() : std::nullopt;
    if (!focus || !text->isVisible()) {
      where.complete(std::nullopt);
      return;
    }
    for (int round = 0; round < 3; ++round) {
      const qreal off = text->caretRect(focus->start).top() - text->viewport()->height() * lookedAtHeight;
      if (std::abs(off) < 1) break;
      const qreal before = text->scrollTop();
      text->scrollTopTo(before + off);
      if (text->scrollTop() == before) break;
    }
    QWidget* anchor = text->anchor();
    where.complete(anchor->isVisible() ? std::optional(anchor->mapToGlobal(QPoint(0, 0))) : std::nullopt);
  });
  return where;
}

}  // namespace quillet::app
