/*
 * Asks two questions about a list of names, each in a dialog over a given widget, and turns the
 * answer about reach into a scope. Each asking function hands ask() a builder for the card and
 * returns the pending answer. The builder borrows the function's arguments, while the click
 * handlers, which run later, hold their own copies of the answering handle and answer through it.
 */
#include "screens/names/name_questions.h"

#include "core/messages.h"
#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/language_list/language_choices.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace quillet::app::name_review {

// Offering the names protects none of them yet, so that reach has no scope. The last return serves
// a value outside the three listed.
std::optional<Scope> scopeOf(ListReach reach) {
  switch (reach) {
    case ListReach::offer: return std::nullopt;
    case ListReach::thisClient: return Scope::profile;
    case ListReach::everywhere: return Scope::always;
  }
  return std::nullopt;
}

// Save gives the language last picked, or the one passed in as `chosen` if none was picked; Cancel
// dismisses the question without a value.
Pending<std::optional<QString>> askForALanguage(QWidget* over, const AppLocalizations& sentences,
                                                const Ground& ground, const QString& chosen, const QString& title) {
  Overlay::Fit fit;
  fit.maxWidth = 360 + 2 * 24;
  return ask<QString>(
      over,
      [&](Answering<QString> answering) {
        auto* card = new DialogCard(sentences, QStringLiteral("names-language"), title);
        // The dialog's own choice, shared by the list and the Save button;
        // a choice ticks itself in the list.
        auto kept = std::make_shared<QString>(chosen);
        // The list's callback is written before the list exists, so it holds this shared slot,
        // which is filled just after. The QPointer inside doesn't own the list and turns null when
        // the list is destroyed.
        auto shown = std::make_shared<QPointer<LanguageChoices>>();
        auto* list = new LanguageChoices(sentences, ground, chosen, [kept, shown](const QString& code) {
          *kept = code;
          // The slot is empty until the list has been constructed, hence the check.
          if (*shown) (*shown)->setChosen(code);
        });
        *shown = list;
        list->setObjectName(QStringLiteral("names-language-choices"));
        card->body()->addWidget(list);
        auto* cancel = card->addAction(new QButton(QStringLiteral("cancel"), sentences.cancelForm()));
        auto* save = card->addAction(new QButton(QStringLiteral("names-language-save"), sentences.saveIt()));
        save->setFilled(true);
        QObject::connect(cancel, &QAbstractButton::clicked, card, [answering] { answering.dismiss(); });
        // Reads the shared choice at the click, not when connected: opened on "de" and changed to
        // "fr", it gives "fr".
        QObject::connect(save, &QAbstractButton::clicked, card, [answering, kept] { answering.give(*kept); });
        card->setEnterPresses(save);
        return card;
      },
      fit);
}

// Without a client name the card has two answers, offer and everywhere; with one it adds a third,
// for that client alone. Choosing to offer the names is an answer of its own, ListReach::offer,
// and not the same as an empty result.
Pending<std::optional<ListReach>> askHowFarAListReaches(QWidget* over, const AppLocalizations& sentences,
                                                        const std::optional<QString>& clientName) {
  Overlay::Fit fit;
  fit.maxWidth = 460 + 2 * 24;
  return ask<ListReach>(
      over,
      [&](Answering<ListReach> answering) {
        auto* card = new DialogCard(sentences, QStringLiteral("names-reach"), sentences.howFarDoTheseNamesReach());
        QLabel* means = plainLabel(sentences.protectingThemMeans(), fontOfSize(14), QColor::fromRgba(Qc::body));
        means->setWordWrap(true);
        card->body()->addWidget(means);
        card->body()->addSpacing(10);
        QLabel* later =
            plainLabel(sentences.youCanChangeAnyOneAfterwards(), fontOfSize(12.5), QColor::fromRgba(Qc::caption));
        later->setWordWrap(true);
        card->body()->addWidget(later);

        auto offer = card->addAction(new QButton(QStringLiteral("names-reach-offer"), sentences.offerThemAndIDecide()));
        QObject::connect(offer, &QAbstractButton::clicked, card, [answering] { answering.give(ListReach::offer); });
        auto* everywhere =
            card->addAction(new QButton(QStringLiteral("names-reach-everywhere"), sentences.protectThemEverywhere()));
        // Only one of the two protecting buttons is filled: this one when there is no client,
        // otherwise the client's, which reaches less far.
        everywhere->setFilled(!clientName.has_value());
        QObject::connect(everywhere, &QAbstractButton::clicked, card,
                         [answering] { answering.give(ListReach::everywhere); });
        if (clientName) {
          auto* client =
              card->addAction(new QButton(QStringLiteral("names-reach-client"),
                                          sentences.protectThemForClient(messages::theirOwnWord(*clientName))));
          client->setFilled(true);
          QObject::connect(client, &QAbstractButton::clicked, card,
                           [answering] { answering.give(ListReach::thisClient); });
        }
        return card;
      },
      fit);
}

}  // namespace quillet::app::name_review
