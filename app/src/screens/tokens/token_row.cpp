/*
 * Draws one row of the token list and refills it for whichever token it is given. The constructor
 * builds every part once, including both the reveal line and the value line; setToken then writes
 * the texts and shows one of those two lines. The buttons read token_ when they are clicked, so
 * their connections stay right however often the row is refilled. Revealing and hiding happen
 * outside: the row passes on the token and shows the outcome when setToken is next called.
 */
#include "screens/tokens/token_row.h"

#include "core/kind_labels.h"
#include "core/lists/token_list_model.h"
#include "core/palette.h"
#include "core/protect_said.h"
#include "core/text_style.h"
#include "core/the_clipboard.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/selectable_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace quillet::app {

// A small word about a token, in its colour on a faint fill of the same.
class TokenTag : public QLabel {
 public:
  TokenTag() {
    setObjectName(QStringLiteral("token-tag"));
    setTextFormat(Qt::PlainText);
    setFont(fontOfSize(10.5, 600));
    setContentsMargins(6, 1, 6, 1);
  }

  // Text and colour are set together, as paintEvent derives the fill from colour_; a tag must be
  // given its words before it is first painted.
  void say(const QString& text, QRgb colour) {
    setText(text);
    colour_ = QColor::fromRgba(colour);
    setTextColour(*this, colour_);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      // The inner block ends this painter before QLabel paints, since Qt allows one active painter
      // on a widget at a time.
      QPainter painter(this);
      painter.setRenderHint(QPainter::Antialiasing, true);
      QColor fill = colour_;
      // The fill is a tenth as strong as the text colour. It is set on a copy, so colour_ itself
      // stays at full strength.
      fill.setAlphaF(0.1f);
      painter.setPen(Qt::NoPen);
      painter.setBrush(fill);
      painter.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    QLabel::paintEvent(event);
  }

 private:
  QColor colour_;
};

