/*
 * Shows the running chat in a side panel and lets the user ask on, add an answer by hand, copy the
 * chat or end it. What is displayed comes from the Workbench and the Ground: their change signals
 * lead to one refresh, which also runs after each change to the panel's own few fields. The user's
 * actions are coroutines that wait for a result, record a refusal or a message as the notice, and
 * refresh again. The thread is rebuilt as a whole, but only if something it shows has changed. Two
 * fields steer its scrolling, one to follow the end and one to keep an unfolded answer in view,
 * and at most one of them is set at a time.
 */
#include "screens/chat/the_chat.h"

#include "core/messages.h"
#include "core/palette.h"
#include "core/session_state/chat_flows.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "core/the_clipboard.h"
#include "screens/chat/chat_turn.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/pasted_text.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/trouble.h"
#include "widgets/overlay/confirm.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::app {

namespace {

constexpr int pad = 16;

QFrame* aLine() {
  auto* line = new QFrame();
  line->setFrameShape(QFrame::NoFrame);
  line->setFixedHeight(1);
  // The line is the frame's own background, one pixel high; without this the Window colour set
  // below would not be filled in.
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(Qc::hairline));
  line->setPalette(palette);
  return line;
}

// A text field in a white rounded box, between `fewest` and `most` lines
// high as its text grows.
QPlainTextEdit* aField(const QString& key, const QString& hint, bool edged) {
  auto* field = new PastedText<QPlainTextEdit>();
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  field->setAccessibleName(hint);
  // Tab leaves the field instead of typing a tab, so the keyboard can reach the buttons.
  field->setTabChangesFocus(true);
  field->setFont(fontOfSize(14));
  field->setFrameShape(QFrame::NoFrame);
  // The rule names the field by its key, so the object name must be set and must be the same
  // `key`.
  field->setStyleSheet(QStringLiteral("QPlainTextEdit#%1 { background: white; border-radius: 8px; border: %2; padding: 4px; }")
                           .arg(key, edged ? QStringLiteral("1px solid #E4E0D6") : QStringLiteral("none")));
  return field;
}

// Sets the height from the laid-out line count, held between the two limits. With limits 3 and 5
// and a line spacing of 17, an empty field gets 3 * 17 + 18 = 69 pixels, and nine lines get 5 * 17
// + 18 = 103; beyond that the field scrolls.
void fitLines(QPlainTextEdit& field, int fewest, int most) {
  const int lineHeight = QFontMetrics(field.font()).lineSpacing();
  const int lines = std::clamp(field.document()->lineCount(), fewest, most);
  field.setFixedHeight(lines * lineHeight + 18);
}

// Belongs to the Workbench, not to the panel: a chat that ends closes its
// panel, which goes before the core's answer is read, and the start from
// zero must follow all the same.
Task<std::optional<QString>> endTheChatThen(Workbench& workbench, std::function<void()> ended) {
  const std::optional<QString> refused = co_await workbench.endTheChat();
  // `ended` came in by value, so this coroutine holds its own copy and does not read the panel's
  // field here. It runs only when nothing was refused.
  if (!refused && ended) ended();
  co_return refused;
}

}  // namespace

QString TheChat::bubble(int index) { return ChatTurn::bubbleKey(index); }
QString TheChat::showTheText(int index) { return ChatTurn::showKey(index); }

