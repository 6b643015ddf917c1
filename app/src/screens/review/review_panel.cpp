/*
 * Lays out the heading, the list and the two buttons for all words, and brings them up to date
 * whenever the Workbench reports a change or a new count. Control runs in a circle: clicks and
 * keys call the Workbench, and its signals lead back to reread, which sets texts, visibility and
 * enabled state again. The model's rows say what is listed, while the count shown may come from
 * answers still running. Given a text to send them to, the keys are moved off the list or the
 * buttons before these hide or are disabled.
 */
#include "screens/review/review_panel.h"

#include "core/going_to_a_word.h"
#include "core/palette.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "screens/review/reading_start.h"
#include "screens/review/review_list.h"
#include "screens/review/review_list_model.h"
#include "screens/review/review_row.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/the_keys.h"
#include "widgets/overlay/confirm.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::app {

namespace {

// Without autoFillBackground the palette's Window colour would not be painted and the line would
// not show.
QWidget* rule(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette colours = line->palette();
  colours.setColor(QPalette::Window, QColor::fromRgba(Qc::hairline));
  line->setPalette(colours);
  return line;
}

}  // namespace

ReviewPanel::ReviewPanel(AppLocalizations sentences, Workbench& workbench, int width, QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)), workbench_(workbench) {
  setObjectName(QStringLiteral("review-panel"));
  setPanelWidth(width);
  auto* column = new QVBoxLayout(this);
  // One pixel stays free on the leading edge for the hairline of paintEvent; children would cover
  // it otherwise.
  column->setContentsMargins(1, 0, 0, 0);
  column->setSpacing(0);

  auto* head = new QWidget(this);
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(16, 14, 10, 12);
  auto* headText = new QVBoxLayout;
  headText->setSpacing(4);
  headText->addWidget(new Eyebrow(sentences_.reviewAct(), std::nullopt, head));
  status_ = plainLabel(QString(), fontOfSize(13), QColor::fromRgba(Qc::caption), head);
  status_->setWordWrap(true);
  headText->addWidget(status_);
  headRow->addLayout(headText, 1);
  auto* close = new QButton(QStringLiteral("review-close"), QString(), head);
  close->setGlyph(Glyph::cross);
  close->setColour(QColor::fromRgba(Qc::body));
  close->setToolTip(sentences_.close());
  headRow->addWidget(close, 0, Qt::AlignTop);
  column->addWidget(head);
  column->addWidget(rule(this));

  model_ = new ReviewListModel(this);
  list_ = new ReviewList(sentences_, workbench_, *model_, this);
  list_->setObjectName(QStringLiteral("review-list"));
  list_->setAccessibleName(sentences_.reviewAct());
  column->addWidget(list_, 1);
  emptyBox_ = new QWidget(this);
  auto* emptyColumn = new QVBoxLayout(emptyBox_);
  emptyColumn->setContentsMargins(ReviewList::margin, ReviewList::margin, ReviewList::margin, ReviewList::margin);
  empty_ = plainLabel(QString(), fontOfSize(13), QColor::fromRgba(Qc::caption), emptyBox_);
  empty_->setWordWrap(true);
  emptyColumn->addWidget(empty_);
  emptyColumn->addStretch(1);
  column->addWidget(emptyBox_, 1);

  allRule_ = rule(this);
  column->addWidget(allRule_);
  allOfThem_ = new QWidget(this);
  auto* allRow = new QHBoxLayout(allOfThem_);
  allRow->setContentsMargins(12, 10, 12, 12);
  allRow->setSpacing(8);
  protectAll_ = new QButton(QStringLiteral("review-all-protect"), sentences_.protectAll(), allOfThem_);
  protectAll_->setFilled(true);
  protectAll_->setGlyph(Glyph::shield);
  skipAll_ = new QButton(QStringLiteral("review-all-leave"), sentences_.skipAll(), allOfThem_);
  skipAll_->setColour(QColor::fromRgba(Qc::body));
  allRow->addWidget(protectAll_, 1);
  allRow->addWidget(skipAll_, 1);
  column->addWidget(allOfThem_);

  connect(close, &QAbstractButton::clicked, this, [this] { workbench_.closeReview(); });
  connect(protectAll_, &QAbstractButton::clicked, this, [this] { protectAll().detach(); });
  connect(skipAll_, &QAbstractButton::clicked, this, [this] { skipAll().detach(); });
  connect(list_, &ReviewList::stepped, this, &ReviewPanel::step);
  connect(list_, &ReviewList::answered, this, &ReviewPanel::answerTheFocused);
  connect(&workbench_, &Workbench::changed, this, &ReviewPanel::reread);
  connect(&workbench_, &Workbench::waitingCounted, this, &ReviewPanel::reread);
  keepLabelsAtTheReadingStart(*head);
  keepLabelsAtTheReadingStart(*emptyBox_);
  // The signals tell only of later changes, so the present state is read here.
  reread();
}

