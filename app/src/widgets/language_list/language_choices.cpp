/*
 * Shows the ground's languages as a scrolling column of rows painted by hand. The constructor goes
 * through the languages twice, those with rules first and the others below a hairline and a
 * caption, and collects every row for one arrow-key walk. A press on a row, by pointer, Space or
 * Enter, ends in clicked(), which hands the row's code to the `choose` callback and leaves the
 * ticks alone. They change when setChosen is called, which compares each row's code with the one
 * given.
 */
#include "widgets/language_list/language_choices.h"

#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "widgets/bits/arrow_walk.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/layout_marks.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_enter.h"
#include "widgets/bits/plain_label.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::app {

namespace {

// The size hints and paintEvent add up the same widths, so a part added to the row has to be
// counted in all three.
constexpr int rowHeight = 36;
constexpr int padX = 10;
constexpr int tickSide = 16;
constexpr int afterTick = 8;
constexpr int beforeCode = 10;
constexpr qreal radius = 7;
constexpr int mostHeight = 330;

}  // namespace

LanguageChoice::LanguageChoice(const LanguageRow& row, bool chosen, QWidget* parent)
    : QAbstractButton(parent),
      code_(row.code()),
      shownCode_(row.code().toUpper()),
      nameFont_(fontOfSize(14)),
      codeFont_(fontOfSize(11, QFont::DemiBold)) {
  setObjectName(QStringLiteral("language-choice-") + row.code());
  setProperty(kMeantToElide, true);
  setText(row.name());
  setAccessibleName(row.name());
  setAccessibleDescription(shownCode_);
  // Has to come before setChecked, which does nothing on a button that is not checkable.
  setCheckable(true);
  setChecked(chosen);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The parts besides the texts take 54: 10 + 16 + 8 before the name, 10 between name and code, 10
// at the end. paintEvent takes the same 54 off the width, so at this size the name is shown whole.
QSize LanguageChoice::sizeHint() const {
  const int width = 2 * padX + tickSide + afterTick + QFontMetrics(nameFont_).horizontalAdvance(text()) + beforeCode +
                    QFontMetrics(codeFont_).horizontalAdvance(shownCode_);
  return {width, rowHeight};
}

// Leaves 40 for the name, which is cut beyond that, while the code is counted in full.
QSize LanguageChoice::minimumSizeHint() const {
  return {2 * padX + tickSide + afterTick + beforeCode + QFontMetrics(codeFont_).horizontalAdvance(shownCode_) + 40,
          rowHeight};
}

// QAbstractButton calls this on a click, before clicked() goes out, and its own version would
// toggle a checkable button.
void LanguageChoice::nextCheckState() {
  // A press chooses; what is ticked is for the owner to say.
}

// click() takes the same way as a pointer press, through nextCheckState and clicked(). Other keys
// go to the base class, which handles Space.
void LanguageChoice::keyPressEvent(QKeyEvent* event) {
  if (isPlainEnter(*event)) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void LanguageChoice::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const Qt::LayoutDirection direction = layoutDirection();
  // Boxes are worked out from left to right and mirrored here for right to left: in a row 300
  // wide, the tick's box at 10, 16 wide, then lands at 274.
  const auto placed = [&](const QRect& box) { return QStyle::visualRect(direction, rect(), box); };

  if (isDown() || underMouse() || hasFocus()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(isDown() ? Qc::edgeLight : Qc::fillWarm));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  }
  // Painted after the fill so that it lies on top. The pen is 2 wide and reaches 1 to each side of
  // its path, so the inset of 1 keeps the ring inside the row.
  if (hasFocus()) {
    painter.setPen(QPen(QColor::fromRgba(Qc::link), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
  }

  const int middle = height() / 2;
  int x = padX;
  // The place of the tick is kept when there is none, so the names line up.
  if (isChecked()) {
    paintGlyph(painter, Glyph::check, placed(QRect(x, middle - tickSide / 2, tickSide, tickSide)),
               QColor::fromRgba(Qc::link));
  }
  x += tickSide + afterTick;

  // The code's width is set aside first, and the name gets what is left, never less than 0. In a
  // row 200 wide with a code of 16, the name has 200 - 34 - 10 - 16 - 10 = 130.
  const int codeWidth = QFontMetrics(codeFont_).horizontalAdvance(shownCode_);
  const int nameRoom = std::max(0, width() - x - beforeCode - codeWidth - padX);
  const QFontMetrics nameMetrics(nameFont_);
  // Cut at the end it reads towards.
  const QString name = nameMetrics.elidedText(text(), Qt::ElideRight, nameRoom);
  // A short name takes only its own width, so the code follows right after it and not at the row's
  // far end. The bound holds the code in its place even where the cut name is still wider than its
  // room.
  const int nameWidth = std::min(nameRoom, nameMetrics.horizontalAdvance(name));
  painter.setFont(nameFont_);
  painter.setPen(QColor::fromRgba(Qc::ink));
  paintText(painter, placed(QRect(x, 0, nameWidth, height())), Qt::AlignVCenter | Qt::AlignLeading, name, text());
  x += nameWidth + beforeCode;

  painter.setFont(codeFont_);
  painter.setPen(QColor::fromRgba(Qc::caption));
  paintText(painter, placed(QRect(x, 0, codeWidth, height())), Qt::AlignVCenter | Qt::AlignLeading, shownCode_);
}

// `chosen` is read only while the rows are built; a later change has to come through setChosen.
LanguageChoices::LanguageChoices(const AppLocalizations& sentences, const Ground& ground, const QString& chosen,
                                 std::function<void(const QString& code)> choose, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("language-choices"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  auto* scroller = new QScrollArea(this);
  scroller->setObjectName(QStringLiteral("languages-scroller"));
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Keeps the scroll area itself from taking the keyboard focus, which belongs to the rows.
  scroller->setFocusPolicy(Qt::NoFocus);
  scroller->viewport()->setAutoFillBackground(false);
  auto* rows = new QWidget();
  rows->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);

  QList<QWidget*> walked;
  const auto addRow = [&](const LanguageRow& row) {
    auto* choice = new LanguageChoice(row, row.code() == chosen, rows);
    // The code and the callback are copied into the connection, so neither the row record nor the
    // caller's function has to outlive this constructor. An empty callback makes a press do
    // nothing.
    connect(choice, &QAbstractButton::clicked, this, [choose, code = row.code()] {
      if (choose) choose(code);
    });
    column->addWidget(choice);
    walked << choice;
  };

  const QList<LanguageRow>& languages = ground.languages();
  for (const LanguageRow& row : languages) {
    if (row.hasRules()) addRow(row);
  }
  // The line and the caption appear only when at least one language stands under them.
  const bool someWithoutRules =
      std::any_of(languages.cbegin(), languages.cend(), [](const LanguageRow& row) { return !row.hasRules(); });
  if (someWithoutRules) {
    column->addSpacing(8);
    auto* line = new QFrame(rows);
    line->setObjectName(QStringLiteral("languages-supported-line"));
    line->setFixedHeight(1);
    // The frame has no shape of its own; the filled background in the hairline colour is what
    // makes the line visible.
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(Qc::hairline));
    line->setPalette(colours);
    column->addWidget(line);
    QLabel* caption = plainLabel(sentences.generalRulesOnlyNoDictionary(), fontOfSize(12),
                                 QColor::fromRgba(Qc::caption), rows);
    caption->setObjectName(QStringLiteral("languages-general-rules-only"));
    caption->setWordWrap(true);
    column->addWidget(caption);
    for (const LanguageRow& row : languages) {
      if (!row.hasRules()) addRow(row);
    }
  }
  column->addStretch(1);
  scroller->setWidget(rows);
  // Measured once, after all rows are in. Eight rows alone take 8 × 36 + 7 × 2 = 302 and fit; nine
  // take 340, so the list stays at 330 and scrolls.
  scroller->setFixedHeight(std::min(rows->sizeHint().height(), mostHeight));
  outer->addWidget(scroller);
  new ArrowWalk(walked, this);
}

// A code that no row has clears every tick. setChecked does not emit clicked(), so this never runs
// the `choose` callback.
void LanguageChoices::setChosen(const QString& code) {
  for (LanguageChoice* choice : choices()) choice->setChecked(choice->code() == code);
}

// The search has to go through all levels, since the rows are not direct children but sit inside
// the scroll area.
QList<LanguageChoice*> LanguageChoices::choices() const { return findChildren<LanguageChoice*>(); }

}  // namespace quillet::app
