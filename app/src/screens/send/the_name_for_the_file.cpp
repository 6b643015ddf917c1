#include "screens/send/the_name_for_the_file.h"

#include "core/messages.h"
#include "core/palette.h"
#include "core/text_style.h"
#include "screens/vault/vault_bits.h"
#include "widgets/bits/line_room.h"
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

// A name as long as a file name takes one, in words as names are written.
QString aLongestName() { return QStringLiteral("Wwwwwww ").repeated(5); }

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
        // it, so that the card's height holds them.
        card->addBelowBody(wrapped(sentences.theFileNameIsNotProtected(), Qc::body,
                                   QStringLiteral("the-name-for-the-file-note"), card));
        // The file's name and the warning never show together (the one needs
        // a name, the other its want), and share a room kept from the start
        // for the longest file name: Save stays where it is as they change.
        QLabel* fileName = wrapped(QString(), Qc::secondary, QStringLiteral("the-name-for-the-file-shown"), card);
        fileName->hide();
        QLabel* warning = wrapped(sentences.aNameIsNeededForThisDocument(), Qc::warning,
                                  QStringLiteral("the-name-for-the-file-warning"), card);
        warning->hide();
        auto* room = new LineRoom(card);
        const QString longest = fileNameOf ? fileNameOf(aLongestName()) : QString();
        room->addLine(fileName, {longest.isEmpty() ? QString() : sentences.theFileWillBeCalled(messages::theirOwnWord(longest))});
        room->addLine(warning, {warning->text()});
        card->addBelowBody(room);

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
