#include "screens/send/the_name_for_the_file.h"

#include "core/messages.h"
#include "core/palette.h"
#include "core/text_style.h"
#include "screens/vault/vault_bits.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

// The content is at most 440 wide; the card's own margins come on top.
constexpr int kCardWidth = 440 + 2 * 24;

QLabel* wrapped(const QString& text, QRgb colour, const QString& key, QWidget* parent) {
  QLabel* label = plainLabel(text, fontOfSize(13), QColor::fromRgba(colour), parent);
  label->setWordWrap(true);
  label->setObjectName(key);
  return label;
}

}  // namespace

Pending<std::optional<QString>> askForTheNameOfTheDocument(QWidget* over, const AppLocalizations& sentences,
                                                           FileNameOf fileNameOf) {
  Overlay::Fit fit;
  fit.maxWidth = kCardWidth;
  return ask<QString>(
      over,
      [&](Answering<QString> answering) {
        auto* card = new DialogCard(sentences, QStringLiteral("the-name-for-the-file-dialog"), sentences.nameThisDocument());
        QLineEdit* field = boxedField(QStringLiteral("the-name-for-the-file"), sentences.whatIsThisDocumentCalled(),
                                      sentences.nameThisDocument(), card);
        card->body()->addWidget(field);
        // The lines under the field stand beside the body rather than in
        // it: the card then grows with them as they come and go.
        card->addBelowBody(wrapped(sentences.theFileNameIsNotProtected(), Qc::body,
                                   QStringLiteral("the-name-for-the-file-note"), card));
        QLabel* fileName = wrapped(QString(), Qc::secondary, QStringLiteral("the-name-for-the-file-shown"), card);
        fileName->hide();
        card->addBelowBody(fileName);
        QLabel* warning = wrapped(sentences.aNameIsNeededForThisDocument(), Qc::warning,
                                  QStringLiteral("the-name-for-the-file-warning"), card);
        warning->hide();
        card->addBelowBody(warning);

        auto* notNow = card->addAction(new QButton(QStringLiteral("the-name-for-the-file-cancel"), sentences.notNow()));
        auto* save = card->addAction(new QButton(QStringLiteral("the-name-for-the-file-save"), sentences.saveIt()));
        save->setFilled(true);

        QObject::connect(field, &QLineEdit::textChanged, card,
                         [sentences, fileNameOf = std::move(fileNameOf), card, fileName, warning](const QString& text) {
                           if (!text.trimmed().isEmpty()) warning->hide();
                           const QString name = fileNameOf ? fileNameOf(text) : QString();
                           // A file name is its parts joined by hyphens, left to right:
                           // an Arabic document name must not turn them around.
                           fileName->setText(name.isEmpty()
                                                 ? QString()
                                                 : sentences.theFileWillBeCalled(messages::asTheyWroteIt(name)));
                           fileName->setVisible(!name.isEmpty());
                           // The body does not tell the overlay it grew.
                           card->updateGeometry();
                         });
        const auto saveIt = [answering, card, field, warning] {
          const QString name = field->text().trimmed();
          if (name.isEmpty()) {
            warning->show();
            card->updateGeometry();
            return;
          }
          answering.give(name);
        };
        QObject::connect(save, &QAbstractButton::clicked, card, saveIt);
        QObject::connect(field, &QLineEdit::returnPressed, card, saveIt);
        QObject::connect(notNow, &QAbstractButton::clicked, card, [answering] { answering.dismiss(); });
        field->setFocus();
        return card;
      },
      fit);
}

}  // namespace quillet::app
