/*
 * Builds the sheet that explains one protected span and runs the changes the user can ask for from
 * it. askWhy fetches the explanation from the Workbench, adds a column offer when lines are held,
 * and goes through showWhyOn, which wraps the Workbench calls as WhyActions, to showWhy, which
 * creates the WhySheet. The constructor lays the sheet out from the Explanation, and the same few
 * predicates decide both which buttons appear and which notes explain them. A button starts a
 * detached task that waits for its action and then answers the sheet's question with true,
 * provided that question is still open.
 */
#include "screens/review/why_sheet.h"

#include "bridge/api.h"
#include "core/a_date_in_words.h"
#include "core/defects.h"
#include "core/kind_labels.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "screens/review/forget_sheets.h"
#include "widgets/bits/band_frame.h"
#include "screens/review/reading_start.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/plain_enter.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace quillet::app {

namespace why_sheet {

QString removeHereLabel(const AppLocalizations& sentences) { return sentences.removeProtectionHere(); }

QString removeInThisConversation(const AppLocalizations& sentences, quint32 places) {
  return sentences.removeItInThisSession(places);
}

// One line has a sentence of its own; any other number, 0 included, goes into the counted
// sentence.
QString columnActLabel(const AppLocalizations& sentences, quint32 lines) {
  return lines == 1 ? sentences.protectThisColumnInTheLineHeld() : sentences.protectThisColumnInLinesHeld(lines);
}

// Both ids must be there, because forget() dereferences the two of them after this test alone.
bool isTaught(const Explanation& explanation) { return explanation.entity() && explanation.value(); }

// The decision rests on the wording of the headline, so kTaughtARule has to match a part of that
// sentence letter for letter.
bool isARule(const Explanation& explanation) { return explanation.why().contains(kTaughtARule); }

// A value taught with a wider reach fails here and gets only the button that forgets it
// everywhere.
bool offersThisProfile(const Explanation& explanation) {
  return isTaught(explanation) && explanation.reach() == TaughtReach::thisProfile;
}

}  // namespace why_sheet

namespace {

using why_sheet::isARule;
using why_sheet::isTaught;

// A box in the panel look holding one widget.
class Boxed : public QWidget {
 public:
  Boxed(QWidget* inside, QColor fill, qreal radius, QWidget* parent) : QWidget(parent), fill_(fill), radius_(radius) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(6);
    layout->addWidget(inside);
  }
  QVBoxLayout* column() const { return static_cast<QVBoxLayout*>(layout()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Drawn in by half a pixel on each side, so that a line one pixel wide along the edge falls on
    // whole pixels and isn't cut off by the widget's border.
    Qc::panel(fill_, radius_).paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }

 private:
  QColor fill_;
  qreal radius_;
};

// The line that folds the other spellings in and out.
class FoldLine : public QWidget {
 public:
  // `tapped` is called without a test for emptiness, so it must hold a function. The strong focus
  // policy lets the line be reached by Tab as well as by click, which the key handling below
  // relies on.
  FoldLine(const QString& text, std::function<void()> tapped, QWidget* parent)
      : QWidget(parent), tapped_(std::move(tapped)) {
    setObjectName(QStringLiteral("why.spellings"));
    setAccessibleName(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const QColor blue = QColor::fromRgba(Qc::link);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    row->addWidget(new GlyphMark(Glyph::chevronDown, blue, 14, this));
    row->addWidget(plainLabel(text, fontOfSize(13, QFont::DemiBold), blue, this));
    row->addStretch(1);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The widget that took the press also gets the release, even outside its bounds, so the
    // position is checked: dragging off the line before letting go does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tapped_();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Space || isPlainEnter(*event)) {
      tapped_();
      return;
    }
    // Other keys go to the base class, which leaves them unaccepted so that the parent widgets can
    // still act on them.
    QWidget::keyPressEvent(event);
  }

