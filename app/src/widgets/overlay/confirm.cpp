/*
 * Builds a question card with two buttons and opens it through ask, returning a Pending before the
 * user has answered. A click gives false or true; closing the overlay any other way completes it
 * with no value.
 */
#include "widgets/overlay/confirm.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillet::app {

Pending<std::optional<bool>> confirm(QWidget* over, const AppLocalizations& sentences, const Confirmation& asked) {
  Overlay::Fit fit;
  // An upper limit only: a window 400 wide, less 40 on either side, leaves the card 320.
  fit.maxWidth = asked.maxWidth;
  return ask<bool>(
      over,
      [&](Answering<bool> answering) {
        auto* card = new DialogCard(sentences, asked.key, asked.title);
        // A question without a title is its text.
        if (asked.title.isEmpty()) card->setSpokenName(asked.text);
        if (!asked.text.isEmpty()) {
          QLabel* text = plainLabel(asked.text, fontOfSize(14), QColor::fromRgba(Qc::body), card);
          text->setWordWrap(true);
          card->body()->addWidget(text);
        }
        auto* no = card->addAction(new QButton(QStringLiteral("cancel"), asked.noLabel.isEmpty() ? sentences.cancelForm() : asked.noLabel));
        auto* yes = card->addAction(new QButton(asked.yesKey, asked.yesLabel));
        yes->setFilled(true);
        yes->setColour(asked.yesColour);
        // The handlers outlive this call, so they copy answering, which shares its state, rather
        // than refer to the builder's parameter.
        QObject::connect(no, &QAbstractButton::clicked, card, [answering] { answering.give(false); });
        QObject::connect(yes, &QAbstractButton::clicked, card, [answering] { answering.give(true); });
        return card;
      },
      fit);
}

}  // namespace quillet::app
