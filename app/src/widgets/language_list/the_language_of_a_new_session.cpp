/*
 * Asks for a language with a card of buttons, one for each pack offered, and gives the answer back
 * as a pending value. The packs are those of the home snapshot whose id is in a fixed list. A
 * press on a pack's button answers with its id, and the "not now" button dismisses the question
 * without one.
 */
#include "widgets/language_list/the_language_of_a_new_session.h"

#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "widgets/bits/arrow_walk.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

// The languages that have a pack of their own.
bool isOneOfTheSix(const QString& id) {
  // Built on the first call and kept. The ids are compared exactly, case included, so "en" is
  // found but "EN" or "en-GB" is not.
  static const QStringList six{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"),
                               QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("sv")};
  return six.contains(id);
}

constexpr int contentWidth = 420;

}  // namespace

QList<PackRow> packsForANewSession(const Ground& ground) {
  QList<PackRow> offered;
  // Without a home snapshot there is nothing to read packs from, and the empty list goes back.
  if (!ground.home()) return offered;
  for (const PackRow& pack : ground.home()->packs()) {
    if (isOneOfTheSix(pack.id())) offered.append(pack);
  }
  return offered;
}

Pending<std::optional<QString>> askTheLanguageOfANewSession(QWidget* over, const AppLocalizations& sentences,
                                                            const Ground& ground) {
  const QList<PackRow> packs = packsForANewSession(ground);
  // 420 of content and 48 for both sides let the card grow to 468.
  Overlay::Fit fit;
  // The card's sides around the content.
  fit.maxWidth = contentWidth + 48;
  // The function that builds the card borrows `packs`, `sentences` and the other locals by
  // reference, so it may run only while this call lasts. What the buttons need later is copied
  // into their own connections.
  return ask<QString>(
      over,
      [&](Answering<QString> answering) {
        auto* card = new DialogCard(sentences, QStringLiteral("new-session-language"),
                                    sentences.whichLanguageIsThisText());
        QLabel* explained =
            plainLabel(sentences.theSessionLanguageExplained(), fontOfSize(14), QColor::fromRgba(Qc::body));
        explained->setWordWrap(true);
        card->body()->addWidget(explained);
        card->body()->addSpacing(4);  // 14 below the explanation with the body's own 10

        auto* offered = new QWidget();
        auto* row = new FlowLayout(offered, 8, 8);
        QList<QWidget*> choices;
        // Stays null when no pack is offered; the card then has only its "not now" button, and the
        // focus is not set here.
        QButton* first = nullptr;
        for (const PackRow& pack : packs) {
          auto* choice = new QButton(QStringLiteral("new-session-language-") + pack.id(), pack.name(), offered);
          row->addWidget(choice);
          // The id is copied because the loop's pack is gone by the time of the press. With the
          // card as context, the connection ends when the card does.
          QObject::connect(choice, &QAbstractButton::clicked, card, [answering, id = pack.id()] { answering.give(id); });
          choices << choice;
          if (first == nullptr) first = choice;
        }
        card->body()->addWidget(offered);
        new ArrowWalk(choices, card);

        auto* notNow = card->addAction(new QButton(QStringLiteral("not-now"), sentences.notNow()));
        QObject::connect(notNow, &QAbstractButton::clicked, card, [answering] { answering.dismiss(); });
        // The keyboard starts on the first language.
        if (first) first->setFocus();
        return card;
      },
      fit);
}

}  // namespace quillet::app
