/*
 * Sets the Original and the Safe column side by side, fills them from the Workbench's snapshot,
 * and turns clicks, selections and drags into calls on the Workbench, the saved settings or the
 * callbacks in Inputs. refresh() reads the Original, the Safe column and the footers in that
 * order, tells the in-step scroll which columns have something to show, and then places
 * everything. Nothing here listens to the Workbench or the settings, so a change in them shows at
 * the next refresh(). A new payload arrives a turn later, through a timer. Choices made here, the
 * step lock and the dragged share, win over the saved ones.
 */
#include "screens/workspace/columns.h"

#include "bridge/settings_copies.h"
#include "core/marked_places.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/protect_said.h"
#include "core/protected_pdf/writing_direction.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "core/text_geometry.h"
#include "screens/workspace/column_controls.h"
#include "screens/workspace/column_side.h"
#include "screens/workspace/in_step_scroll.h"
#include "widgets/bits/q_button.h"
#include "widgets/document_text/original_text.h"
#include "widgets/document_text/safe_text.h"
#include "widgets/line_gutter/all_lines_band.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::app {

using workspace::ColumnOffer;
using workspace::ColumnWidths;

namespace {

// A column reads the way its text does, whatever the window's direction.
Qt::LayoutDirection theWayItReads(const QString& text) {
  // Whatever is not found to run from the right is laid out left to right.
  return protected_pdf::theWayTheTextReads(text) == protected_pdf::Direction::rightToLeft ? Qt::RightToLeft
                                                                                          : Qt::LeftToRight;
}

std::vector<PageStart> pageStartsOf(const QList<PageEdge>& edges) {
  std::vector<PageStart> starts;
  starts.reserve(static_cast<std::size_t>(edges.size()));
  for (const PageEdge& edge : edges) starts.push_back({static_cast<qsizetype>(edge.offset()), edge.page()});
  return starts;
}

}  // namespace