namespace {

// The value shown for a moment, in a white box with a light accent edge.
class ValueBox : public QWidget {
 public:
  explicit ValueBox(QLabel* value) {
    auto* inside = new QHBoxLayout(this);
    inside->setContentsMargins(10, 6, 10, 6);
    // The layout makes the box the parent of the value label, which is then deleted with it.
    inside->addWidget(value);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    Qc::panel(QColor::fromRgba(Qc::white), 6, QColor::fromRgba(Qc::edgeWarm))
        .paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

SelectableText* copyableText(const QString& key, const QFont& font, QRgb colour) {
  auto* text = new SelectableText();
  text->setObjectName(key);
  text->setFont(font);
  setTextColour(*text, QColor::fromRgba(colour));
  return text;
}

QString scopeWord(const AppLocalizations& l, Scope scope) {
  switch (scope) {
    case Scope::once: return l.scopeJustHere();
    case Scope::conversation: return l.scopeThisSession();
    case Scope::profile: return l.scopeRememberedForClient();
    case Scope::always: return l.scopeRememberedEverywhere();
  }
  // Reached only by a number outside the enum. The switch has no default, so that a compiler can
  // warn when a new scope is left out.
  return {};
}

}  // namespace

// Each callback is moved into the one connection that uses it. The row must be filled with
// setToken before it is shown: until then token_ is empty and neither of the two lowest lines has
// been hidden.
TokenRowView::TokenRowView(AppLocalizations sentences, std::function<void(const QString&)> reveal,
                           std::function<void(const QString&)> hide,
                           std::function<void(const QString&, const QString&)> letOut, QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)) {
  setObjectName(QStringLiteral("token-row"));
  const AppLocalizations& l = sentences_;
  auto* lines = new QVBoxLayout(this);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(6);

  auto* top = new QHBoxLayout();
  top->setSpacing(6);
  text_ = copyableText(QStringLiteral("token-text"), monoFontOfSize(12), Qc::restored);
  selectableText(*text_, Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // A token reads left to right in any language.
  readsLeftToRight(*text_);
  top->addWidget(text_);
  auto* copy = new QButton(QStringLiteral("token-copy"), QString());
  copy->setGlyph(Glyph::copy);
  copy->setToolTip(l.copyTheToken());
  // Emptied first, so that nothing of before is left should the copy fail.
  connect(copy, &QAbstractButton::clicked, this, [this] { the_clipboard::putOnTheClipboard(token_); });
  top->addWidget(copy);
  top->addStretch(1);
  lines->addLayout(top);

  auto* tags = new QWidget();
  auto* flow = new FlowLayout(tags, 6, 6);
  // Walks the addresses of the four fields, so making a tag also fills its field. The order here
  // is the order in which they stand on the row.
  for (TokenTag** tag : {&kind_, &source_, &decided_, &scope_}) {
    *tag = new TokenTag();
    flow->addWidget(*tag);
  }
  lines->addWidget(tags);
  asTheCoreWroteIt(*kind_);

  detail_ = plainLabel(QString(), fontOfSize(12), QColor::fromRgba(Qc::caption));
  detail_->setWordWrap(true);
  asTheCoreWroteIt(*detail_);
  lines->addWidget(detail_);

  revealLine_ = new QWidget();
  auto* revealRow = new QHBoxLayout(revealLine_);
  revealRow->setContentsMargins(0, 0, 0, 0);
  revealButton_ = new QButton(QStringLiteral("token-reveal"), l.reveal());
  revealButton_->setGlyph(Glyph::eye);
  // The lambda looks up token_ at the click and not now, when it is still empty.
  connect(revealButton_, &QAbstractButton::clicked, this, [this, reveal = std::move(reveal)] { reveal(token_); });
  revealRow->addWidget(revealButton_);
  revealRow->addStretch(1);
  lines->addWidget(revealLine_);

  valueLine_ = new QWidget();
  auto* valueRow = new QHBoxLayout(valueLine_);
  valueRow->setContentsMargins(0, 0, 0, 0);
  valueRow->setSpacing(8);
  value_ = copyableText(QStringLiteral("token-value"), fontOfSize(13.5), Qc::ink);
  // The text let out is paired with the token the row holds at that moment, so the receiver knows
  // whose value it was.
  connect(value_, &SelectableText::letOut, this,
          [this, letOut = std::move(letOut)](const QString& text) { letOut(token_, text); });
  value_->setWordWrap(true);
  selectableText(*value_, Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  valueRow->addWidget(new ValueBox(value_), 1);
  hideButton_ = new QButton(QStringLiteral("token-hide"), l.hide());
  hideButton_->setGlyph(Glyph::eyeStruck);
  connect(hideButton_, &QAbstractButton::clicked, this, [this, hide = std::move(hide)] { hide(token_); });
  // Kept at the top, so that the button stays beside the first line when a long value wraps.
  valueRow->addWidget(hideButton_, 0, Qt::AlignTop);
  lines->addWidget(valueLine_);
}

// Safe order matters here: where the keys are is worked out against the old token_, then the texts
// are replaced, and the two lines change places last. A value that is present but empty still
// counts as revealed, since the choice of line asks whether there is a value and not whether it
// has text.
void TokenRowView::setToken(const ListedToken& shown) {
  const AppLocalizations& l = sentences_;
  const TokenRow& row = shown.token;
  // The line with the keys that gives way to the other, for the same token.
  QWidget* focused = QApplication::focusWidget();
  // Compared before token_ is overwritten. When the row is refilled for another token this is
  // false, so the focus is not carried over to a button that now belongs to a different token.
  const bool sameToken = token_ == row.token();
  const bool keysOnReveal = sameToken && revealLine_->isAncestorOf(focused);
  const bool keysOnTheValue = sameToken && valueLine_->isAncestorOf(focused);
  token_ = row.token();
  text_->setText(token_);
  text_->setAccessibleName(token_);
  kind_->say(kindName(row.kind()), Qc::caption);
  // A token from the vault has the link colour; the other sources share the accent.
  source_->say(messages::sourceName(l, row.source()), row.source() == Source::vault ? Qc::link : Qc::accent);
  decided_->say(l.youDecided(), Qc::accent);
  decided_->setVisible(row.decidedByYou());
  scope_->say(scopeWord(l, row.scope()), Qc::caption);
  detail_->setText(row.detail());
  detail_->setVisible(!row.detail().isEmpty());
  // With no value the label is emptied, so a value shown before does not linger in the hidden line
  // or in its accessible name.
  value_->setText(shown.value.value_or(QString()));
  value_->setAccessibleName(shown.value.value_or(QString()));
  // The line coming is shown and takes the keys before the other hides: a
  // control hidden with the keys would hand them on to the next row.
  QWidget* coming = shown.value ? valueLine_ : revealLine_;
  QWidget* going = shown.value ? revealLine_ : valueLine_;
  coming->setVisible(true);
  // Say the keys are on Reveal and the same token comes back with a value: keysOnReveal is true,
  // so Hide takes the focus. If the keys were elsewhere, both flags are false and the focus is
  // left alone.
  if (shown.value ? keysOnReveal : keysOnTheValue) {
    (shown.value ? hideButton_ : revealButton_)->setFocus(Qt::OtherFocusReason);
  }
  going->setVisible(false);
}

}  // namespace quillet::app
