/*
 * Shows the row of acts on a Workbench document, with a box for a selection that is already
 * protected and a line for one that cuts into protected text. The buttons hold no state of their
 * own: reread() works out their labels, badges, hints and enabling from the Workbench, once at the
 * end of the constructor and again on each Workbench::changed. A press goes the other way, into
 * the Workbench or the walk callback. Protect, undo and rescan are coroutines that wait for the
 * outcome and hand one sentence about it to the say callback.
 */
#include "screens/workspace_bands/acts_bar.h"

#include "core/going_to_a_word.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/protect_said.h"
#include "core/protecting.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "widgets/bits/band_frame.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>
#include <variant>

namespace quillet::app {

namespace {

constexpr QRgb waitingBrown = 0xFF7A5A2C;
constexpr QRgb knownBrown = 0xFF8F4318;

// A band with one rule along its top.
class RuledAbove : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // One pixel at the very top; the band's layout keeps an 8 pixel margin there, so no child covers
  // it.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), QColor::fromRgba(Qc::hairline));
  }
};

QString html(const QString& text) { return text.toHtmlEscaped(); }

// Picks the sentence for an undo. A created entity is looked at first, so its sentence wins
// whatever the number of places. Without one, tokens A and B undone in 3 places give the sentence
// with the count, and in 1 place the one without it.
struct UndoSentence {
  const AppLocalizations& l;

  QString operator()(const UndoOutcome_NothingToUndo&) const { return l.thereWasNothingToUndo(); }
  QString operator()(const UndoOutcome_Undone& o) const {
    QStringList tokens;
    for (const QString& token : o.tokens()) tokens << messages::theirOwnWord(token);
    const QString joined = tokens.join(l.andBetweenNames());
    if (o.createdEntity()) return l.tookBackTokensIdentityStays(joined, messages::theirOwnWord(*o.createdEntity()));
    if (o.places() == 1) return l.tookBackTokens(joined);
    return l.tookBackTokensInPlaces(joined, o.places());
  }
};

}  // namespace

// std::visit needs an overload for every alternative, so a new kind of outcome does not compile
// until UndoSentence has words for it.
QString undoSaid(const AppLocalizations& sentences, const UndoOutcome& outcome) {
  return std::visit(UndoSentence{sentences}, outcome.variant());
}