// The parts are built and connected first and read last: refresh() uses the sides, the splitter,
// the rail and the scroll, so it has to stay at the end.
Columns::Columns(AppLocalizations sentences, Ground& ground, Workbench& workbench, Inputs inputs, QWidget* parent)
    : QWidget(parent),
      sentences_(std::move(sentences)),
      ground_(ground),
      workbench_(workbench),
      inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("workspace-columns"));

  originalSide_ = new ColumnSide(QStringLiteral("workspace-original-pane"), sentences_.originalLocalOnly(),
                                 sentences_.neverSentToAiSendCannotRead(), QColor::fromRgba(Qc::caption), this);
  originalBody_ = new QStackedWidget(originalSide_);
  original_ = new OriginalText(sentences_, originalBody_);
  original_->setObjectName(QStringLiteral("workspace-original-text"));
  original_->setAnchorName(QStringLiteral("workspace-looked-at"));
  originalEmpty_ = emptyNote(sentences_.nothingIsOpen(), originalBody_);
  originalBody_->addWidget(original_);
  originalBody_->addWidget(originalEmpty_);
  originalSide_->setBody(originalBody_);
  // With the body already set, this call shares out the height at once and so runs the function
  // given here; original_ has to exist by now. The band's height is asked for anew each time the
  // height is shared.
  originalSide_->setRoomAboveTheLines([this] { return original_->band()->height(); });
  // The true is only a starting look: refresh(), at the end of the constructor, puts the real
  // state in its place.
  lock_ = stepLock(sentences_, true, originalSide_);
  originalSide_->setTrailing(lock_);

  safeSide_ = new ColumnSide(QStringLiteral("workspace-safe-pane"), sentences_.safeAiWillReceive(),
                             sentences_.theRequestItselfNotAPreview(), QColor::fromRgba(Qc::accent), this);
  safeBody_ = new QStackedWidget(safeSide_);
  safe_ = new SafeText(sentences_, safeBody_);
  safe_->setObjectName(QStringLiteral("workspace-safe-text"));
  // The Original text keeps the gutter at its start; the Safe one stands in
  // from both edges.
  safe_->setSideInset(workspace::columnTextPadding);
  safeEmpty_ = emptyNote(sentences_.thereIsNothingToSendYet(), safeBody_);
  safeBody_->addWidget(safe_);
  safeBody_->addWidget(safeEmpty_);
  safeSide_->setBody(safeBody_);
  trailing_ = new SafeTrailing(sentences_, safeSide_);
  safeSide_->setTrailing(trailing_);

  splitter_ = new ColumnSplitter(sentences_, this);
  rail_ = new SafeRail(sentences_, this);

  // Given as a question, not a value, so a later change of the choice or the settings counts
  // without telling the scroll.
  inStep_ = new InStepScroll([this] { return stepping(); }, this);
  // A timer, not a queued call: the window answers what waits before it.
  payloadDue_.setSingleShot(true);
  payloadDue_.setInterval(0);
  connect(&payloadDue_, &QTimer::timeout, this, &Columns::readThePayload);

  connect(lock_, &QAbstractButton::clicked, this, &Columns::toggleStep);
  connect(rail_->button(), &QAbstractButton::clicked, this, &Columns::toggleSafe);
  connect(trailing_->closeButton(), &QAbstractButton::clicked, this, &Columns::toggleSafe);
  // The click only tells the Workbench. The two buttons change their look when readTheSafe() reads
  // the choice back.
  connect(trailing_, &SafeTrailing::chipsChosen, this, [this](bool chips) { workbench_.showChips(chips); });
  connect(splitter_, &ColumnSplitter::dragStarted, this, &Columns::dragStarted);
  connect(splitter_, &ColumnSplitter::dragMoved, this, &Columns::dragMoved);
  connect(splitter_, &ColumnSplitter::dragEnded, this, &Columns::dragEnded);

  connect(original_, &DocumentTextView::selectionChanged, this, [this](qsizetype start, qsizetype end) {
    // A selection with no length clears the Workbench's selection instead of setting an empty
    // span.
    workbench_.select(start < end ? std::optional(Span(quint32(start), quint32(end))) : std::nullopt).detach();
  });
  connect(original_, &OriginalText::protectedMarkTapped, this, [this](int index) {
    const auto& snapshot = workbench_.snapshot();
    // The tap brings an index, not the mark itself, so it is checked against the list the snapshot
    // holds now.
    if (snapshot && index >= 0 && index < snapshot->entered().marks().size())
      ask(snapshot->entered().marks()[index]).detach();
  });
  connect(original_, &OriginalText::waitingMarkTapped, this, [this](int index, QPointF at) {
    const auto& snapshot = workbench_.snapshot();
    if (snapshot && index >= 0 && index < snapshot->entered().marks().size() && inputs_.onWaitingMark)
      inputs_.onWaitingMark(snapshot->entered().marks()[index], at);
  });
  connect(original_, &OriginalText::holdLinesAsked, this, [this](int from, int to) {
    // Raised to 0 before the cast, since a line of -1 would turn into 4294967295 as a quint32.
    workbench_.holdLines(quint32(std::max(0, from)), quint32(std::max(0, to))).detach();
  });
  connect(original_, &OriginalText::heldLinePressed, this, [this](qsizetype offset) { protectColumn(offset).detach(); });

  refresh();
}

Columns::~Columns() = default;

// --- What the settings say ---------------------------------------------------

const Settings* Columns::settings() const {
  // Null while there is no home. The readers below then fall back on both columns open, in step
  // and at 50 percent, and the writers save nothing.
  const auto& home = ground_.home();
  return home ? &home->settings() : nullptr;
}

void Columns::bringTheSafeTextAlong(const std::function<void(DocumentTextView&)>& place) {
  // Without the lock, or with the Safe text out of sight, nothing is moved and the function given
  // is not called.
  if (!stepping() || !safe_ || !safe_->isVisible()) return;
  inStep_->placeTheOther(InStepScroll::Side::left, [&] { place(*safe_); });
}

