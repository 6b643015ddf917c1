/*
 * Builds the dialog that shows a restored document and saves its text as a plain PDF. The
 * constructor lays out the summary, the text, the leftover tokens and the buttons once; after that
 * saving_, savedPath_ and trouble_ hold what changes, and reread() carries them to the widgets.
 * save() asks for a place, writes through written() and shows the result, and after each wait it
 * checks that the dialog's question is still open before it touches anything. showTheReading()
 * puts the dialog up as a question, which the close button dismisses without a value.
 */
#include "widgets/the_way_back/the_reading.h"

#include "core/messages.h"
#include "core/palette.h"
#include "core/protected_pdf/file_names.h"
#include "core/protected_pdf/saving_later.h"
#include "core/text_style.h"
#include "core/what_came_back.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/restored_text.h"
#include "widgets/bits/white_box.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

constexpr qreal textSize = 13;

// A token that stayed a token, as a chip.
class TokenChip : public QWidget {
 public:
  explicit TokenChip(const QString& token) : token_(token) {
    setObjectName(QStringLiteral("the-reading-token"));
    setAccessibleName(token);
    setFont(monoFontOfSize(12));
  }
  // The token's width in the chip's font plus the padding on both sides: a token 70 pixels wide
  // and 15 high asks for 86 by 21.
  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(token_) + 2 * padX, metrics.height() + 2 * padY};
  }
  // Equal to the hint, so that a layout does not squeeze the chip narrower than its token.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset centres the outline on pixels, so a one-pixel line stays sharp and
    // inside the widget: a chip 60 wide is outlined from 0.5 to 59.5.
    Qc::panel(QColor::fromRgba(Qc::fillSand), 6, QColor::fromRgba(Qc::brown))
        .paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QColor::fromRgba(Qc::warning));
    // A token has no letter of a right-to-left window: it reads left to
    // right in any language.
    paintText(painter, rect(), Qt::AlignCenter, token_);
  }

 private:
  static constexpr int padX = 8;
  static constexpr int padY = 3;
  QString token_;
};

QLabel* wrapping(const QString& text, qreal size, QRgb colour) {
  QLabel* label = plainLabel(text, fontOfSize(size), QColor::fromRgba(colour));
  label->setWordWrap(true);
  return label;
}

}  // namespace

TheReading::TheReading(AppLocalizations sentences, FileSelector files, ReturnedDocument document,
                       std::optional<QString> fileName, Answering<bool> answering)
    : DialogCard(sentences, QStringLiteral("the-reading"), sentences.readBackPanel()),
      sentences_(std::move(sentences)),
      files_(std::move(files)),
      document_(std::move(document)),
      fileName_(std::move(fileName)),
      answering_(std::move(answering)) {
  // Names the member, because the parameter has been moved from by now. The base class could still
  // read the parameter, since bases are initialised before members.
  const AppLocalizations& l = sentences_;
  // With nothing to say, an empty line keeps the text where it would be.
  QLabel* summary = wrapping(messages::whatCameBack(l, document_).value_or(QString()), 14, Qc::body);
  summary->setObjectName(QStringLiteral("the-reading-summary"));
  summary->setMinimumHeight(QFontMetrics(summary->font()).height());
  addAboveBody(summary);

  auto* text = new RestoredText(document_.segments(), textSize);
  text->setObjectName(QStringLiteral("the-reading-text"));
  body()->addWidget(new WhiteBox(text, QMargins(14, 12, 14, 12)));
  // Built once and not revisited by reread(): the document does not change while the dialog
  // stands.
  if (!document_.stillTokens().isEmpty()) {
    auto* caption = new Eyebrow(l.whatStayedAToken());
    caption->setObjectName(QStringLiteral("the-reading-still-tokens"));
    body()->addWidget(caption);
    auto* chips = new QWidget();
    auto* flow = new FlowLayout(chips, 6, 6);
    for (const QString& token : document_.stillTokens()) flow->addWidget(new TokenChip(token));
    body()->addWidget(chips);
  }
  // Takes the spare height, so that a short text stays at the top of the body.
  body()->addStretch(1);

  addBelowBody(wrapping(l.aPlainPdfOfTheRestoredText(), 13, Qc::body));
  savedTo_ = wrapping(QString(), 13, Qc::confirmation);
  savedTo_->setObjectName(QStringLiteral("the-reading-saved-to"));
  addBelowBody(savedTo_);

  save_ = addAction(new QButton(QStringLiteral("the-reading-save-as-pdf"), l.saveAsAPlainPdf()));
  save_->setGlyph(Glyph::document);
  connect(save_, &QAbstractButton::clicked, this, [this] { save().detach(); });
  QButton* close = addAction(new QButton(QStringLiteral("the-reading-close"), l.close()));
  connect(close, &QAbstractButton::clicked, this, [this] { answering_.dismiss(); });
  // Must come after save_ and savedTo_ are made, since it uses both; it also hides the still empty
  // saved line.
  reread();
}

