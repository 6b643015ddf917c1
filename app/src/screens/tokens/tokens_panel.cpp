#include "screens/tokens/tokens_panel.h"

#include "core/kind_labels.h"
#include "core/palette.h"
#include "core/protect_said.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "core/the_clipboard.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/side_panel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

// The foot lines up with the list's rows.
constexpr int sideMargin = 18;

// A small word about a token, in its colour on a faint fill of the same.
class Tag : public QLabel {
 public:
  Tag(const QString& text, QRgb colour) : colour_(QColor::fromRgba(colour)) {
    setObjectName(QStringLiteral("token-tag"));
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(fontOfSize(10.5, 600));
    setTextColour(*this, colour_);
    setContentsMargins(6, 1, 6, 1);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter painter(this);
      painter.setRenderHint(QPainter::Antialiasing, true);
      QColor fill = colour_;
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

// The value shown for a moment, in a white box with a light accent edge.
class ValueBox : public QWidget {
 public:
  explicit ValueBox(const QString& value) {
    auto* inside = new QHBoxLayout(this);
    inside->setContentsMargins(10, 6, 10, 6);
    QLabel* shown = plainLabel(value, fontOfSize(13.5), QColor::fromRgba(Qc::ink));
    shown->setObjectName(QStringLiteral("token-value"));
    shown->setAccessibleName(value);
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    inside->addWidget(shown);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    Qc::panel(QColor::fromRgba(Qc::white), 6, QColor::fromRgba(Qc::edgeWarm))
        .paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

QString scopeWord(const AppLocalizations& l, Scope scope) {
  switch (scope) {
    case Scope::once: return l.scopeJustHere();
    case Scope::conversation: return l.scopeThisSession();
    case Scope::profile: return l.scopeRememberedForClient();
    case Scope::always: return l.scopeRememberedEverywhere();
  }
  return {};
}

QLabel* wrapping(const QString& text, qreal size, QRgb colour) {
  QLabel* label = plainLabel(text, fontOfSize(size), QColor::fromRgba(colour));
  label->setWordWrap(true);
  return label;
}

}  // namespace

TokensPanel::TokensPanel(AppLocalizations sentences, Workbench& workbench, int width, QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)), workbench_(&workbench) {
  setObjectName(QStringLiteral("tokens-panel"));
  setFixedWidth(width);
  const AppLocalizations& l = sentences_;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 0, 0, 0);
  column->setSpacing(0);

  auto* headText = new QVBoxLayout();
  headText->addWidget(new Eyebrow(l.activeQTokens()));
  headSentence_ = wrapping(QString(), 13, Qc::body);
  headSentence_->setObjectName(QStringLiteral("tokens-head-sentence"));
  headText->addWidget(headSentence_);
  QButton* close = aCloseButton(QStringLiteral("tokens-close"), l.close());
  connect(close, &QAbstractButton::clicked, this, [this] {
    if (workbench_) workbench_->openTokens(false);
  });
  column->addWidget(aPanelHead(headText, close));
  column->addWidget(aHairline());

  listPage_ = new QWidget();
  auto* page = new QVBoxLayout(listPage_);
  page->setSpacing(0);
  rows_ = new QVBoxLayout();
  rows_->setSpacing(14);
  page->addLayout(rows_);
  empty_ = wrapping(l.aTokenAppearsWhenProtected(), 13, Qc::caption);
  empty_->setObjectName(QStringLiteral("tokens-empty"));
  page->addWidget(empty_);
  page->addStretch(1);
  column->addWidget(aPanelList(listPage_, QStringLiteral("tokens-list"), l.activeQTokens()), 1);

  QLabel* foot = wrapping(l.revealingChangesNothing(), 11.5, Qc::caption);
  foot->setObjectName(QStringLiteral("tokens-foot"));
  foot->setContentsMargins(sideMargin, 10, sideMargin, 14);
  column->addWidget(foot);

  sync_ = new QTimer(this);
  sync_->setInterval(1000);
  connect(sync_, &QTimer::timeout, this, [this] {
    // A tick does not wait for the one before it.
    if (workbench_) workbench_->syncReveals().detach();
  });
  sync_->start();

  connect(&workbench, &Workbench::changed, this, [this] { reread(); });
  reread();
}

TokensPanel::~TokensPanel() {
  sync_->stop();
  if (!workbench_) return;
  // Its notice that the values are gone is not for a panel half taken apart.
  disconnect(workbench_, nullptr, this, nullptr);
  if (!workbench_->disposed()) workbench_->hideEverything();
}

void TokensPanel::paintEvent(QPaintEvent*) { paintSidePanel(*this); }

void TokensPanel::reread() {
  if (!workbench_) return;
  const auto& snapshot = workbench_->snapshot();
  QList<TokenRow> tokens = snapshot ? snapshot->tokens() : QList<TokenRow>();
  const AppLocalizations& l = sentences_;
  headSentence_->setText(tokens.isEmpty() ? l.nothingIsProtectedYetSentence()
                                          : l.valuesStandBehindTokens(quint32(tokens.size())));
  empty_->setVisible(tokens.isEmpty());

  auto now = std::pair(tokens, workbench_->revealed());
  if (shown_ == now) return;
  shown_ = std::move(now);
  letEveryRowGo(*rows_);
  for (const TokenRow& row : tokens) {
    const auto value = workbench_->revealed().constFind(row.token());
    rows_->addWidget(
        rowOf(row, value == workbench_->revealed().cend() ? std::nullopt : std::optional<QString>(*value)));
  }
}

QWidget* TokensPanel::rowOf(const TokenRow& row, const std::optional<QString>& value) {
  const AppLocalizations& l = sentences_;
  auto* shown = new QWidget();
  shown->setObjectName(QStringLiteral("token-row"));
  auto* lines = new QVBoxLayout(shown);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(6);

  auto* top = new QHBoxLayout();
  top->setSpacing(6);
  QLabel* token = plainLabel(row.token(), monoFontOfSize(12), QColor::fromRgba(Qc::restored));
  token->setObjectName(QStringLiteral("token-text"));
  token->setAccessibleName(row.token());
  token->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // A token reads left to right in any language.
  token->setLayoutDirection(Qt::LeftToRight);
  top->addWidget(token);
  auto* copy = new QButton(QStringLiteral("token-copy"), QString());
  copy->setGlyph(Glyph::copy);
  copy->setToolTip(l.copyTheToken());
  // Emptied first, so that nothing of before is left should the copy fail.
  connect(copy, &QAbstractButton::clicked, this, [text = row.token()] { the_clipboard::putOnTheClipboard(text); });
  top->addWidget(copy);
  top->addStretch(1);
  lines->addLayout(top);

  auto* tags = new QWidget();
  auto* flow = new FlowLayout(tags, 6, 6);
  flow->addWidget(new Tag(kindName(row.kind()), Qc::caption));
  flow->addWidget(new Tag(messages::sourceName(l, row.source()), row.source() == Source::vault ? Qc::link : Qc::accent));
  if (row.decidedByYou()) flow->addWidget(new Tag(l.youDecided(), Qc::accent));
  flow->addWidget(new Tag(scopeWord(l, row.scope()), Qc::caption));
  lines->addWidget(tags);

  if (!row.detail().isEmpty()) lines->addWidget(wrapping(row.detail(), 12, Qc::caption));

  const QString tokenText = row.token();
  if (!value) {
    auto* reveal = new QButton(QStringLiteral("token-reveal"), l.reveal());
    reveal->setGlyph(Glyph::eye);
    connect(reveal, &QAbstractButton::clicked, this, [this, tokenText] {
      if (workbench_) workbench_->reveal(tokenText).detach();
    });
    auto* line = new QHBoxLayout();
    line->addWidget(reveal);
    line->addStretch(1);
    lines->addLayout(line);
  } else {
    auto* line = new QHBoxLayout();
    line->setSpacing(8);
    line->addWidget(new ValueBox(*value), 1);
    auto* hide = new QButton(QStringLiteral("token-hide"), l.hide());
    hide->setGlyph(Glyph::eyeStruck);
    connect(hide, &QAbstractButton::clicked, this, [this, tokenText] {
      if (workbench_) workbench_->hideToken(tokenText).detach();
    });
    line->addWidget(hide, 0, Qt::AlignTop);
    lines->addLayout(line);
  }
  return shown;
}

}  // namespace quillet::app
