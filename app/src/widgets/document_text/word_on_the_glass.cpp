#include "widgets/document_text/word_on_the_glass.h"

#include "core/session_state/workbench.h"
#include "widgets/document_text/document_text_view.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace quillet::app::going_to_a_word {

namespace {

constexpr int glideMs = 220;
constexpr qreal standsAt = 0.3;

}  // namespace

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
    QObject::connect(glide, &QAbstractAnimation::finished, guarded,
                     [guarded, word, answer] { answer(whereItIsOnTheGlass(guarded, word)); });
    // A view that goes while it glides takes the glide with it.
    QObject::connect(glide, &QObject::destroyed, QCoreApplication::instance(), [answer] { answer(std::nullopt); });
    glide->start(QAbstractAnimation::DeleteWhenStopped);
  });
  return there;
}

}  // namespace quillet::app::going_to_a_word