 private:
  std::function<void()> tapped_;
};

QLabel* greyLine(const QString& text, QWidget* parent) {
  QLabel* label = plainLabel(text, fontOfSize(13), QColor::fromRgba(Qc::caption), parent);
  label->setWordWrap(true);
  return label;
}

QWidget* note(const QString& title, const QStringList& lines, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(3);
  QLabel* head = plainLabel(title, fontOfSize(13.5, QFont::Bold), QColor::fromRgba(Qc::ink), box);
  head->setWordWrap(true);
  column->addWidget(head);
  for (const QString& line : lines) column->addWidget(greyLine(line, box));
  return box;
}

// The sheet's actions on the Workbench, given up when it is gone.
Task<> unprotectOn(QPointer<Workbench> workbench, Span span) {
  // The pointer is a parameter by value, so the coroutine keeps its own copy, and that copy turns
  // null when the Workbench is destroyed. A task started after that ends without doing anything.
  if (workbench) co_await workbench->unprotect(span);
}

Task<> unprotectEveryPlaceOn(QPointer<Workbench> workbench, Span span) {
  if (workbench) co_await workbench->unprotectEveryPlace(span);
}

Task<> rescanOn(QPointer<Workbench> workbench) {
  if (workbench) co_await workbench->rescan();
}

Task<> protectColumnOn(QPointer<Workbench> workbench, qsizetype offset) {
  if (workbench) co_await workbench->protectColumnAt(offset);
}

}  // namespace

// The base class is initialised first, so it reads `sentences` before the member below moves from
// it. From there on the body must use the members, since the parameters have been moved from.
WhySheet::WhySheet(AppLocalizations sentences, Explanation explanation, QString words, Span span, WhyActions actions,
                   std::optional<ColumnOffer> columnOffer, Answering<bool> answering)
    : DialogCard(sentences, QStringLiteral("why-sheet"), sentences.whyIsThisProtected()),
      sentences_(std::move(sentences)),
      explanation_(std::move(explanation)),
      words_(std::move(words)),
      span_(span),
      actions_(std::move(actions)),
      columnOffer_(std::move(columnOffer)),
      answering_(std::move(answering)) {
  QVBoxLayout* column = body();
  column->setSpacing(10);

  auto* wordsLabel = new ElidingLabel(words_, this);
  wordsLabel->setMaxLines(2);
  wordsLabel->setProperty(kMeantToElide, true);
  wordsLabel->setFont(fontOfSize(14.5));
  column->addWidget(new Boxed(wordsLabel, QColor::fromRgba(Qc::white), 9, this));

  // Blue marks what was taught, the accent and restored colours everything else; the mark and the
  // headline switch together.
  const bool taught = isTaught(explanation_);
  auto* whyRow = new QHBoxLayout;
  whyRow->setSpacing(8);
  whyRow->addWidget(
      new GlyphMark(Glyph::check, QColor::fromRgba(taught ? Qc::link : Qc::accent), 17, this), 0, Qt::AlignTop);
  QLabel* why = plainLabel(explanation_.why(), fontOfSize(14.5, QFont::Bold),
                           QColor::fromRgba(taught ? Qc::link : Qc::restored), this);
  why->setWordWrap(true);
  why->setObjectName(QStringLiteral("why.headline"));
  whyRow->addWidget(why, 1);
  column->addLayout(whyRow);
  for (const QString& detail : explanation_.details()) {
    auto* indented = new QHBoxLayout;
    // 25 is the 17 of the check mark plus the row's spacing of 8, which puts the details under the
    // first letter of the headline. Change one and the others have to follow.
    indented->addSpacing(25);
    indented->addWidget(greyLine(detail, this), 1);
    column->addLayout(indented);
  }

  if (columnOffer_) {
    auto* offer = new QWidget(this);
    auto* offerColumn = new QVBoxLayout(offer);
    offerColumn->setContentsMargins(0, 0, 0, 0);
    auto* act = new QButton(QStringLiteral("why.column.act"), why_sheet::columnActLabel(sentences_, columnOffer_->lines), offer);
    act->setFilled(true);
    act->setColour(QColor::fromRgba(Qc::accent));
    offerColumn->addWidget(act, 0, Qt::AlignLeading);
    QLabel* same = plainLabel(sentences_.theSameCellOfEveryHeldLine(), fontOfSize(12), QColor::fromRgba(Qc::caption), offer);
    same->setWordWrap(true);
    offerColumn->addWidget(same);
    column->addWidget(new Boxed(offer, QColor::fromRgba(Qc::restoredFill), 9, this));
    // The slot can't wait for a coroutine, so the task is detached and closes the sheet itself
    // when it's through. The other action buttons work the same way.
    connect(act, &QAbstractButton::clicked, this, [this] { protectTheColumn().detach(); });
  }

  addRows();
  addSpellings();
  addActions();
  addNotes();
  // Comes last because it is handed the whole sheet, and the labels made by the four steps above
  // must exist by then.
  keepLabelsAtTheReadingStart(*this);
}