// Builds every widget once; later only their texts, states and the thread's body change. The
// refresh at the end reads nearly all of the pointers set here, so it must stay last.
TheChat::TheChat(AppLocalizations sentences, Workbench& workbench, Ground& ground, std::function<void()> ended,
                 QWidget* parent)
    : QWidget(parent),
      sentences_(std::move(sentences)),
      workbench_(workbench),
      ground_(ground),
      ended_(std::move(ended)) {
  const AppLocalizations& l = sentences_;
  setObjectName(QStringLiteral("the-chat"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(Qc::page));
  setPalette(palette);

  auto* column = new QVBoxLayout(this);
  // Room for the edge on the start side.
  column->setContentsMargins(1, 0, 0, 0);
  column->setSpacing(0);

  // The head.
  auto* head = new QWidget();
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(pad, 14, pad - 4, 12);
  auto* titles = new QVBoxLayout();
  titles->setSpacing(4);
  titles->addWidget(new Eyebrow(l.theChatTitle()));
  carried_ = wrappedLabel(QString(), fontOfSize(13), Qc::body, QStringLiteral("the-chat-carried"));
  titles->addWidget(carried_);
  headRow->addLayout(titles, 1);
  auto* putAway = new QButton(QStringLiteral("the-chat-put-away"), QString());
  putAway->setGlyph(Glyph::cross);
  putAway->setToolTip(l.putTheChatAwayItIsNotEnded());
  putAway->setAccessibleName(l.putTheChatAwayItIsNotEnded());
  // Only closes the panel; ending the chat is left to its own button.
  connect(putAway, &QAbstractButton::clicked, this, [this] { workbench_.closeThePanel(); });
  headRow->addWidget(putAway, 0, Qt::AlignTop);
  column->addWidget(head);
  column->addWidget(aLine());

  // The thread.
  thread_ = new QScrollArea();
  thread_->setObjectName(QStringLiteral("the-chat-thread"));
  thread_->setAccessibleName(l.theChatTitle());
  thread_->setWidgetResizable(true);
  thread_->setFrameShape(QFrame::NoFrame);
  thread_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  thread_->viewport()->setAutoFillBackground(false);
  column->addWidget(thread_, 1);
  QScrollBar* bar = thread_->verticalScrollBar();
  // A new body gets its height from the layout, often after the code that built it has run. The
  // right scroll position is known only when the range changes, so it is set again here for as
  // long as one of the two wishes stands.
  connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int max) {
    if (followTheEnd_) bar->setValue(max);
    if (unfoldedInView_) showTheUnfolded();
  });
  // The user's own scrolling ends the following.
  connect(bar, &QScrollBar::actionTriggered, this, [this] {
    followTheEnd_ = false;
    unfoldedInView_.reset();
  });

  // What stands above the compose area.
  auto* below = new QVBoxLayout();
  below->setContentsMargins(pad, 8, pad, 0);
  below->setSpacing(8);
  lockedVault_ = wrappedLabel(l.theKeyIsBehindTheLockedVault(), fontOfSize(13, QFont::Bold), Qc::warning,
                          QStringLiteral("the-chat-locked-vault"));
  below->addWidget(lockedVault_);
  noticeStrip_ = new Trouble(l, QString());
  noticeStrip_->setObjectName(QStringLiteral("the-chat-notice"));
  below->addWidget(noticeStrip_);
  column->addLayout(below);

  // The compose area.
  column->addSpacing(8);
  column->addWidget(aLine());
  auto* compose = new QVBoxLayout();
  compose->setContentsMargins(pad, 10, pad, 14);
  compose->setSpacing(8);
  auto* composeRow = new QHBoxLayout();
  composeRow->setSpacing(8);
  compose_ = aField(QStringLiteral("the-chat-compose"), l.askSomethingElseAboutThis(), false);
  compose_->installEventFilter(this);
  // The send button depends on whether there is text, so each edit refreshes. The refresh never
  // writes to this field, so it cannot set off another edit.
  connect(compose_, &QPlainTextEdit::textChanged, this, [this] {
    fitTheCompose();
    reread();
  });
  composeRow->addWidget(compose_, 1);
  send_ = new QButton(QStringLiteral("the-chat-send"), QString());
  send_->setFilled(true);
  send_->setMaximumWidth(190);
  connect(send_, &QAbstractButton::clicked, this, [this] { send().detach(); });
  composeRow->addWidget(send_, 0, Qt::AlignBottom);
  compose->addLayout(composeRow);

  pasted_ = aField(QStringLiteral("the-chat-pasted"), l.pasteTheAnswerYouWereGiven(), true);
  connect(pasted_, &QPlainTextEdit::textChanged, this, [this] { fitLines(*pasted_, 3, 5); });
  // Needed once by hand: an empty new field emits no textChanged that would set its height.
  fitLines(*pasted_, 3, 5);
  compose->addWidget(pasted_);

  auto* actions = new QWidget();
  auto* flow = new FlowLayout(actions, 8, 8);
  flow->setContentsMargins(0, 0, 0, 0);
  addIt_ = new QButton(QStringLiteral("the-chat-add-it"), l.addItToTheChat());
  addIt_->setFilled(true);
  connect(addIt_, &QAbstractButton::clicked, this, [this] { add().detach(); });
  copy_ = new QButton(QStringLiteral("the-chat-copy"), l.copyTheChat());
  connect(copy_, &QAbstractButton::clicked, this, [this] { copy().detach(); });
  // "Add an answer" while the box is closed, "Not now" while it is open:
  // never both, so one button under one key.
  add_ = new QButton(QStringLiteral("the-chat-add"), l.addAnAnswer());
  connect(add_, &QAbstractButton::clicked, this, [this] { openTheBox().detach(); });
  end_ = new QButton(QStringLiteral("the-chat-end"), l.endTheChat());
  connect(end_, &QAbstractButton::clicked, this, [this] { end().detach(); });
  for (QButton* button : {addIt_, copy_, add_, end_}) flow->addWidget(button);
  compose->addWidget(actions);
  column->addLayout(compose);

  fitTheCompose();
  connect(&workbench_, &Workbench::changed, this, &TheChat::reread);
  connect(&ground_, &Ground::changed, this, &TheChat::reread);
  reread();
}