bool Columns::stepping() const {
  // A click on the lock counts from here on, while its save is still on the way and also when
  // there are no settings to save to.
  if (inStepChoice_) return *inStepChoice_;
  const Settings* saved = settings();
  return saved ? saved->columnsInStep() : true;
}

bool Columns::safeOpen() const {
  const Settings* saved = settings();
  return saved ? saved->safeColumnOpen() : true;
}

qreal Columns::share() const {
  // The dragged share comes before the saved one, so place() follows the pointer without waiting
  // for a save.
  if (dragPercent_) return *dragPercent_;
  const Settings* saved = settings();
  return saved ? saved->originalPanePercent() : 50;
}

// --- Reading the Workbench ---------------------------------------------------

void Columns::refresh() {
  readTheOriginal();
  readTheSafe();
  readTheFooters();
  const bool open = safeOpen();
  // With the Safe column closed there is nothing to step with, so the lock goes too.
  lock_->setVisible(open);
  showStepping(*lock_, sentences_, stepping());
  const auto& snapshot = workbench_.snapshot();
  const bool hasOriginal = snapshot && !snapshot->entered().text().isEmpty();
  const bool hasSafe = open && snapshot && snapshot->payload();
  // A column showing its empty note is passed as null. The Safe text is passed as soon as there is
  // a payload, even if its text is still waiting for the timer.
  inStep_->setColumns(hasOriginal ? original_ : nullptr, hasSafe ? safe_ : nullptr);
  place();
}

void Columns::readTheOriginal() {
  const auto& snapshot = workbench_.snapshot();
  // A document with no text gets the same note as no document. The view behind it keeps its last
  // text, and marksRead_ still matches that text.
  if (!snapshot || snapshot->entered().text().isEmpty()) {
    originalBody_->setCurrentWidget(originalEmpty_);
    return;
  }
  const EnteredText& entered = snapshot->entered();
  // The direction hangs on the text alone, so new marks on the same text do not work it out again.
  if (entered.text() != original_->text()) original_->setTextDirection(theWayItReads(entered.text()));
  // The list read last time (a refresh with no new snapshot) is not read
  // again: a long document has tens of thousands of marks. It is held, so
  // its place cannot be taken by another list.
  const QList<Mark>& marks = entered.marks();
  // A copied QList shares its buffer, so the same address and size mean the same list, found
  // without comparing marks. Equal marks in a buffer of their own count as a new list and are read
  // again.
  const bool sameMarks = marks.constData() == marksRead_.constData() && marks.size() == marksRead_.size();
  if (entered.text() != original_->text() || !sameMarks) {
    original_->setText(entered.text(), textMarksOf(marks));
    marksRead_ = marks;
  }
  showTheFocus();
  const auto& held = workbench_.heldLines();
  // Passing nullopt matters as much as passing lines: it takes away the lines held before.
  original_->setHeldLines(held ? std::optional(HeldLines(int(held->first), int(held->second))) : std::nullopt);
  originalBody_->setCurrentWidget(original_);
}

void Columns::showTheFocus() {
  // What was set through setLookedAt wins over the Workbench's focused finding; with neither, the
  // focus is cleared.
  std::optional<Span> focus = lookedAt_;
  if (!focus) {
    if (const std::optional<Finding> focused = workbench_.focusedFinding()) focus = focused->span();
  }
  original_->setFocusSpan(focus ? std::optional(TextRange{focus->start(), focus->end()}) : std::nullopt);
}