void TheReading::reread() {
  save_->setLabel(saving_ ? sentences_.saving() : sentences_.saveAsAPlainPdf());
  save_->setEnabled(!saving_);
  savedTo_->setText(savedPath_ ? sentences_.savedToWhere(messages::theirOwnWord(*savedPath_)) : QString());
  savedTo_->setVisible(savedPath_.has_value());
  setTrouble(trouble_);
}

// Turns a callback into something save() can await: the callback's copy of the Pending and the
// returned one stand for the same result, so completing the first ends the wait on the second.
Pending<protected_pdf::PdfSaved> TheReading::written(const QString& path) const {
  QStringList pieces;
  for (const Segment& segment : document_.segments()) pieces << segment.text();
  Pending<protected_pdf::PdfSaved> saved;
  // Handed to the application rather than to the dialog, so that the wait
  // ends even when the dialog went first.
  protected_pdf::savePlainPdfLater(QCoreApplication::instance(), sentences_, path, pieces,
                                   [saved](const protected_pdf::PdfSaved& result) { saved.complete(result); });
  return saved;
}

Task<> TheReading::save() {
  // One save at a time: a call made during the file question or the writing ends here.
  if (saving_) co_return;
  // Set before the first wait, so the button is already disabled while the user is choosing a
  // place. The outcome of an earlier save is cleared with it.
  saving_ = true;
  trouble_.reset();
  savedPath_.reset();
  reread();

  const FileChoice place = co_await files_.saveAs(this, protected_pdf::theNameForARestoredPdf(fileName_));
  // A dialog closed during the file question writes nothing, even if a place was chosen.
  if (!answering_.isOpen()) co_return;
  // The choice has two layers. An error means the question itself could not be asked; an empty
  // value inside a good answer, handled next, means the user cancelled, which is no trouble to
  // report.
  if (!place) {
    saving_ = false;
    trouble_ = sentences_.couldNotAskWhereToSaveIt(messages::theirOwnWord(place.error()));
    reread();
    co_return;
  }
  if (!*place) {
    saving_ = false;
    reread();
    co_return;
  }
  const protected_pdf::PdfSaved saved = co_await written(**place);
  // Closing the dialog during the writing drops only the report; the write was already handed to
  // the application.
  if (!answering_.isOpen()) co_return;
  saving_ = false;
  savedPath_ = saved.path;
  trouble_ = saved.trouble;
  reread();
}

Pending<std::optional<bool>> showTheReading(QWidget* over, const AppLocalizations& sentences, const FileSelector& files,
                                            const ReturnedDocument& document,
                                            const std::optional<QString>& fileName) {
  Overlay::Fit fit;
  fit.maxWidth = 720;
  fit.maxHeight = 620;
  return ask<bool>(
      over, [&](Answering<bool> answering) { return new TheReading(sentences, files, document, fileName, answering); },
      fit);
}

}  // namespace quillet::app