// Looks up the provider by id. While the Ground has no home, or the home does not list that id,
// the id itself is the label, so a question can still be sent.
std::optional<QString> TheChat::answeringLabel() const {
  const std::optional<QString>& by = workbench_.answeredBy();
  if (!by) return std::nullopt;
  if (ground_.home()) {
    for (const ProviderFact& fact : ground_.home()->providers()) {
      if (fact.id() == *by) return fact.protocol();
    }
  }
  return by;
}

// Brings the whole panel in line with the Workbench, the Ground and the panel's own fields. It may
// be called at any time and as often as needed: code that changes a field sets it first and then
// calls this.
void TheChat::reread() {
  const AppLocalizations& l = sentences_;
  const QList<TurnRow>& turns = workbench_.turns();
  const qsizetype count = turns.size();
  carried_->setText(count == 1 ? l.oneExchangeCarriedIntoTheNext()
                               : l.exchangesCarriedIntoTheNext(static_cast<int>(count)));
  // The body is replaced before the end is sought, so the scrolling aims at the new one.
  rebuildTheThread();
  keepTheEndInView(count);

  // The warning needs both: the vault is locked, and the provider that would get the next question
  // is listed as not connected. A locked vault alone does not show it.
  bool locked = false;
  if (ground_.home() && ground_.home()->vaultState() == VaultState::locked && workbench_.answeredBy()) {
    for (const ProviderFact& fact : ground_.home()->providers()) {
      if (fact.id() == *workbench_.answeredBy()) locked = !fact.connected();
    }
  }
  lockedVault_->setVisible(locked);
  noticeStrip_->setText(notice_.value_or(QString()));
  noticeStrip_->setVisible(notice_.has_value());

  const std::optional<QString> label = answeringLabel();
  const bool asking = workbench_.asking();
  if (asking) {
    send_->setLabel(l.sending());
  } else {
    send_->setLabel(label ? QStringLiteral("➤ ") + *label : l.chooseWhoAnswers());
  }
  send_->setToolTip(label ? l.sendThisQuestionTo(messages::asTheyWroteIt(*label)) : l.chooseWhoAnswersInTheMiddleFirst());
  send_->setAccessibleDescription(send_->toolTip());
  // The same conditions as in send(), which checks them again because Ctrl+Enter does not pass
  // through this button.
  send_->setEnabled(label && !asking && !compose_->toPlainText().trimmed().isEmpty());

  // The open box trades places with copying and ending: either the field and its add button are
  // shown, or the other two.
  pasted_->setVisible(boxOpen_);
  addIt_->setVisible(boxOpen_);
  copy_->setVisible(!boxOpen_);
  end_->setVisible(!boxOpen_);
  add_->setLabel(boxOpen_ ? l.notNow() : l.addAnAnswer());
  addIt_->setEnabled(!busy_);
  add_->setEnabled(!busy_);
  // Without a single exchange there is nothing to copy or end.
  copy_->setEnabled(!busy_ && count > 0);
  end_->setEnabled(!busy_ && count > 0);
}