// Fills a grid of two columns, the label at a fixed 130 and the value taking the remaining width.
// `at` moves on only when a row is really added, so leaving out the date leaves no gap: the token
// stands in row 4 with a date and in row 3 without.
void WhySheet::addRows() {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(6);
  grid->setColumnMinimumWidth(0, 130);
  grid->setColumnStretch(1, 1);
  int at = 0;
  const auto row = [&](const QString& label, const QString& value, bool token, bool theCores = false) {
    QLabel* name = plainLabel(label, fontOfSize(13), QColor::fromRgba(Qc::caption), this);
    name->setFixedWidth(130);
    name->setWordWrap(true);
    QLabel* shown = token ? plainLabel(value, monoFontOfSize(12), QColor::fromRgba(Qc::restored), this)
                          : plainLabel(value, fontOfSize(13.5), QColor::fromRgba(Qc::ink), this);
    shown->setWordWrap(true);
    selectableText(*shown, Qt::TextSelectableByMouse);
    // Set for the kind and for where the decision applies; the other values are shown as plain
    // labels.
    if (theCores) asTheCoreWroteIt(*shown);
    grid->addWidget(name, at, 0, Qt::AlignTop);
    grid->addWidget(shown, at, 1, Qt::AlignTop);
    ++at;
  };
  row(sentences_.whatItIsRow(), kindName(explanation_.kind()), false, true);
  row(sentences_.whereItApplies(), explanation_.whereItApplies(), false, true);
  row(sentences_.decidedBy(), explanation_.decidedByYou() ? sentences_.sourceYou() : sentences_.decidedByQuillet(),
      false);
  // Zero or less means there is no teaching date to show.
  if (explanation_.taughtOn() > 0) {
    row(sentences_.taughtOnRow(), a_date_in_words::theDayItWas(sentences_, explanation_.taughtOn()), false);
  }
  row(sentences_.tokenRow(), explanation_.token(), true);
  body()->addLayout(grid);
}

void WhySheet::addSpellings() {
  const QList<QString>& others = explanation_.otherSpellings();
  // Without other spellings neither the fold line nor the holder is made, and spellings_ stays
  // null.
  if (others.isEmpty()) return;
  body()->addWidget(new FoldLine(sentences_.otherSpellingsCount(static_cast<quint32>(others.size())),
                                 [this] { setSpellingsUnfolded(!unfolded_); }, this));
  spellings_ = new QWidget(this);
  auto* chips = new FlowLayout(spellings_, 6, 6);
  chips->setContentsMargins(20, 0, 0, 0);
  for (const QString& spelling : others) {
    QLabel* chip = plainLabel(spelling, fontOfSize(12), QColor::fromRgba(Qc::link), spellings_);
    chip->setObjectName(QStringLiteral("why.spelling"));
    chip->setContentsMargins(8, 2, 8, 2);
    // A label paints no background of its own by default, so without this the palette colour set
    // below would not show.
    chip->setAutoFillBackground(true);
    QPalette fill = chip->palette();
    fill.setColor(QPalette::Window, QColor::fromRgba(Qc::fillBlue));
    chip->setPalette(fill);
    chips->addWidget(chip);
  }
  // Starts hidden to agree with unfolded_, which starts false; the first tap then flips both.
  spellings_->setVisible(false);
  body()->addWidget(spellings_);
}

void WhySheet::setSpellingsUnfolded(bool unfolded) {
  unfolded_ = unfolded;
  // The state is kept even when there is nothing to fold, hence the null test.
  if (spellings_) spellings_->setVisible(unfolded);
}