// A new payload is shown on a turn of its own: a long document's takes about
// as long to prepare as the rest of the workspace together, and in one piece
// the window would not answer meanwhile. Until then the column shows the
// text before it.
void Columns::readTheSafe() {
  // The chips first, so that a new text is prepared once, as it will stay.
  safe_->setChips(workbench_.chips());
  trailing_->showChips(workbench_.chips());
  const auto& snapshot = workbench_.snapshot();
  // A timer started earlier may still be running here; readThePayload() checks for a payload again
  // before it reads.
  if (!snapshot || !snapshot->payload()) {
    safeBody_->setCurrentWidget(safeEmpty_);
    return;
  }
  safeBody_->setCurrentWidget(safe_);
  // An unchanged text needs no turn of its own; only its page edges are renewed.
  if (snapshot->payload()->text() == safe_->text()) {
    safe_->setPageEdges(pageStartsOf(snapshot->payload()->pageEdges()));
    return;
  }
  // Starting a waiting timer again only restarts it, so several refreshes in a row end in one
  // reading.
  payloadDue_.start();
}

void Columns::readThePayload() {
  // Read anew rather than kept from the refresh that started the timer, so what is shown is the
  // payload of this moment, or nothing new if it has gone.
  const auto& snapshot = workbench_.snapshot();
  if (!snapshot || !snapshot->payload()) return;
  const PayloadView& payload = *snapshot->payload();
  if (payload.text() != safe_->text()) safe_->setTextDirection(theWayItReads(payload.text()));
  safe_->setText(payload.text());
  // The edges are offsets into the payload's text, so they go in after the text they belong to.
  safe_->setPageEdges(pageStartsOf(payload.pageEdges()));
}

// Brings one optional part in line with `wanted`: deleted and set to null, left as it is, or made
// and inserted at `at`. A part that already stands is not made again, so a caller whose content
// changed must delete it first, as setSaid() does. If `make` returns null the part stays null and
// is tried again next time.
void Columns::keep(QWidget*& part, bool wanted, const std::function<QWidget*()>& make, QBoxLayout* into, int at) {
  if (!wanted) {
    delete std::exchange(part, nullptr);
    return;
  }
  if (part) return;
  part = make();
  if (part) into->insertWidget(at, part);
}

// The footers, top to bottom: held lines, the said sentence, the acts, the
// remove button, the question; the Safe column's footer under the payload.
void Columns::readTheFooters() {
  const auto& snapshot = workbench_.snapshot();
  QVBoxLayout* footer = originalSide_->footer();
  const auto part = [this](Part which, QWidget* parent) {
    return [this, which, parent] { return inputs_.makePart ? inputs_.makePart(which, parent) : nullptr; };
  };
  // Made once, with the first snapshot, and not taken away here when the snapshot goes. It belongs
  // above the body, not in the footer, so keep() does not handle it.
  if (snapshot && !findBox_ && inputs_.makePart) {
    findBox_ = inputs_.makePart(Part::findBox, originalSide_);
    originalSide_->setFindBox(findBox_);
  }
  keep(lineBand_, snapshot && workbench_.heldLines(), part(Part::lineBand, originalSide_), footer, 0);
  // Each place is counted from the parts that really stand. With the line band and the said
  // sentence present, the sentence goes to 1, the acts to 2 and the remove row to 3; with neither,
  // the acts go to 0 and the row to 1.
  const int saidAt = lineBand_ ? 1 : 0;
  keep(saidBand_, snapshot && said_ && inputs_.makeSaid, [this] { return inputs_.makeSaid(*said_, originalSide_); },
       footer, saidAt);
  const int actsAt = saidAt + (saidBand_ ? 1 : 0);
  keep(actsBar_, true, part(Part::actsBar, originalSide_), footer, actsAt);
  keep(removeRow_, snapshot && inputs_.onRemoveDocument, [this] { return aRemoveRow(); }, footer,
       actsAt + (actsBar_ ? 1 : 0));
  // The button is a child of the row and is deleted with it, so its pointer has to be cleared
  // before the next line uses it.
  if (!removeRow_) remove_ = nullptr;
  if (remove_) remove_->setEnabled(!workbench_.busy());
  // Inserted at the count, so at the end; parts that come later go in at smaller places and leave
  // the question last.
  keep(question_, true, part(Part::question, originalSide_), footer, footer->count());

  const bool hasPayload = snapshot && snapshot->payload();
  // This hangs on the payload alone, so the footer is kept while the Safe column is closed.
  keep(safeFooter_, hasPayload, part(Part::safeFooter, safeSide_), safeSide_->footer(), 0);
}