// Replaces the whole body of the thread. Since every keystroke in the compose field leads here,
// the comparison below matters: without it the buttons would be built anew, and the keyboard focus
// on them lost, at each refresh.
void TheChat::rebuildTheThread() {
  const AppLocalizations& l = sentences_;
  const QList<TurnRow>& turns = workbench_.turns();
  const bool pending = workbench_.asking() && !workbench_.question().trimmed().isEmpty();
  // Everything the thread shows besides the turns, in one string. With exchange 2 unfolded, a chat
  // that is not empty and "Why?" on its way it is "2|1|0|Why?"; -1 stands for none unfolded. The
  // question goes last, so a bar inside it cannot be mistaken for a separator. Anything new that
  // the thread displays must be added here, or it will not appear until something else changes.
  QString builtFrom = QString::number(shown_.value_or(-1)) + u'|' + QString::number(int(pending)) + u'|' +
                      QString::number(int(workbench_.chatIsEmpty())) + u'|' +
                      (pending ? workbench_.question() : QString());
  if (threadBody_ && builtFrom == threadBuiltFrom_ && turns == turnsBuilt_) return;
  threadBuiltFrom_ = builtFrom;
  turnsBuilt_ = turns;

  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(pad, 14, pad, 14);
  column->setSpacing(0);
  if (turns.isEmpty()) {
    column->addWidget(wrappedLabel(l.theFirstAnswerOpensTheChatHere(), fontOfSize(13), Qc::caption,
                               QStringLiteral("the-chat-opening")));
    column->addSpacing(14);
  }
  for (qsizetype i = 0; i < turns.size(); ++i) {
    const int index = static_cast<int>(i);
    // The pointer turns null when the panel is destroyed, so a callback that comes later does
    // nothing.
    QPointer<TheChat> self(this);
    // An empty `shown_` equals no index, so then every turn is built folded.
    column->addWidget(new ChatTurn(
        l, turns.at(i), index, shown_ == index, [self, index] { if (self) self->toggle(index); },
        [self](QString text) { if (self) self->copyRestored(std::move(text)).detach(); }));
    column->addSpacing(14);
  }
  if (pending) {
    // The question on its way; the core cannot call it back.
    auto* waiting = new QWidget();
    waiting->setObjectName(QStringLiteral("the-chat-pending"));
    auto* lines = new QVBoxLayout(waiting);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(plainLabel(QStringLiteral("you"), fontOfSize(12.5, QFont::Bold), QColor::fromRgba(Qc::caption)));
    lines->addWidget(wrappedLabel(workbench_.question(), fontOfSize(13), Qc::secondary, QStringLiteral("the-chat-pending-question")));
    lines->addWidget(wrappedLabel(l.sending(), fontOfSize(12), Qc::caption, QStringLiteral("the-chat-pending-sending")));
    column->addWidget(waiting);
    column->addSpacing(14);
  }
  if (turns.isEmpty() && workbench_.chatIsEmpty()) {
    column->addWidget(wrappedLabel(l.theChatKeepsNothing(), fontOfSize(13), Qc::warning,
                               QStringLiteral("the-chat-keeps-nothing")));
  }
  column->addStretch(1);

  // Read before the swap and put back after it, so that the thread stays where the user left it;
  // setValue() holds it within the new range.
  const int scrolled = thread_->verticalScrollBar()->value();
  // Must be set before setWidget(): that call can change the scroll range at once, and the handler
  // for it looks for the unfolded answer in `threadBody_`, which would otherwise still point to
  // the deleted body.
  threadBody_ = body;
  thread_->setWidget(body);  // deletes the one before
  thread_->verticalScrollBar()->setValue(scrolled);
}

