#include "widgets/document_text/word_on_the_glass.h"

#include "core/session_state/workbench.h"
#include "widgets/document_text/document_text_view.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillet::app::going_to_a_word {

namespace {

constexpr int glideMs = 220;
constexpr qreal standsAt = 0.3;

}  // namespace

// Laying the text out where the view lands makes the heights there exact,
// which moves the text from where estimated heights had it: aim again until
// it holds.
void setWhereAimed(DocumentTextView& view, qsizetype offset) {
  for (int round = 0; round < 8; ++round) {
    const qreal off = view.caretRect(offset).top() - standsAt * view.viewport()->height();
    if (std::abs(off) < 1) return;
    const qreal before = view.scrollTop();
    view.scrollTopTo(before + off);
    if (view.scrollTop() == before) return;  // at an end of the text
  }
}

std::optional<qsizetype> theSamePlaceIn(const QString& other, const QString& text, const Span& word) {
  const qsizetype start = word.start();
  const qsizetype end = std::min<qsizetype>(word.end(), text.size());
  if (start >= end) return std::nullopt;
  const qsizetype lineStart = start == 0 ? 0 : text.lastIndexOf(u'\n', start - 1) + 1;
  const qreal near = static_cast<qreal>(start) / static_cast<qreal>(text.size()) * static_cast<qreal>(other.size());
  const std::pair<QStringView, qsizetype> looks[] = {
      {QStringView(text).sliced(lineStart, end - lineStart), start - lineStart},
      {QStringView(text).sliced(start, end - start), 0},
  };
  for (const auto& [needle, into] : looks) {
    std::optional<qsizetype> best;
    for (qsizetype at = other.indexOf(needle); at >= 0; at = other.indexOf(needle, at + 1)) {
      if (!best || std::abs(static_cast<qreal>(at) - near) < std::abs(static_cast<qreal>(*best) - near)) best = at;
    }
    if (best) return *best + into;
  }
  return std::nullopt;
}

std::optional<QPoint> whereItIsOnTheGlass(DocumentTextView* view, const Span& word) {
  if (view == nullptr || !view->isVisible()) return std::nullopt;
  const std::vector<QRectF> boxes = view->boxesOf(word.start(), word.end());
  if (boxes.empty()) return std::nullopt;
  const QPoint corner = boxes.front().topLeft().toPoint();
  if (!view->viewport()->rect().contains(corner)) return std::nullopt;
  return view->viewport()->mapTo(view->window(), corner);
}

Pending<std::optional<QPoint>> goToTheWord(Workbench& workbench, DocumentTextView* view, Span word,
                                           std::optional<quint32> finding) {
  if (finding && workbench.focused() != finding) workbench.focusOn(finding);
  Pending<std::optional<QPoint>> there;
  const auto answer = [there](std::optional<QPoint> at) {
    if (!there.isDone()) there.complete(at);
  };
  QPointer<DocumentTextView> guarded(view);
  // After the frame that the focus change draws, so that the word is laid
  // out where it will stand.
  QTimer::singleShot(0, QCoreApplication::instance(), [guarded, word, answer] {
    if (!guarded || !guarded->isVisible()) return answer(std::nullopt);
    QScrollBar* bar = guarded->verticalScrollBar();
    const qreal top = guarded->caretRect(word.start()).top();
    const int target = std::clamp(bar->value() + qRound(top - standsAt * guarded->viewport()->height()),
                                  bar->minimum(), bar->maximum());
    auto* glide = new QPropertyAnimation(bar, "value", guarded);
    glide->setDuration(glideMs);
    glide->setEasingCurve(QEasingCurve::OutCubic);
    glide->setEndValue(target);
    // The glide passes over heights it lays out on the way, and the column
    // may be given another width meanwhile: where it ends, the word is set
    // where it is aimed to stand.
    QObject::connect(glide, &QAbstractAnimation::finished, guarded, [guarded, word, answer] {
      setWhereAimed(*guarded, word.start());
      answer(whereItIsOnTheGlass(guarded, word));
    });
    // A view that goes while it glides takes the glide with it. Nothing
    // comes of it until the view's owners have gone too: a screen taking
    // its view away is not yet gone, yet no longer whole.
    QObject::connect(glide, &QObject::destroyed, QCoreApplication::instance(), [answer] { answer(std::nullopt); },
                     Qt::QueuedConnection);
    glide->start(QAbstractAnimation::DeleteWhenStopped);
  });
  return there;
}

}  // namespace quillet::app::going_to_a_word