ReviewPanel::~ReviewPanel() = default;

void ReviewPanel::setPanelWidth(int width) { setFixedWidth(width); }

QList<ReviewRow*> ReviewPanel::rows() const { return list_->rows(); }

void ReviewPanel::reread() {
  const std::optional<WorkspaceSnapshot>& snapshot = workbench_.snapshot();
  const QList<Finding> findings = snapshot ? snapshot->findings() : QList<Finding>();
  const QString text = snapshot ? snapshot->document().text() : QString();
  // The same lists as last time (shared, not copied): nothing to sort again.
  const bool same = read_ && findings.isSharedWith(readFindings_) && text.isSharedWith(readText_);
  // read_ makes the first pass fill the list whatever the comparison says. Holding on to the last
  // findings and text also keeps their data alive, so a match means the very same data and not new
  // data at a reused address.
  if (!same) {
    const QList<Finding> waiting = going_to_a_word::theWaitingWordsInReadingOrder(findings);
    // The list hides once no word waits, and a row that goes with the keys
    // hands them to the list first: either would leave them on the way.
    if (waiting.isEmpty()) keysFromTheListToTheText();
    model_->setWaiting(waiting, text);
    readFindings_ = findings;
    readText_ = text;
    read_ = true;
  }
  // The rows listed and the number told to the user can differ: with five rows and a run that
  // reports two left, the status and the badges say 2 while the list still holds five.
  const auto waiting = static_cast<quint32>(model_->rowCount());
  const bool running = workbench_.answeringEach();
  // While answers run the snapshot is read only now and then; their own
  // replies say how many still wait.
  const quint32 count = running && workbench_.waitingDuringTheRun() ? *workbench_.waitingDuringTheRun() : waiting;
  if (count > 0) {
    status_->setText(sentences_.thingsWaitingForYourWord(count));
    status_->setFont(fontOfSize(13, QFont::DemiBold));
    setTextColour(*status_, QColor::fromRgba(Qc::warning));
  } else {
    status_->setText(sentences_.nothingIsWaitingForYou());
    status_->setFont(fontOfSize(13));
    setTextColour(*status_, QColor::fromRgba(Qc::caption));
  }

  // An empty list has two explanations: the scan found nothing, or nothing of what it found waits
  // any more.
  const bool nothingFound = findings.isEmpty();
  empty_->setText(nothingFound ? sentences_.theScanFoundNothingHere() : sentences_.nothingIsWaitingWhatIsProtected());
  emptyBox_->setVisible(waiting == 0);
  list_->setVisible(waiting > 0);
  list_->setAnswersEnabled(!running);
  list_->setFocusedFinding(workbench_.focused());

  // Judged by the rows and not by the count, so during a run the buttons stay in place, disabled,
  // until a new snapshot shortens the list.
  const bool several = waiting >= 2;
  allRule_->setVisible(several);
  allOfThem_->setVisible(several);
  const std::optional<quint64> badge = count > 0 ? std::optional<quint64>(count) : std::nullopt;
  const bool free = !workbench_.busy() && !running;
  for (QButton* button : {protectAll_, skipAll_}) {
    button->setBadge(badge);
    button->setEnabled(free);
  }
}

// Moves from the word the review points at and stops at both ends: in five rows, Down from index 4
// stays at 4. When that word is not listed, or there is none, Down starts at 0 and Up at 4.
void ReviewPanel::step(int by) {
  const int rows = model_->rowCount();
  if (rows == 0) return;
  const std::optional<quint32> focused = workbench_.focused();
  const std::optional<int> at = focused ? model_->rowOf(*focused) : std::nullopt;
  const int index = at ? std::clamp(*at + by, 0, rows - 1) : (by > 0 ? 0 : rows - 1);
  workbench_.focusOn(model_->row(index).finding.id());
}

