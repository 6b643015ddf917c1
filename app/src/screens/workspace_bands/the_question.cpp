/*
 * Lets the user write a question, add it and take it out again, and keeps its buttons and lines in
 * step with two texts: the one in the field and the one the Workbench holds. A change of either
 * ends in reread, which compares the two after trimming and derives the rest from that. The two
 * buttons only hand a text on, to the Workbench or, without one, to the ask-alone callback. The
 * field's height is kept apart from this, by fitTheField.
 */
#include "screens/workspace_bands/the_question.h"

#include "core/palette.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "widgets/bits/band_frame.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/pasted_text.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/the_keys.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillet::app {

namespace {

// Limits for the text itself; fitTheField adds the document's margins and the frame on top.
constexpr int fewestLines = 2;
constexpr int mostLines = 5;
// The warning brown of a line that says what was protected in the request.
constexpr QRgb howItWasProtected = 0xFF8F4318;

}  // namespace

TheQuestion::TheQuestion(AppLocalizations sentences, Workbench* workbench, std::function<void(QString)> onAskAlone,
                         QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)), workbench_(workbench), onAskAlone_(std::move(onAskAlone)) {
  setObjectName(QStringLiteral("the-question"));
  setAutoFillBackground(true);
  QPalette pale = palette();
  pale.setColor(QPalette::Window, QColor::fromRgba(Qc::fillWarm));
  setPalette(pale);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 8, 14, 12);
  column->setSpacing(7);
  caption_ = plainLabel(QString(), fontOfSize(12), QColor::fromRgba(Qc::caption), this);
  caption_->setWordWrap(true);
  column->addWidget(caption_);

  auto* box = new PanelBox(Qc::panel(QColor::fromRgba(Qc::white), 9), this);
  // As high as the field, whatever height the box is given.
  box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* inBox = new QVBoxLayout(box);
  inBox->setContentsMargins(10, 4, 10, 4);
  field_ = new PastedText<QTextEdit>(box);
  field_->setObjectName(QStringLiteral("workspace-question"));
  // The question is read back as plain text, so pasted formatting is dropped on the way in.
  field_->setAcceptRichText(false);
  field_->setTabChangesFocus(true);
  field_->setFrameShape(QFrame::NoFrame);
  field_->setFont(fontOfSize(14));
  // Neither the field nor its viewport paints a background, so the white rounded panel behind them
  // shows through.
  field_->viewport()->setAutoFillBackground(false);
  field_->setAutoFillBackground(false);
  field_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  field_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Filled once, from what was saved when the box was made.
  if (workbench_) field_->setPlainText(workbench_->question());
  inBox->addWidget(field_);
  column->addWidget(box);

  auto* row = new QWidget(this);
  auto* buttons = new FlowLayout(row, 9, 7);
  buttons->setContentsMargins(0, 0, 0, 0);
  add_ = new QButton(QStringLiteral("workspace-question-attach"), QString(), row);
  add_->setGlyph(Glyph::help);
  connect(add_, &QAbstractButton::clicked, this, &TheQuestion::add);
  buttons->addWidget(add_);
  takeOut_ = new QButton(QStringLiteral("workspace-question-take-out"), sentences_.takeItOut(), row);
  connect(takeOut_, &QAbstractButton::clicked, this, &TheQuestion::takeOut);
  buttons->addWidget(takeOut_);
  column->addWidget(row);

  replaced_ = plainLabel(QString(), fontOfSize(12.5, QFont::DemiBold), QColor::fromRgba(howItWasProtected), this);
  replaced_->setObjectName(QStringLiteral("workspace-question-protected"));
  replaced_->setWordWrap(true);
  column->addWidget(replaced_);
  oneAtATime_ = plainLabel(sentences_.oneRequestAtATime(), fontOfSize(12), QColor::fromRgba(Qc::caption), this);
  oneAtATime_->setObjectName(QStringLiteral("workspace-question-one-at-a-time"));
  oneAtATime_->setWordWrap(true);
  column->addWidget(oneAtATime_);
  // Takes up spare height, so the parts above stay together at the top.
  column->addStretch(1);

  // Connected only now, after the field was filled and the parts below it were made: reread
  // reaches for the buttons and both lines, which would still be null while the field was being
  // filled.
  connect(field_, &QTextEdit::textChanged, this, [this] {
    fitTheField();
    reread();
  });
  if (workbench_) connect(workbench_, &Workbench::changed, this, &TheQuestion::reread);
  // The text wraps anew at each width of the field; its height follows.
  connect(field_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          &TheQuestion::fitTheField);
  // The fill above came before the connections, so the first height and the first state are worked
  // out by hand.
  fitTheField();
  reread();
}

