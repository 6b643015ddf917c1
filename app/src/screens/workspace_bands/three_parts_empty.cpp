/*
 * Lays out three equal columns with a hairline between them, each built by the same helper from a
 * caption, a subtitle and a description. Only the first gets a footer, the question box, whose
 * text goes straight to the ask-alone callback. Nothing is updated after construction.
 */
#include "screens/workspace_bands/three_parts_empty.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "screens/workspace_bands/the_question.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/fitting_scroll.h"
#include "widgets/bits/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace quillet::app {

namespace {

// A plain frame one pixel wide, drawn only by filling its background with the hairline colour; its
// height comes from the row it stands in.
QFrame* aRule(QWidget* parent) {
  auto* rule = new QFrame(parent);
  rule->setFixedWidth(1);
  rule->setAutoFillBackground(true);
  QPalette hairline = rule->palette();
  hairline.setColor(QPalette::Window, QColor::fromRgba(Qc::hairline));
  rule->setPalette(hairline);
  return rule;
}

}  // namespace

TheThreePartsEmpty::TheThreePartsEmpty(AppLocalizations sentences, std::function<void(QString)> onAskAlone,
                                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("three-parts-empty"));
  const AppLocalizations& l = sentences;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // With no Workbench the box's add goes to the callback. It is made without a parent here and
  // handed to part, which puts it in a scroll area.
  auto* question = new TheQuestion(sentences, nullptr, std::move(onAskAlone));
  row->addWidget(part(l.originalLocalOnly(), l.neverSentToAiSendCannotRead(), l.yourDocumentArrivesHere(),
                      QColor::fromRgba(Qc::caption), question),
                 1);
  // The rules have a fixed width and no stretch, so only the parts share the rest: in a row 902
  // wide, the two rules take 2 and each part gets 300.
  row->addWidget(aRule(this));
  row->addWidget(part(l.safeAiWillReceive(), l.theRequestItselfNotAPreview(), l.whatAnAiWouldReceiveStandsHere(),
                      QColor::fromRgba(Qc::accent)),
                 1);
  row->addWidget(aRule(this));
  row->addWidget(part(l.theChatTitle(), l.yourQuestionsAndWhatCameBack(), l.theChatOpensHereWithTheFirstAnswer(),
                      QColor::fromRgba(Qc::link)),
                 1);
}

QWidget* TheThreePartsEmpty::part(const QString& caption, const QString& subtitle, const QString& description,
                                  QColor captionColour, QWidget* footer) {
  auto* part = new QWidget(this);
  // Equal thirds whatever each holds.
  part->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  auto* column = new QVBoxLayout(part);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The margins belong to the head alone, so a footer runs the full width of the part.
  auto* head = new QVBoxLayout();
  head->setContentsMargins(20, 18, 20, 14);
  head->setSpacing(6);
  head->addWidget(new Eyebrow(caption, captionColour, part));
  QLabel* under = plainLabel(subtitle, fontOfSize(12), QColor::fromRgba(Qc::caption), part);
  under->setWordWrap(true);
  head->addWidget(under);
  QLabel* told = plainLabel(description, fontOfSize(13.5), QColor::fromRgba(Qc::body), part);
  told->setWordWrap(true);
  head->addSpacing(6);
  head->addWidget(told);
  column->addLayout(head);
  if (footer) {
    // As high as the footer needs, up to what the part has.
    auto* scroll = new FittingScroll(footer, part);
    column->addWidget(scroll);
  }
  // Spare height goes below, keeping the head and any footer at the top.
  column->addStretch(1);
  return part;
}

}  // namespace quillet::app