// Acts only when the number of exchanges has changed, from 2 to 3 for instance; any other refresh
// leaves the user's place alone. It also drops the wish to keep an unfolded answer in view, since
// the two would pull the bar in different directions.
void TheChat::keepTheEndInView(qsizetype turns) {
  if (turns == turnsSeen_) return;
  turnsSeen_ = turns;
  followTheEnd_ = true;
  unfoldedInView_.reset();
  // Waits for the event loop, so that the new body can be laid out and the maximum is its own.
  QTimer::singleShot(0, this, [this] {
    QScrollBar* bar = thread_->verticalScrollBar();
    bar->setValue(bar->maximum());
  });
}

void TheChat::toggle(int index) {
  // At most one exchange is unfolded. With 1 unfolded, a click on 1 folds it, and a click on 2
  // unfolds 2 and folds 1.
  shown_ = shown_ == index ? std::nullopt : std::optional(index);
  // What was unfolded is read at once: the newest answer keeps the end of
  // the thread in view, an older one its own text.
  followTheEnd_ = false;
  unfoldedInView_ = shown_;
  reread();
  // The button was built anew: the keyboard stays on it.
  if (auto* again = findChild<QButton*>(showTheText(index))) again->setFocus();
  QTimer::singleShot(0, this, [this] {
    if (unfoldedInView_) showTheUnfolded();
  });
}

// Scrolls as little as takes the unfolded answer (for the newest one, the
// thread down to its end) into view; an answer taller than the view stands
// with its first line at the top.
void TheChat::showTheUnfolded() {
  const auto* unfolded = threadBody_ && unfoldedInView_ ? threadBody_->findChild<QWidget*>(bubble(*unfoldedInView_))
                                                         : nullptr;
  if (!unfolded) return;
  QScrollBar* bar = thread_->verticalScrollBar();
  const int top = unfolded->mapTo(threadBody_, QPoint()).y();
  const bool newest = *unfoldedInView_ == workbench_.turns().size() - 1;
  const int bottom = newest ? threadBody_->height() : top + unfolded->height();
  const int seen = thread_->viewport()->height();
  int value = bar->value();
  // The order of the two steps decides for tall answers. In a view of 400 scrolled to 0, an answer
  // from 300 to 550 moves the bar to 150. One from 300 to 900 first gives 500, and the second step
  // brings it back to 300, its first line.
  if (bottom > value + seen) value = bottom - seen;
  if (top < value) value = top;
  bar->setValue(value);
}

void TheChat::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  // The start side is the left, or the right in a right-to-left language; at a width of 380 that
  // is column 379.
  const int x = isRightToLeft() ? width() - 1 : 0;
  painter.fillRect(QRect(x, 0, 1, height()), QColor::fromRgba(Qc::hairline));
}

// Two lines at least, so that the hint is read whole beside the button.
void TheChat::fitTheCompose() { fitLines(*compose_, 2, 4); }