// Trimmed like the saved text, so that spaces or line breaks at either end don't make an added
// question look changed.
QString TheQuestion::typed() const { return field_->toPlainText().trimmed(); }

QString TheQuestion::saved() const { return workbench_ ? workbench_->question().trimmed() : QString(); }

bool TheQuestion::busy() const { return workbench_ && workbench_->busy(); }

// Sets everything from scratch each time and never touches the field's text, so it can run on
// every keystroke without setting itself off again.
void TheQuestion::reread() {
  const bool withDocument = workbench_ && workbench_->hasText();
  const AppLocalizations& l = sentences_;
  caption_->setText(withDocument ? l.whatShouldTheAiDoWithThis() : l.whatWouldYouLikeToAskTheAi());
  field_->setAccessibleName(caption_->text());
  field_->setPlaceholderText(withDocument ? l.reconcileSectionAgainstSection() : l.askAQuestionOrPasteALetter());

  const QString typedNow = typed();
  const QString savedNow = saved();
  // With "Sum it up" saved, typing "Sum it up " still counts as in, and the add stays disabled;
  // typing "Sum it up briefly" makes it addable again, to replace the saved one.
  const bool alreadyIn = !typedNow.isEmpty() && typedNow == savedNow;
  add_->setLabel(alreadyIn ? l.inWhatWillLeave() : l.addItToWhatWillLeave());
  add_->setHint(typedNow.isEmpty() && savedNow.isEmpty() ? l.aDocumentCanBeSentWithNoRequest() : QString());
  const bool somewhereToGo = workbench_ || onAskAlone_;
  // An empty field can't be added, even over a saved question: removing that is left to the
  // take-out button.
  const bool addable = somewhereToGo && !typedNow.isEmpty() && typedNow != savedNow && !busy();
  const bool aSavedQuestion = !savedNow.isEmpty();
  const bool takeOutShown = aSavedQuestion && workbench_;
  // A button disabled or hidden with the keys would hand them on along the
  // window's chain, out of the box: once the question is in what will leave
  // (or taken out), to the session chip at the window's top, where the next
  // Enter opens the conversation. They stay with the question.
  if ((holdsTheKeys(*add_) && !addable) || (holdsTheKeys(*takeOut_) && (!takeOutShown || busy()))) {
    // Must come before the buttons are disabled or hidden below, since Qt moves the focus on at
    // that moment.
    giveTheKeys(field_);
  }
  add_->setEnabled(addable);
  takeOut_->setVisible(takeOutShown);
  takeOut_->setEnabled(!busy());

  replaced_->setVisible(aSavedQuestion);
  oneAtATime_->setVisible(aSavedQuestion);
  // The count is read only while there is a saved question; otherwise the line is hidden and its
  // old text doesn't matter.
  if (aSavedQuestion) {
    const auto marks = static_cast<quint64>(workbench_ ? workbench_->questionMarks().size() : 0);
    replaced_->setText(marks == 0   ? l.yourRequestNothingToProtect()
                       : marks == 1 ? l.yourRequestOneValueReplaced()
                                    : l.yourRequestValuesReplaced(marks));
  }
}

void TheQuestion::fitTheField() {
  const QTextDocument* document = field_->document();
  const qreal line = QFontMetricsF(field_->font()).lineSpacing();
  const qreal margins = 2 * document->documentMargin();
  const qreal text = document->documentLayout()->documentSize().height();
  // With a line spacing of 20 and a document margin of 4, the bounds are 48 and 108: one line of
  // text, 28 high, is raised to 48, and eight lines, 168 high, are held at 108 and scroll.
  const qreal high = std::clamp(text, fewestLines * line + margins, mostLines * line + margins);
  const int frame = 2 * field_->frameWidth();
  // Rounded up, so a fraction of a pixel doesn't cut the last line.
  field_->setFixedHeight(static_cast<int>(std::ceil(high)) + frame);
}

// The field keeps its text, and the outcome isn't read here: the box catches up when the Workbench
// next signals a change.
void TheQuestion::add() {
  const QString text = typed();
  if (workbench_) {
    workbench_->setQuestion(text).detach();
  } else if (onAskAlone_) {
    onAskAlone_(text);
  }
}

void TheQuestion::takeOut() {
  if (!workbench_) return;
  // Clearing runs reread at once through textChanged; the saved question is then replaced by an
  // empty one, which is what reread takes as no question.
  field_->clear();
  workbench_->setQuestion(QString()).detach();
}

}  // namespace quillet::app