void WhySheet::addActions() {
  // Closing answers false, while a finished action answers true through close().
  auto* close = addAction(new QButton(QStringLiteral("why.close"), sentences_.close()));
  connect(close, &QAbstractButton::clicked, this, [this] { answering_.give(false); });
  auto* here = addAction(new QButton(QStringLiteral("why.remove.here"), why_sheet::removeHereLabel(sentences_)));
  connect(here, &QAbstractButton::clicked, this, [this] { removeHere().detach(); });
  // With a single place this would do the same as the button before it. addNotes tests the same
  // bound, so that each button keeps its note.
  if (explanation_.places() >= 2) {
    auto* every = addAction(new QButton(QStringLiteral("why.remove.session"),
                                        why_sheet::removeInThisConversation(sentences_, explanation_.places())));
    connect(every, &QAbstractButton::clicked, this, [this] { removeEveryPlace().detach(); });
  }
  const QColor brown = QColor::fromRgba(Qc::warning);
  // A value taught for this profile gets both forget buttons, since offersThisProfile includes
  // isTaught; one taught more widely gets only the second.
  if (why_sheet::offersThisProfile(explanation_)) {
    auto* profile = addAction(new QButton(QStringLiteral("why.forget.profile"), sentences_.forgetFromThisProfile()));
    profile->setColour(brown);
    connect(profile, &QAbstractButton::clicked, this, [this] { forget(false).detach(); });
  }
  if (isTaught(explanation_)) {
    auto* everywhere = addAction(new QButton(QStringLiteral("why.forget.everywhere"), sentences_.forgetEverywhere()));
    everywhere->setColour(brown);
    connect(everywhere, &QAbstractButton::clicked, this, [this] { forget(true).detach(); });
  }
}

// Explains the buttons under the same conditions that addActions uses, so a change to one belongs
// in the other. The note on a taught rule is the exception: it has no button here and points to
// where the rule can be forgotten.
void WhySheet::addNotes() {
  QVBoxLayout* column = body();
  column->addSpacing(4);
  column->addWidget(note(sentences_.removeProtectionHere(),
                         {sentences_.uncoversThisOnePlace(), sentences_.theValueStaysInYourRules()}, this));
  if (explanation_.places() > 1) {
    column->addWidget(note(why_sheet::removeInThisConversation(sentences_, explanation_.places()),
                           {sentences_.uncoversEveryPlaceInThisSession(), sentences_.thereIsNoEverywhere()}, this));
  }
  if (why_sheet::offersThisProfile(explanation_)) {
    column->addWidget(note(sentences_.forgetFromThisProfile(),
                           {sentences_.removesWhatQLearnedForThisProfile(), sentences_.protectionAlreadyAppliedStays()},
                           this));
  }
  const bool taught = isTaught(explanation_);
  if (taught) {
    column->addWidget(note(sentences_.forgetEverywhere(),
                           {sentences_.removesWhatQLearnedEverywhere(), sentences_.protectionAlreadyAppliedStays()},
                           this));
  }
  if (isARule(explanation_)) {
    column->addWidget(
        note(sentences_.forgetThisRule(), {sentences_.theRuleItselfIsKept(), sentences_.forgetItInQVaultRules()}, this));
  }
  // Reached when there is neither a taught value nor a taught rule, so the sheet says that nothing
  // was learned, worded by whether the user or a rule decided.
  if (!taught && !isARule(explanation_)) {
    QLabel* nothing = greyLine(explanation_.decidedByYou() ? sentences_.nothingWasLearnedYouProtectedIt()
                                                           : sentences_.nothingWasLearnedARuleSawIt(),
                               this);
    nothing->setObjectName(QStringLiteral("why.nothing-learned"));
    column->addWidget(nothing);
  }
}

Task<> WhySheet::removeHere() {
  if (actions_.unprotectHere) co_await actions_.unprotectHere(span_);
  // The user may have pressed Close while the action was running, so the answer is given only if
  // none has been given yet. An action that isn't set is skipped and the sheet still closes.
  if (stillShown()) close();
}

Task<> WhySheet::removeEveryPlace() {
  if (actions_.unprotectEveryPlace) co_await actions_.unprotectEveryPlace(span_);
  if (stillShown()) close();
}

Task<> WhySheet::protectTheColumn() {
  if (columnOffer_ && columnOffer_->act) co_await columnOffer_->act();
  if (stillShown()) close();
}