// Also sets remove_, which readTheFooters() then enables or disables. The row gets its parent
// here, and its place in the footer from keep().
QWidget* Columns::aRemoveRow() {
  auto* row = new QWidget(originalSide_);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(12, 0, 12, 0);
  remove_ = new QButton(QStringLiteral("workspace-remove-document"), sentences_.removeTheDocument(), row);
  remove_->setGlyph(Glyph::cross);
  remove_->setCompact(true);
  connect(remove_, &QAbstractButton::clicked, this, [this] {
    if (inputs_.onRemoveDocument) inputs_.onRemoveDocument();
  });
  line->addWidget(remove_);
  line->addStretch(1);
  return row;
}

void Columns::setSaid(const std::optional<QString>& said) {
  if (said == said_) return;
  said_ = said;
  // The band takes its sentence only when it is made, so the old one is deleted and
  // readTheFooters() makes another. With no sentence it simply stays away.
  delete std::exchange(saidBand_, nullptr);
  readTheFooters();
}

void Columns::setLookedAt(const std::optional<Span>& lookedAt) {
  // Stored even while the empty note stands, so that the next refresh with a text shows it.
  lookedAt_ = lookedAt;
  // Only the focus moves; the text and its marks are read by refresh().
  if (originalBody_->currentWidget() == original_) showTheFocus();
}

// --- Geometry ------------------------------------------------------------------

void Columns::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void Columns::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) place();
}

// Works out the widths from the present width, the open state and the share, and keeps them in
// widths_, which the drag reads.
void Columns::place() {
  const bool open = safeOpen();
  widths_ = workspace::columnWidths(width(), open, share());
  const int h = height();
  const bool leftToRight = layoutDirection() == Qt::LeftToRight;
  // Start to end; mirrored when the text runs from the right.
  const auto put = [&](QWidget* widget, qreal from, qreal wide) {
    const int x = qRound(from);
    // Both edges are rounded, not the width: from 100.4 and 50.3 wide gives x = 100 and an end at
    // 151, so w = 51. The next part begins at the same rounded 151, with no gap or overlap.
    const int w = qRound(from + wide) - x;
    // Right to left in a width of 800, a part at x = 0 that is 300 wide is put at 500.
    widget->setGeometry(leftToRight ? x : width() - x - w, 0, w, h);
    widget->show();
  };
  put(originalSide_, 0, widths_.original);
  if (open) {
    put(splitter_, widths_.original, workspace::splitterWidth);
    put(safeSide_, widths_.original + workspace::splitterWidth, widths_.safe);
    rail_->hide();
  } else {
    put(rail_, widths_.available, workspace::safeRailWidth);
    splitter_->hide();
    safeSide_->hide();
  }
}

// --- The splitter ----------------------------------------------------------------

void Columns::dragStarted() {
  dragging_ = true;
  // dragMoved() brings the whole distance since the press, so it is added to the width of that
  // moment; added to the present width it would count earlier moves again.
  dragFrom_ = widths_.original;
}

void Columns::dragMoved(qreal towardsTheEnd) {
  if (widths_.available <= 0) return;
  // Keeps both columns at their least width: with 1000 available and a least of 200, 500 + 400
  // becomes 800. The inner max keeps the upper bound from falling below the lower one, which
  // std::clamp does not allow: with 300 available both are 200.
  const qreal wanted = std::clamp(dragFrom_ + towardsTheEnd, widths_.minimumColumn,
                                  std::max(widths_.minimumColumn, widths_.available - widths_.minimumColumn));
  dragPercent_ = workspace::shareOf(wanted, widths_.available);
  // place() reads the new share through share(), so dragPercent_ has to be set first.
  place();
}

