/*
 * Joins the workbench's tokens to a list that makes row widgets on demand. A click in a row calls
 * the workbench through the lambdas made in the constructor; the workbench then signals a change,
 * and reread hands the new tokens and revealed values to the model, which the list follows. A
 * timer also asks the workbench every second to bring the revealed values up to date. The
 * workbench is held by a QPointer that turns null when it is destroyed, so it is checked before
 * each use.
 */
#include "screens/tokens/tokens_panel.h"

#include "core/lists/token_list_model.h"
#include "core/palette.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "screens/tokens/token_row.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/rows_in_sight.h"
#include "widgets/bits/side_panel.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

// The foot lines up with the list's rows.
constexpr int sideMargin = 18;

// No parent is given here: the layout each label is added to sets it.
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
  // The panel does not close itself. It tells the workbench that the tokens are no longer open and
  // leaves the rest to whoever follows that state.
  connect(close, &QAbstractButton::clicked, this, [this] {
    if (workbench_) workbench_->openTokens(false);
  });
  column->addWidget(aPanelHead(headText, close));
  column->addWidget(aHairline());

  model_ = new TokenListModel(this);
  // Starts the work and returns at once; the row changes later, when revealedChanged leads to
  // reread.
  const auto reveal = [this](const QString& token) {
    if (workbench_) workbench_->reveal(token).detach();
  };
  const auto hide = [this](const QString& token) {
    if (workbench_) workbench_->hideToken(token).detach();
  };
  const auto letOut = [this](const QString& token, const QString& text) {
    if (workbench_) workbench_->letOut(token, text);
  };
  // Three functions serve the list: make builds an empty row, show fills it for an index, and
  // shapeOf names its shape. Since show casts without a check, make must return nothing but a
  // TokenRowView.
  RowsInSight::Rows rows{
      .make = [this, reveal, hide, letOut](QWidget* parent) -> QWidget* {
        return new TokenRowView(sentences_, reveal, hide, letOut, parent);
      },
      .show = [this](QWidget* row, int index) { static_cast<TokenRowView*>(row)->setToken(model_->row(index)); },
      // Tokens of one kind, source, decision and scope stand in rows of one
      // height, unless a detail or a value wraps.
      .shapeOf =
          [this](int index) {
            const ListedToken& shown = model_->row(index);
            const TokenRow& row = shown.token;
            // For kind 1, source 0, decided, scope 2 and no detail, this gives "1|0|1|2||" while
            // hidden and "1|0|1|2||vab" with the value "ab" revealed. The "v" tells a revealed
            // empty value from a hidden one. Detail and value go in by a single arg call, which
            // fills both places at once, so a "%6" inside a detail is not taken for a place to
            // fill.
            return QStringLiteral("%1|%2|%3|%4|%5|%6")
                .arg(int(row.kind()))
                .arg(int(row.source()))
                .arg(int(row.decidedByYou()))
                .arg(int(row.scope()))
                .arg(row.detail(), shown.value ? QStringLiteral("v") + *shown.value : QString());
          },
  };
  list_ = new RowsInSight(*model_, std::move(rows));
  list_->setObjectName(QStringLiteral("tokens-list"));
  list_->setAccessibleName(l.activeQTokens());
  list_->setSpacing(QMargins(sideMargin, 8, sideMargin, 12), 14);
  column->addWidget(list_, 1);

  empty_ = new QWidget();
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setContentsMargins(sideMargin, 8, sideMargin, 12);
  QLabel* emptySentence = wrapping(l.aTokenAppearsWhenProtected(), 13, Qc::caption);
  emptySentence->setObjectName(QStringLiteral("tokens-empty"));
  emptyColumn->addWidget(emptySentence);
  emptyColumn->addStretch(1);
  // The list and this widget have the same stretch and reread shows one of them at a time, so the
  // foot stays at the bottom either way.
  column->addWidget(empty_, 1);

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

  // Only what the rows show: the snapshot's tokens and the values revealed.
  connect(&workbench, &Workbench::snapshotChanged, this, &TokensPanel::reread);
  connect(&workbench, &Workbench::revealedChanged, this, &TokensPanel::reread);
  // Fills the panel from the present state, as the signals tell only of later changes. It comes
  // last because it needs the model, the head sentence, the list and the empty widget.
  reread();
}

// Stops the timer first, then cuts the signals, then hides the values. If the workbench is already
// gone there is nothing to disconnect or hide, and one that is disposed is not called again.
TokensPanel::~TokensPanel() {
  sync_->stop();
  if (!workbench_) return;
  // Its notice that the values are gone is not for a panel half taken apart.
  disconnect(workbench_, nullptr, this, nullptr);
  if (!workbench_->disposed()) workbench_->hideEverything();
}

void TokensPanel::paintEvent(QPaintEvent*) { paintSidePanel(*this); }

// Sets the model, the head sentence and the choice between list and empty widget from one reading
// of the tokens, so they agree. No snapshot counts as no tokens.
void TokensPanel::reread() {
  if (!workbench_) return;
  const auto& snapshot = workbench_->snapshot();
  const QList<TokenRow> tokens = snapshot ? snapshot->tokens() : QList<TokenRow>();
  model_->setTokens(tokens, workbench_->revealed());
  const AppLocalizations& l = sentences_;
  headSentence_->setText(tokens.isEmpty() ? l.nothingIsProtectedYetSentence()
                                          : l.valuesStandBehindTokens(quint32(tokens.size())));
  list_->setVisible(!tokens.isEmpty());
  empty_->setVisible(tokens.isEmpty());
}

}  // namespace quillet::app
