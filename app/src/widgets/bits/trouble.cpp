#include "widgets/bits/trouble.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/copy_report_button.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/plain_enter.h"
#include "widgets/bits/plain_label.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace quillet::app {

namespace {

constexpr int padX = 14;
constexpr int padY = 11;
constexpr int glyphSide = 18;
constexpr qreal radius = 10;

}  // namespace

Trouble::Trouble(AppLocalizations sentences, const QString& text, QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)) {
  setObjectName(QStringLiteral("trouble"));
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(padX, padY, padX, padY);
  row_->setSpacing(10);
  // Room for the icon, which paintEvent draws beside the first line.
  row_->addSpacing(glyphSide + 10);
  sentence_ = plainLabel(QString(), fontOfSize(13.5), QColor::fromRgba(Qc::ink), this);
  sentence_->setWordWrap(true);
  alignBesideTheIcon();
  row_->addWidget(sentence_, 1);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setText(text);
}

void Trouble::setText(const QString& text) {
  sentence_->setText(text);
  if (dismissible_) setAccessibleName(text);
}

QString Trouble::text() const { return sentence_->text(); }

void Trouble::setReport(std::function<void()> copyReport) {
  if (reportButton_) {
    // It may be the button being pressed now.
    reportButton_->hide();
    reportButton_->deleteLater();
    reportButton_ = nullptr;
  }
  if (!copyReport) return;
  reportButton_ = new CopyReportButton(sentences_, QStringLiteral("copy-report"), sentences_.copyReport(), false,
                                       std::move(copyReport), this);
  row_->addWidget(reportButton_, 0, Qt::AlignVCenter);
}

void Trouble::setDismissible(bool dismissible) {
  dismissible_ = dismissible;
  setFocusPolicy(dismissible ? Qt::StrongFocus : Qt::NoFocus);
  setCursor(dismissible ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setAccessibleName(dismissible ? text() : QString());
  setAccessibleDescription(dismissible ? sentences_.close() : QString());
  update();
}

void Trouble::mouseReleaseEvent(QMouseEvent* event) {
  if (dismissible_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit dismissed();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

// The sentence starts beside the icon, on the side the window is read from,
// whatever language the sentence itself is in (a start-up sentence is English
// in an Arabic window).
void Trouble::alignBesideTheIcon() {
  // Leading, not a side worked out for the direction the strip has now: the
  // side follows the direction it has when the sentence is laid out.
  sentence_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
}

void Trouble::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LayoutDirectionChange) alignBesideTheIcon();
  QWidget::changeEvent(event);
}

void Trouble::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (dismissible_ && (key == Qt::Key_Space || isPlainEnter(*event))) {
    emit dismissed();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Trouble::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Qc::panel(QColor::fromRgba(Qc::fillSand), radius, QColor::fromRgba(Qc::brown)).paint(painter, rect());
  // The icon stands beside the sentence's first line.
  const int firstLine = QFontMetrics(sentence_->font()).lineSpacing();
  const int textTop = sentence_->y() + (sentence_->height() - sentence_->heightForWidth(sentence_->width())) / 2;
  const QRect spot(padX, textTop + (firstLine - glyphSide) / 2, glyphSide, glyphSide);
  paintGlyph(painter, Glyph::info, QStyle::visualRect(layoutDirection(), rect(), spot), QColor::fromRgba(Qc::brown));
  if (hasFocus()) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor::fromRgba(Qc::link), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
  }
}

}  // namespace quillet::app