void Columns::dragEnded() {
  dragging_ = false;
  remember(share());
}

void Columns::remember(qreal percent) {
  const Settings* saved = settings();
  if (!saved) return;
  // Nothing is written when shareToSave() gives no share back after weighing it against the saved
  // one.
  if (const std::optional<quint32> share = workspace::shareToSave(percent, saved->originalPanePercent()))
    ground_.saveConfig(withLayout(*saved, {.originalPanePercent = *share})).detach();
}

// --- The Safe column and the step lock ------------------------------------------

void Columns::toggleSafe() {
  // Only the saved setting is turned round. safeOpen() reads that setting, so the column opens or
  // closes when the changed settings are read at a refresh.
  const Settings* saved = settings();
  if (!saved) return;
  ground_.saveConfig(withLayout(*saved, {.safeColumnOpen = !saved->safeColumnOpen()})).detach();
}

// Turning the lock on aligns the Safe column with the Original at once.
void Columns::toggleStep() {
  const bool now = !stepping();
  // Set before anything else: inStep_ asks stepping(), which has to give the new answer by the
  // time follow() is called below.
  inStepChoice_ = now;
  showStepping(*lock_, sentences_, now);
  // No save is made when the settings already say the same.
  if (const Settings* saved = settings(); saved && now != saved->columnsInStep())
    ground_.saveConfig(withLayout(*saved, {.columnsInStep = now})).detach();
  if (now) inStep_->follow(InStepScroll::Side::left);
}

// --- Protecting down the held lines and asking why -------------------------------

Task<> Columns::protectColumn(qsizetype offset) {
  const std::optional<ProtectOutcome> outcome = co_await workbench_.protectColumnAt(offset);
  if (!inputs_.say) co_return;
  // An outcome is told in its own sentence; without one the Workbench's trouble is told, if it has
  // any, and otherwise nothing is said.
  if (outcome) {
    inputs_.say(messages::protectSaid(sentences_, *outcome, ProtectAct::aCell));
  } else if (workbench_.trouble()) {
    inputs_.say(*workbench_.trouble());
  }
}

std::optional<ColumnOffer> Columns::offerFor(const QString& text, const Mark& mark) {
  const auto& held = workbench_.heldLines();
  const auto& lines = workbench_.lineSelection();
  if (!held || !lines) return std::nullopt;
  const auto [lo, hi] = std::minmax(held->first, held->second);
  const int line = lineOfOffset(text, mark.span().start());
  if (line < int(lo) || line > int(hi)) return std::nullopt;
  const qsizetype start = mark.span().start();
  // The offer is handed on and may be taken up after this widget is gone; the QPointer is null by
  // then and the call does nothing.
  return ColumnOffer{lines->lines(), [self = QPointer(this), start] {
                       if (self) self->protectColumn(start).detach();
                     }};
}

Task<> Columns::ask(Mark mark) {
  // The text and the offer are taken before the wait, since the snapshot and the held lines may
  // change during it and the mark's offsets fit this text. The mark is passed by value for the
  // same reason: its list may be replaced.
  const QString text = workbench_.snapshot() ? workbench_.snapshot()->entered().text() : QString();
  std::optional<ColumnOffer> offer = offerFor(text, mark);
  const std::optional<Explanation> explanation = co_await workbench_.why(mark.span());
  // The answer comes later; if the Original column is no longer in sight there is nothing to show
  // the sheet on.
  if (!explanation || !originalSide_->isVisible() || !inputs_.whySheet) co_return;
  const Span span = mark.span();
  // mid() takes a length, not an end: a span from 10 to 14 gives 4 characters.
  inputs_.whySheet(originalSide_, workbench_,
                   {*explanation, text.mid(span.start(), span.end() - span.start()), span, std::move(offer)});
}

}  // namespace quillet::app