// Lays out an empty box; the sentence and the final colours come with showFor(). The lock is
// aligned to the top so that it stays beside the first line when the sentence wraps.
Known::Known(AppLocalizations sentences, QWidget* parent) : QWidget(parent), sentences_(std::move(sentences)) {
  setObjectName(QStringLiteral("acts-known"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  box_ = new PanelBox(Qc::panel(QColor::fromRgba(Qc::restoredFill), 9), this);
  outer->addWidget(box_);
  auto* row = new QHBoxLayout(box_);
  row->setContentsMargins(10, 8, 10, 8);
  row->setSpacing(8);
  lock_ = new GlyphMark(Glyph::lock, QColor::fromRgba(knownBrown), 16, box_);
  row->addWidget(lock_, 0, Qt::AlignTop);
  text_ = new QLabel(box_);
  text_->setObjectName(QStringLiteral("acts-known-sentence"));
  // Set outright, so that Qt does not guess from the content whether the text is markup; showFor()
  // relies on its span and its escapes being read as HTML.
  text_->setTextFormat(Qt::RichText);
  documentInTheLabelsDirection(*text_);
  text_->setWordWrap(true);
  text_->setFont(fontOfSize(13));
  row->addWidget(text_, 1);
}

// Fills the box for one selection and replaces all that the last one left. The vault gets the link
// colours; any other source, or none, gets the brown ones, since an empty optional never equals
// Source::vault.
void Known::showFor(const SelectionView& view) {
  const AppLocalizations& l = sentences_;
  fromTheVault_ = view.source() == Source::vault;
  const QColor ink = QColor::fromRgba(fromTheVault_ ? Qc::link : knownBrown);
  QColor edge = QColor::fromRgba(Qc::link);
  edge.setAlphaF(0.3);
  box_->setPanel(fromTheVault_ ? Qc::panel(QColor::fromRgba(Qc::fillBlue), 9, edge)
                               : Qc::panel(QColor::fromRgba(Qc::restoredFill), 9, QColor::fromRgba(Qc::restoredFill)));
  lock_->setColour(ink);
  setTextColour(*text_, ink);

  // The callback builds the whole sentence around the words, and the result is split into what
  // stands before and after them. That lets the tokens alone take the monospaced, heavier font
  // wherever a translation puts them.
  const auto around = messages::aroundTheValue([&](const QString& words) {
    if (!view.source()) return l.alreadyProtectedAsTokens(words);
    // An empty reason adds nothing, not even the separating dot.
    const QString detail =
        view.reason().isEmpty() ? QString() : QStringLiteral(" · ") + messages::asTheyWroteIt(view.reason());
    return l.alreadyProtectedAsFrom(words, messages::sourceName(l, *view.source()), detail);
  });
  const QString words = messages::theirOwnWord(view.tokens().join(QLatin1Char(' ')));
  const QFont mono = monoFontOfSize(13);
  // Every piece is escaped: the words are the core's and the rest the
  // catalogue's, and neither is read as markup.
  text_->setText(html(around.before) + QStringLiteral("<span style=\"font-family:'%1'; font-weight:600\">")
                                           .arg(html(mono.family())) +
                 html(words) + QStringLiteral("</span>") + html(around.after));
  text_->setAccessibleName(sentence());
  setProperty("sentence", around.before + words + around.after);
}

// The sentence as plain text, without the markup and escapes text_ holds; empty until showFor()
// has run.
QString Known::sentence() const { return property("sentence").toString(); }

// Makes every widget before the closing reread(), which uses them all without a null check. The
// order of the aButton calls is the order of the buttons in the row.
ActsBar::ActsBar(AppLocalizations sentences, Workbench& workbench, std::function<void()> walk,
                 std::function<void(std::optional<QString>)> say, QWidget* parent)
    : QWidget(parent),
      sentences_(std::move(sentences)),
      workbench_(&workbench),
      walk_(std::move(walk)),
      say_(std::move(say)) {
  setObjectName(QStringLiteral("acts-bar"));
  const AppLocalizations& l = sentences_;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* band = new RuledAbove(this);
  outer->addWidget(band);
  auto* column = new QVBoxLayout(band);
  column->setContentsMargins(14, 8, 14, 8);
  column->setSpacing(10);

  auto* row = new QWidget(band);
  auto* buttons = new FlowLayout(row, 9, 9);
  buttons->setContentsMargins(0, 0, 0, 0);
  const auto aButton = [&](const char* key, const QString& label, Glyph glyph) {
    auto* button = new QButton(QString::fromLatin1(key), label, row);
    button->setGlyph(glyph);
    button->setCompact(true);
    buttons->addWidget(button);
    return button;
  };
  protect_ = aButton("acts-protect", l.protectAct(), Glyph::shield);
  protect_->setFilled(true);
  // Detached, so the click handler returns at once while the coroutine runs on.
  connect(protect_, &QAbstractButton::clicked, this, [this] { press().detach(); });
  wordBefore_ = aButton("acts-word-before", l.alsoTheWordBefore(), Glyph::chevronToStart);
  connect(wordBefore_, &QAbstractButton::clicked, this, [this] {
    if (workbench_) workbench_->alsoTakeTheWordBefore().detach();
  });
  undo_ = aButton("acts-undo", l.undoProtection(), Glyph::undo);
  connect(undo_, &QAbstractButton::clicked, this, [this] { undo().detach(); });
  rescan_ = aButton("acts-rescan", l.rescanAct(), Glyph::refresh);
  connect(rescan_, &QAbstractButton::clicked, this, [this] { rescan().detach(); });
  review_ = aButton("acts-review", l.reviewAct(), Glyph::checklist);
  review_->setColour(QColor::fromRgba(waitingBrown));
  connect(review_, &QAbstractButton::clicked, this, [this] {
    if (walk_) walk_();
  });
  names_ = aButton("acts-names", l.namesAct(), Glyph::person);
  connect(names_, &QAbstractButton::clicked, this, &ActsBar::namesPressed);
  tokens_ = aButton("acts-tokens", l.tokensAct(), Glyph::key);
  connect(tokens_, &QAbstractButton::clicked, this, &ActsBar::tokensPressed);
  column->addWidget(row);

  known_ = new Known(sentences_, band);
  column->addWidget(known_);
  snaps_ = plainLabel(QString(), fontOfSize(13, QFont::DemiBold), QColor::fromRgba(waitingBrown), band);
  snaps_->setObjectName(QStringLiteral("acts-snaps"));
  snaps_->setWordWrap(true);
  column->addWidget(snaps_);

  connect(&workbench, &Workbench::changed, this, &ActsBar::reread);
  reread();
}

// Works everything out afresh and sets both sides of each condition, so no badge, colour or label
// outlives the state it belonged to. Without a Workbench the bar stays as it was last drawn.
void ActsBar::reread() {
  if (!workbench_) return;
  const Workbench& w = *workbench_;
  const AppLocalizations& l = sentences_;
  const std::optional<SelectionView>& view = w.selectionView();
  // Below, the view is dereferenced unchecked in the states known, snaps and ready, so
  // protectStateOf must not return any of these for an empty view.
  const ProtectState state = protecting::protectStateOf(view);
  const bool busy = w.busy();
  const std::optional<WorkspaceSnapshot>& snapshot = w.snapshot();

  // Protect acts on the selection whatever else runs.
  const bool protects = state == ProtectState::snaps || state == ProtectState::ready;
  protect_->setLabel(state == ProtectState::snaps ? l.protectWholeItems() : l.protectAct());
  protect_->setEnabled(protects);
  // Each state that disables the button gives its reason as the hint; the two that enable it clear
  // the hint. With no default, compilers can warn when a new state is left out.
  switch (state) {
    case ProtectState::disabled: protect_->setHint(l.selectTextThenProtect()); break;
    case ProtectState::known: protect_->setHint(l.alreadyProtectedSeeBelow()); break;
    case ProtectState::alreadyOurs: protect_->setHint(messages::theTokenIsAlreadyOurs(l)); break;
    case ProtectState::snaps:
    case ProtectState::ready: protect_->setHint(QString()); break;
  }
  // A selection cutting into 2 protected spans shows 2, and a single span still shows 1. A ready
  // selection is counted only from 2 places up, so one found in 1 place has no badge.
  std::optional<quint64> protectBadge;
  if (state == ProtectState::snaps) protectBadge = static_cast<quint64>(view->protectedSpans().size());
  if (state == ProtectState::ready && view->places() >= 2) protectBadge = view->places();
  protect_->setBadge(protectBadge);

  wordBefore_->setVisible(view && view->wordBefore() && state != ProtectState::known &&
                          state != ProtectState::alreadyOurs);
  wordBefore_->setEnabled(!busy);
  wordBefore_->setHint(l.alsoTheWordBeforeHint());

  // Undo follows the snapshot alone, busy or not.
  undo_->setEnabled(snapshot && snapshot->canUndo());
  undo_->setHint(l.nothingToUndoHint());

  rescan_->setEnabled(!busy);

  // Without a snapshot the walk is taken over an empty list, which leaves nothing waiting and
  // hides the button.
  const going_to_a_word::TheWalk walk =
      going_to_a_word::whereTheWalkIs(snapshot ? snapshot->findings() : QList<Finding>(), w.focusedFinding());
  review_->setVisible(walk.waiting > 0);
  review_->setEnabled(!busy);
  // The position counts from zero: at 1 with 5 waiting, the label is given 2 and 5. A walk whose
  // focused finding has no position falls back to the plain label with the waiting count as its
  // badge.
  if (w.walking() && walk.at >= 0) {
    review_->setLabel(l.nextOfWaitingCount(static_cast<quint64>(walk.at + 1), static_cast<quint64>(walk.waiting)));
    review_->setGlyph(Glyph::arrowToEnd);
    review_->setBadge(std::nullopt);
  } else {
    review_->setLabel(l.reviewAct());
    review_->setGlyph(Glyph::checklist);
    review_->setBadge(static_cast<quint64>(walk.waiting));
  }

  const auto candidates = static_cast<quint64>(w.openCandidates().size());
  names_->setColour(candidates > 0 ? std::optional<QColor>(QColor::fromRgba(Qc::link)) : std::nullopt);
  names_->setBadge(candidates > 0 ? std::optional<quint64>(candidates) : std::nullopt);
  names_->setHint(candidates > 0 ? QString() : l.qKnowsEveryNameHere());
  // Stays enabled with no candidates, when only the hint, colour and badge differ.
  names_->setEnabled(!busy);

  const auto tokens = static_cast<quint64>(snapshot ? snapshot->tokens().size() : 0);
  // Not held back by busy, unlike rescan, review and names; it needs only a token to list.
  tokens_->setEnabled(tokens > 0);
  tokens_->setHint(l.nothingIsProtectedYetHint());
  tokens_->setBadge(tokens > 0 ? std::optional<quint64>(tokens) : std::nullopt);

  // The box and the line below it hang on different values of one state, so at most one of them
  // shows.
  known_->setVisible(state == ProtectState::known);
  if (state == ProtectState::known) known_->showFor(*view);
  snaps_->setVisible(state == ProtectState::snaps);
  if (state == ProtectState::snaps) {
    const qsizetype items = view->protectedSpans().size();
    snaps_->setText(items == 1 ? l.selectionCutsIntoProtected()
                               : l.selectionSpansProtectedItems(static_cast<quint64>(items)));
  }
}

// Says nothing when no outcome comes back, or when the bar is no longer visible by the time it
// does.
Task<> ActsBar::press() {
  if (!workbench_) co_return;
  const std::optional<ProtectOutcome> outcome = co_await protecting::protectTheSelection(*workbench_);
  if (outcome && isVisible() && say_) say_(messages::protectSaid(sentences_, *outcome, ProtectAct::aSelection));
}

// Unlike press(), it reports its outcome even if the bar has been hidden meanwhile.
Task<> ActsBar::undo() {
  if (!workbench_) co_return;
  const std::optional<UndoOutcome> outcome = co_await workbench_->undo();
  if (outcome && say_) say_(undoSaid(sentences_, *outcome));
}

Task<> ActsBar::rescan() {
  if (!workbench_) co_return;
  co_await workbench_->rescan();
  // Tested again because the wait may have lasted a while. The counts come from the snapshot held
  // now, not one taken before the rescan; without a snapshot nothing is said.
  if (!workbench_ || !say_) co_return;
  if (const std::optional<WorkspaceSnapshot>& s = workbench_->snapshot()) {
    say_(sentences_.scannedAgainReport(s->protectedAutomatically(), s->protectedByYou(), s->needYourWord(),
                                       s->normal()));
  }
}

// A toggle that asks the Workbench which panel is open at each press, so a panel opened or closed
// by other means cannot put it out of step.
void ActsBar::namesPressed() {
  if (!workbench_) return;
  if (workbench_->openPanel() == OpenPanel::names) {
    workbench_->closeNameReview();
  } else {
    workbench_->openNameReview();
  }
}

void ActsBar::tokensPressed() {
  if (!workbench_) return;
  // Passes false only when the tokens panel is the open one; with the names panel open, or none,
  // it asks for the tokens.
  workbench_->openTokens(workbench_->openPanel() != OpenPanel::tokens);
}

}  // namespace quillet::app