// Goes through confirmation, the forget call and a rescan, in that order, and each step can end it
// early. Declining leaves the sheet as it was; a failure, or a value that is still recognised,
// leaves it open with a sentence.
Task<> WhySheet::forget(bool everywhere) {
  if (!isTaught(explanation_)) co_return;
  const quint32 entity = *explanation_.entity();
  const quint32 value = *explanation_.value();
  const QString label = everywhere ? sentences_.forgetEverywhere() : sentences_.forgetFromThisProfile();
  const bool sure = co_await why_sheet::confirmForget(
      this, sentences_, label, entity, everywhere, [this](QString sentence) { setTrouble(sentence); }, value);
  // The confirmation can stay up for any length of time, so the sheet is checked again before
  // anything is forgotten.
  if (!sure || !stillShown()) co_return;
  const CallResult<ForgetPlan> forgotten = co_await api::forgetValue(entity, value, everywhere);
  if (!forgotten) {
    // An error that carries no API error is reported as a defect as well; the user gets a sentence
    // in both cases.
    if (forgotten.error().apiError() == nullptr) reportDefect("forgetting a value", forgotten.error());
    setTrouble(messages::humanMessage(sentences_, forgotten.error()));
    co_return;
  }
  // The forgetting has already succeeded here. The sheet stays open to name what still recognises
  // the value, and this path returns before the rescan and the close. When only this profile was
  // asked for, the list isn't looked at.
  if (everywhere && !forgotten->stillRecognisedBy().isEmpty()) {
    setTrouble(sentences_.forgottenButStillKnownBy(
        messages::theirOwnWords(forgotten->stillRecognisedBy(), QStringLiteral(", "))));
    co_return;
  }
  if (actions_.rescan) co_await actions_.rescan();
  if (stillShown()) close();
}

Pending<std::optional<bool>> showWhy(QWidget* over, const AppLocalizations& sentences, const Explanation& explanation,
                                     const QString& words, const Span& span, const WhyActions& actions,
                                     const std::optional<ColumnOffer>& columnOffer) {
  Overlay::Fit fit;
  fit.maxWidth = 520;
  return ask<bool>(
      over,
      [&](Answering<bool> answering) {
        return new WhySheet(sentences, explanation, words, span, actions, columnOffer, std::move(answering));
      },
      fit);
}

Pending<std::optional<bool>> showWhyOn(QWidget* over, const AppLocalizations& sentences, Workbench& workbench,
                                       const Explanation& explanation, const QString& words, const Span& span,
                                       const std::optional<ColumnOffer>& columnOffer) {
  QPointer<Workbench> bench(&workbench);
  WhyActions actions;
  // The lambdas are plain functions that pass a copy of the pointer on to a coroutine, rather than
  // coroutines themselves. A coroutine lambda would read its captures from the closure, which has
  // to outlive the task; a parameter lives in the task's own frame.
  actions.unprotectHere = [bench](Span at) { return unprotectOn(bench, at); };
  actions.unprotectEveryPlace = [bench](Span at) { return unprotectEveryPlaceOn(bench, at); };
  actions.rescan = [bench] { return rescanOn(bench); };
  return showWhy(over, sentences, explanation, words, span, actions, columnOffer);
}

// `workbench` must not be null, as it is used before any test. The sentences and words are taken
// by value so that they last across the waits.
Task<> askWhy(QWidget* over, AppLocalizations sentences, Workbench* workbench, Span span, QString words) {
  QPointer<Workbench> bench(workbench);
  const std::optional<Explanation> explanation = co_await workbench->why(span);
  // The Workbench may have gone while its answer was awaited, so the guarded pointer is tested
  // before it is used again.
  if (!explanation || !bench) co_return;
  std::optional<ColumnOffer> offer;
  if (const auto& held = bench->heldLines()) {
    const quint32 lines = held->second >= held->first ? held->second - held->first + 1 : 1;
    const auto offset = static_cast<qsizetype>(span.start());
    // The offer holds the guarded pointer and the start of the span, so it can be pressed long
    // after this function read them.
    offer = ColumnOffer{lines, [bench, offset] { return protectColumnOn(bench, offset); }};
  }
  const std::optional<bool> closed = co_await showWhyOn(over, sentences, *bench, *explanation, words, span, offer);
  // The answer isn't needed, since the buttons have carried out their actions by the time it
  // arrives.
  Q_UNUSED(closed);
}

}  // namespace quillet::app
