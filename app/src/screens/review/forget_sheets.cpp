/*
 * Asks the user to confirm before something is forgotten, and returns only the answer; nothing is
 * removed here. confirmForget() first fetches a plan of the effects and has forgetCard() show it,
 * while confirmForgetPlainly() shows texts its caller hands in. Both cards get their buttons from
 * addAnswers(), and a click there completes the waiting ask. A way out other than the confirm
 * button comes back as false, so a caller should go on only after true.
 */
#include "screens/review/forget_sheets.h"

#include "bridge/api.h"
#include "core/defects.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/band_frame.h"
#include "screens/review/reading_start.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillet::app::why_sheet {

namespace {

// A line of what goes (a cross in brown, dark text) or of what stays (a
// dash in grey, grey text).
QWidget* line(const QString& text, bool kept, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->setSpacing(8);
  const QColor mark = QColor::fromRgba(kept ? Qc::caption : Qc::warning);
  // Held at the top, so the mark stays beside the first line when the text wraps.
  layout->addWidget(new GlyphMark(kept ? Glyph::dash : Glyph::cross, mark, 14, row), 0, Qt::AlignTop);
  QLabel* label = plainLabel(text, fontOfSize(13.5), QColor::fromRgba(kept ? Qc::caption : Qc::ink), row);
  label->setWordWrap(true);
  layout->addWidget(label, 1);
  return row;
}

QLabel* smallPrint(const QString& text, QRgb colour, QWidget* parent) {
  QLabel* label = plainLabel(text, fontOfSize(12), QColor::fromRgba(colour), parent);
  label->setWordWrap(true);
  return label;
}

// "Cancel" answers no, the brown confirm button yes.
void addAnswers(DialogCard& card, const AppLocalizations& sentences, const QString& confirmLabel,
                const Answering<bool>& answering) {
  // `answering` arrives by reference but is copied into both handlers, because the clicks come
  // after the caller's own copy may be gone. The card is the context of the connections, so they
  // end with it.
  auto* no = card.addAction(new QButton(QStringLiteral("cancel"), sentences.cancelForm()));
  auto* yes = card.addAction(new QButton(QStringLiteral("forget-confirm"), confirmLabel));
  yes->setFilled(true);
  yes->setColour(QColor::fromRgba(Qc::warning));
  QObject::connect(no, &QAbstractButton::clicked, &card, [answering] { answering.give(false); });
  QObject::connect(yes, &QAbstractButton::clicked, &card, [answering] { answering.give(true); });
}

// Lists what goes, then what stays, then one closing note. The line of protected values is always
// there; the others depend on the plan. A plan with 3 values, no spellings, 1 empty identity and 2
// places gives 4 crossed lines.
DialogCard* forgetCard(const AppLocalizations& sentences, const ForgetPlan& plan, const QString& confirmLabel,
                       const Answering<bool>& answering) {
  auto* card = new DialogCard(sentences, QStringLiteral("forget-sheet"),
                              sentences.forgetNamed(messages::theirOwnWord(plan.name())));
  QVBoxLayout* body = card->body();
  body->addWidget(new Eyebrow(sentences.thisWillRemove(), std::nullopt, card));
  body->addWidget(line(sentences.protectedValuesCount(plan.values()), false, card));
  if (plan.spellings() >= 1) body->addWidget(line(sentences.spellingsCount(plan.spellings()), false, card));
  if (plan.emptyIdentities() > 0) {
    body->addWidget(line(sentences.identitiesLeftHoldingNothing(plan.emptyIdentities()), false, card));
  }
  for (const QString& place : plan.places())
    body->addWidget(line(sentences.itsPlaceIn(messages::theirOwnWord(place)), false, card));
  body->addSpacing(6);
  body->addWidget(new Eyebrow(sentences.itWillNotChange(), std::nullopt, card));
  for (const QString& unchanged : plan.unchanged()) body->addWidget(line(unchanged, true, card));
  body->addSpacing(6);
  // One of two notes closes the card. If the plan names others that would still recognise the
  // word, they are listed in the warning colour, since forgetting does not end that; otherwise a
  // plain note stands here.
  if (!plan.stillRecognisedBy().isEmpty()) {
    const QString holders = messages::theirOwnWords(plan.stillRecognisedBy(), QStringLiteral(", "));
    body->addWidget(smallPrint(sentences.wouldStillRecogniseIt(holders), Qc::warning, card));
  } else {
    body->addWidget(smallPrint(sentences.forgetRemovesFromThisVault(), Qc::caption, card));
  }
  addAnswers(*card, sentences, confirmLabel, answering);
  keepLabelsAtTheReadingStart(*card);
  return card;
}

}  // namespace

QString forgetThisProfileLabel(const AppLocalizations& sentences) { return sentences.forgetFromThisProfile(); }
QString forgetEverywhereLabel(const AppLocalizations& sentences) { return sentences.forgetEverywhere(); }

// The button's text and `everywhere` are not compared, so the caller has to pass a pair that
// agrees. The strings come by value because the coroutine still needs them after its waits.
Task<bool> confirmForget(QWidget* context, AppLocalizations sentences, QString confirmLabel, quint32 entity,
                         bool everywhere, std::function<void(QString)> trouble, quint32 value) {
  // The order differs from this function's own parameters, where `value` comes last.
  const CallResult<ForgetPlan> plan = co_await api::forgetPlan(entity, value, everywhere);
  if (!plan) {
    // An error without an apiError is also reported as a defect. Either kind is put into words for
    // `trouble`, which may be empty and is tested first.
    if (plan.error().apiError() == nullptr) reportDefect("reading what forgetting a value removes", plan.error());
    if (trouble) trouble(messages::humanMessage(sentences, plan.error()));
    co_return false;
  }
  // The context may have been hidden while the plan was fetched. No card is opened then, and the
  // answer is no.
  if (!context->isVisible()) co_return false;
  Overlay::Fit fit;
  fit.maxWidth = 480;
  const std::optional<bool> sure = co_await ask<bool>(
      context, [&](Answering<bool> answering) { return forgetCard(sentences, *plan, confirmLabel, answering); }, fit);
  co_return sure.value_or(false);
}

// Fetches no plan, so the card is asked for without a wait before it. `whatGoes` is its single
// line of what is removed, and the note that this cannot be undone is always shown.
Task<bool> confirmForgetPlainly(QWidget* context, AppLocalizations sentences, QString confirmLabel, QString whatGoes,
                                QString name) {
  Overlay::Fit fit;
  fit.maxWidth = 460;
  const std::optional<bool> sure = co_await ask<bool>(
      context,
      [&](Answering<bool> answering) {
        auto* card = new DialogCard(sentences, QStringLiteral("forget-plain-sheet"),
                                    sentences.forgetNamed(messages::theirOwnWord(name)));
        card->body()->addWidget(new Eyebrow(sentences.thisWillRemove(), std::nullopt, card));
        card->body()->addWidget(line(whatGoes, false, card));
        card->body()->addSpacing(6);
        card->body()->addWidget(smallPrint(sentences.thisCannotBeUndone(), Qc::caption, card));
        addAnswers(*card, sentences, confirmLabel, answering);
        keepLabelsAtTheReadingStart(*card);
        return card;
      },
      fit);
  co_return sure.value_or(false);
}

}  // namespace quillet::app::why_sheet