bool TheChat::eventFilter(QObject* watched, QEvent* event) {
  if (watched == compose_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Plain Enter passes through and makes a new line. With Ctrl the event is swallowed by
    // returning true, so the field does not see it as well.
    if (enter && key->modifiers().testFlag(Qt::ControlModifier)) {
      send().detach();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

Task<> TheChat::send() {
  const QString question = compose_->toPlainText().trimmed();
  const std::optional<QString> provider = workbench_.answeredBy();
  // Nothing is sent without a provider, without text or while another question is on its way.
  if (!provider || question.isEmpty() || workbench_.asking()) co_return;
  Task<std::optional<QString>> asking = session_state::theChatAsks(workbench_, *provider, question);
  const std::optional<QString> refused = co_await asking;
  notice_ = refused;
  // After a refusal the question stays in the field, so it can be sent again. On success the
  // notice is already empty, which takes an older message away.
  if (!refused) compose_->clear();
  reread();
}

// Serves as a switch: with the box open it only closes it and leaves the text in the field.
// Opening fills the field from the clipboard, replacing what it held. The box opens even when
// nothing could be read, with a notice saying so, and the user can paste or type there.
Task<> TheChat::openTheBox() {
  if (boxOpen_) {
    boxOpen_ = false;
    reread();
    co_return;
  }
  // The system gives no word of a failed read: a clipboard without data
  // reads as one without text.
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  const QString text = data ? data->text() : QString();
  boxOpen_ = true;
  if (!clipboard) {
    notice_ = sentences_.couldNotReadTheClipboard();
  } else if (!text.isEmpty()) {
    notice_.reset();
    pasted_->setPlainText(text);
    pasted_->moveCursor(QTextCursor::End);
  } else {
    notice_ = sentences_.thereIsNoTextOnTheClipboard();
  }
  reread();
  pasted_->setFocus();
}

Task<> TheChat::add() {
  // Set and shown before the wait, so that the buttons are disabled and no second action starts
  // from them meanwhile.
  busy_ = true;
  reread();
  Task<std::optional<QString>> adding = workbench_.pasteAnswer(pasted_->toPlainText());
  const std::optional<QString> refused = co_await adding;
  busy_ = false;
  notice_ = refused;
  // Only an accepted answer empties and closes the box; a refused one stays there to be corrected.
  if (!refused) {
    pasted_->clear();
    boxOpen_ = false;
  }
  reread();
}

Task<> TheChat::copy() {
  busy_ = true;
  reread();
  Task<std::optional<QString>> copying = session_state::copyTheChat(workbench_);
  const std::optional<QString> refused = co_await copying;
  busy_ = false;
  // Copying changes nothing the user could see in the panel, so here success is said too.
  notice_ = refused ? refused : std::optional(sentences_.theChatIsOnYourClipboard());
  reread();
}

Task<> TheChat::end() {
  busy_ = true;
  reread();
  const std::optional<QString> refused = co_await endTheChatThen(workbench_, ended_);
  busy_ = false;
  notice_ = refused;
  // A question not yet sent goes with the ended chat; after a refusal it stays.
  if (!refused) compose_->clear();
  reread();
}

// Takes the text by value, because the coroutine goes on after the click handler that passed it
// has returned.
Task<> TheChat::copyRestored(QString text) {
  // Emptied whatever the answer: nothing from before stays behind it.
  the_clipboard::emptyTheClipboardFirst();
  // Built before the wait: a temporary inside an awaited expression is not
  // safe with this compiler.
  const Confirmation asked{.key = QStringLiteral("the-chat-copy-restored-sure"),
                           .title = sentences_.copyRestoredTextQuestion(),
                           .text = sentences_.thisWillPlaceTheRealValues(),
                           .yesKey = QStringLiteral("the-chat-copy-restored-yes"),
                           .yesLabel = sentences_.copyRestored(),
                           .yesColour = std::nullopt};
  Pending<std::optional<bool>> answer = confirm(this, sentences_, asked);
  const std::optional<bool> sure = co_await std::move(answer);
  // A question closed without an answer counts as no. The text reaches the clipboard only after a
  // plain yes.
  if (!sure.value_or(false)) co_return;
  the_clipboard::putOnTheClipboard(text);
  notice_ = sentences_.restoredTextCopied();
  reread();
}

}  // namespace quillet::app