// The Workbench's focus may be on a finding that does not wait, so only a listed word is answered,
// and none while a run is on.
void ReviewPanel::answerTheFocused(FindingAnswer answer) {
  const std::optional<quint32> focused = workbench_.focused();
  if (!focused || workbench_.answeringEach() || !model_->rowOf(*focused)) return;
  workbench_.answer(*focused, answer).detach();
}

// A button in a row can hold the keys while the review points at another word, so the row with the
// keys comes first. Its own finding is asked, as the row knows no index.
std::optional<Span> ReviewPanel::theWordOfTheKeys() const {
  for (ReviewRow* row : list_->rows()) {
    if (holdsTheKeys(*row) && row->finding()) return row->finding()->span();
  }
  const std::optional<quint32> pointed = workbench_.focused();
  const std::optional<int> at = pointed ? model_->rowOf(*pointed) : std::nullopt;
  if (!at) return std::nullopt;
  return model_->row(*at).finding.span();
}

// Has to run before setWaiting changes the rows: afterwards the row with the keys, and with it the
// span to go to, may be gone.
void ReviewPanel::keysFromTheListToTheText() {
  if (!text_ || !list_->isVisible() || !holdsTheKeys(*list_)) return;
  giveTheKeys(text_(theWordOfTheKeys()));
}

QList<quint32> ReviewPanel::listedIds() const { return model_->ids(); }

Task<> ReviewPanel::protectAll() {
  const QList<quint32> ids = listedIds();
  if (ids.isEmpty() || workbench_.busy() || workbench_.answeringEach()) co_return;
  co_await answerAll(ids, FindingAnswer::protect);
}

// The ids are taken before the question, so exactly the words counted in the sheet are answered,
// whatever the list holds by then. A sheet that ends without an answer counts as no.
Task<> ReviewPanel::skipAll() {
  const QList<quint32> ids = listedIds();
  if (ids.isEmpty() || workbench_.busy() || workbench_.answeringEach()) co_return;
  const auto words = static_cast<quint64>(ids.size());
  Confirmation asked;
  asked.key = QStringLiteral("review-leave-all-sheet");
  asked.title = sentences_.leaveWordsInTheClearQuestion(words);
  asked.text = sentences_.leaveAllInTheClearExplained(words);
  asked.yesKey = QStringLiteral("review-leave-all-yes");
  asked.yesLabel = sentences_.yesLeaveAllInTheClear(words);
  asked.yesColour = QColor::fromRgba(Qc::warning);
  const std::optional<bool> sure = co_await confirm(this, sentences_, asked);
  if (!sure.value_or(false)) co_return;
  co_await answerAll(ids, FindingAnswer::notSensitive);
}

// The word is worked out before the first answer, because later its row may have left the list.
Task<> ReviewPanel::answerAll(QList<quint32> ids, FindingAnswer answer) {
  // The buttons are disabled while the answers run, and hidden once fewer
  // than two words wait: keys on them would go on along the window's chain.
  // They wait at the word in the text instead.
  const std::optional<Span> word = theWordOfTheKeys();
  if (text_ && holdsTheKeys(*allOfThem_)) giveTheKeys(text_(word));
  // Made after the keys were moved above and before the wait, so that move is not held against
  // untouched(). When it says no, the keys are left where they are.
  const TheKeys keys;
  co_await workbench_.answerEach(std::move(ids), answer);
  if (!keys.untouched()) co_return;
  // A word refused still waits: back to the list.
  if (list_->isVisible()) {
    giveTheKeys(list_);
    co_return;
  }
  // Asked without a word, text_ leaves the caret alone. The caret goes to the word only if the
  // text lacks the focus, so someone already in it is not moved.
  QWidget* text = text_ ? text_(std::nullopt) : nullptr;
  if (text && !text->hasFocus()) giveTheKeys(text_(word));
}

// The hairline stands on the leading edge: x is 0 from left to right and width() - 1 from right to
// left.
void ReviewPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(Qc::white));
  const int edgeX = layoutDirection() == Qt::RightToLeft ? width() - 1 : 0;
  painter.fillRect(QRect(edgeX, 0, 1, height()), QColor::fromRgba(Qc::hairline));
}

// The free pixel changes sides together with the hairline, which needs the repaint.
void ReviewPanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LayoutDirectionChange) {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    layout()->setContentsMargins(rtl ? 0 : 1, 0, rtl ? 1 : 0, 0);
    update();
  }
  QWidget::changeEvent(event);
}

}  // namespace quillet::app
