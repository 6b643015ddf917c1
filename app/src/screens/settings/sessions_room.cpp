/*
 * Fills the settings column from Ground's current state and turns clicks on a session or a kept
 * entry into coroutines that wait on Ground or on an action of the shell. Widgets hold no lasting
 * state, because build() empties the column and makes them anew: the typed name, the chosen
 * language, the busy flag and the two sentences live in members. A handler changes those members
 * and then calls reread() to have the room redrawn. The dialogs share one path: ask() puts up a
 * card, the coroutine waits for its answer, and a dismissed or blank answer ends it before Ground
 * is asked for anything.
 */
#include "screens/settings/sessions_room.h"

#include "bridge/api.h"
#include "core/conversation_facts.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/session_state/kept_documents.h"
#include "core/session_state/what_may_leave.h"
#include "core/text_style.h"
#include "screens/settings/language_room.h"
#include "screens/settings/room_column.h"
#include "screens/settings/settings_blocks.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/trouble.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::app {

namespace {

constexpr int dialogWidth = 420;

// A row's panel: white, or warm for the conversation one is in.
class RowPanel : public QWidget {
 public:
  explicit RowPanel(bool open) : open_(open) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel in on every side puts the rectangle's edges on pixel centres, where an
    // antialiased line one pixel wide stays sharp and is not cut off by the widget's border.
    Qc::panel(QColor::fromRgba(open_ ? Qc::restoredFill : Qc::white), 10)
        .paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }

 private:
  bool open_;
};

// Only exactly one place takes the singular sentence; zero goes to the counted one, as two and
// more do.
QString placesOf(const AppLocalizations& sentences, quint32 places) {
  return places == 1 ? sentences.oneProtectedPlace() : sentences.protectedPlacesCount(places);
}

// The text of a kept entry: its label, the user's name for it when given,
// and its places. Only the name is ever cut.
LinkText::AroundAName keptText(const AppLocalizations& sentences, const KeptRow& kept) {
  // The spaces around the dot are ordinary ones, so an entry that wraps can break there, though
  // not inside the count.
  const QString dot = QStringLiteral(" \u00b7 ");
  // A count stays on one line with its words.
  const QString places = placesOf(sentences, kept.protectedPlaces()).replace(u' ', QChar::Nbsp);
  // The core's label ("doc13") reads as it was written, in a right-to-left
  // row too.
  const QString label = messages::asTheyWroteIt(kept.label());
  // Without a name all the text goes in the first part, which LinkText wraps and does not cut.
  // With the name "Lease" the parts are "doc13 · ", "Lease" and " · " with the count, and only the
  // middle one can be shortened.
  if (kept.name().isEmpty()) return {label + dot + places, QString(), QString()};
  return {label + dot, kept.name(), dot + places};
}

// The hint is set as the accessible name too, since a placeholder disappears once something is
// typed. The field has no parent until the caller adds it to a card.
QLineEdit* dialogField(const QString& key, const QString& hint) {
  auto* edit = new QLineEdit();
  edit->setObjectName(key);
  edit->setPlaceholderText(hint);
  edit->setAccessibleName(hint);
  edit->setFont(fontOfSize(14));
  return edit;
}

Overlay::Fit dialogFit() {
  Overlay::Fit fit;
  fit.maxWidth = dialogWidth;
  return fit;
}

}  // namespace

QString whenItBegan(std::uint64_t seconds) { return messages::asTheyWroteIt(theTimeItBegan(seconds)); }

// Ground is kept by reference and used again after each wait, so it must outlive the room. The
// column is looked up once here and refilled by each build().
SessionsRoom::SessionsRoom(AppLocalizations sentences, Ground& ground, SettingsActions actions,
                           std::optional<quint32> openDocument, QWidget* parent)
    : RoomView(parent),
      sentences_(std::move(sentences)),
      ground_(ground),
      actions_(std::move(actions)),
      openDocument_(openDocument) {
  setObjectName(QStringLiteral("settings-sessions-room"));
  column_ = roomColumn(*this);
}

// begin(), enter() and goTo() read this member when they run, not when their buttons were made, so
// a click uses the newest document.
void SessionsRoom::setOpenDocument(std::optional<quint32> openDocument) {
  openDocument_ = openDocument;
  reread();
}

void SessionsRoom::build() {
  clearRoomColumn(*column_);
  const std::optional<HomeSnapshot>& home = ground_.home();
  // This check comes before anything reads the snapshot or the sessions: past it, *home is valid.
  // With the vault shut, said_ and trouble_ are kept but not drawn.
  if (!home || !ground_.vaultUnlocked()) {
    column_->addWidget(roomTitle(sentences_.roomSessions(), sentences_.sessionsWhat()));
    auto* shut = new Trouble(sentences_, sentences_.theVaultIsShutNoSessions());
    shut->setObjectName(QStringLiteral("sessions-vault-shut"));
    column_->addWidget(shut);
    column_->addStretch(1);
    return;
  }
  column_->addWidget(roomTitle(sentences_.roomSessions(), sentences_.eachSessionHasItsOwnEncryption()));
  column_->addWidget(newSessionCard(*home));
  // This sentence and the trouble below it may stand together: enter, rename and delete replace
  // trouble_ and leave said_ as it was.
  if (said_) {
    QLabel* said = wrappedLabel(*said_, fontOfSize(13, QFont::Medium), Qc::restored);
    said->setObjectName(QStringLiteral("session-said"));
    column_->addWidget(said);
  }
  if (trouble_) {
    auto* strip = new Trouble(sentences_, *trouble_);
    strip->setObjectName(QStringLiteral("sessions-trouble"));
    column_->addWidget(strip);
  }
  QList<ConversationRow> rows = ground_.sessions();
  // Sorts the room's own copy, so Ground's list keeps its order: 7, 12, 3 is shown as 12, 7, 3.
  std::sort(rows.begin(), rows.end(), [](const ConversationRow& a, const ConversationRow& b) { return a.id() > b.id(); });
  if (rows.isEmpty()) column_->addWidget(fixedNote(sentences_.noSessionsYet(), sentences_.noSessionsYetWhat()));
  // When no conversation is open the optional is empty and equals no id, so no row is drawn as the
  // open one.
  for (const ConversationRow& row : rows) column_->addWidget(sessionRow(row, ground_.openConversation() == row.id()));
  column_->addStretch(1);
}

QWidget* SessionsRoom::newSessionCard(const HomeSnapshot& home) {
  auto* card = new Card(QStringLiteral("settings-new-session"), sentences_.newSession(), sentences_.newSessionWhat());
  auto* items = new QWidget();
  auto* flow = new FlowLayout(items, 8, 8);
  flow->setContentsMargins(0, 0, 0, 0);
  // Starts from name_ because every rebuild, such as the one after a language is picked, makes a
  // new field; the typed text would be lost otherwise.
  auto* name = new QLineEdit(name_);
  name->setObjectName(QStringLiteral("session-name"));
  name->setPlaceholderText(sentences_.whatIsThisOneAbout());
  name->setAccessibleName(sentences_.whatIsThisOneAbout());
  name->setFont(fontOfSize(13.5));
  name->setFixedWidth(210);
  // textEdited reports only what the user types. The handler stores the text without a reread,
  // which would replace the field in the middle of typing.
  connect(name, &QLineEdit::textEdited, this, [this](const QString& text) { name_ = text; });
  // Enter gets here even while the begin button is disabled, so begin() makes its own checks and
  // does not rely on the button.
  connect(name, &QLineEdit::returnPressed, this, [this] { begin().detach(); });
  flow->addWidget(name);
  for (const PackRow& pack : home.packs()) {
    if (!isAnInterfaceLanguage(pack.id())) continue;
    auto* pick = new RoomPick(QStringLiteral("session-pack-") + pack.id(), pack.name(), pack_ == pack.id());
    // The click comes long after the loop has ended, so the handler needs its own copy of the id.
    const QString code = pack.id();
    // Nothing unsets a choice: clicking the chosen language again keeps it, and it also stays for
    // the next session after one has begun. The reread marks the new pick and enables the begin
    // button.
    connect(pick, &QAbstractButton::clicked, this, [this, code] {
      pack_ = code;
      reread();
    });
    flow->addWidget(pick);
  }
  auto* go = new QButton(QStringLiteral("session-begin"), sentences_.begin());
  go->setFilled(true);
  // Depends on the language but not on the name: typing does not rebuild the card, so the button
  // could not follow it. A click with a blank name ends inside begin().
  go->setEnabled(!busy_ && pack_.has_value());
  connect(go, &QAbstractButton::clicked, this, [this] { begin().detach(); });
  flow->addWidget(go);
  card->content()->addWidget(items);
  return card;
}

// The number, the words and the buttons stand side by side, and the words take all the spare
// width. Object names such as "session-rename" repeat from row to row; the panel's name, which
// carries the id, tells the rows apart.
QWidget* SessionsRoom::sessionRow(const ConversationRow& row, bool open) {
  auto* panel = new RowPanel(open);
  panel->setObjectName(QStringLiteral("session-row-") + QString::number(row.id()));
  auto* line = new QHBoxLayout(panel);
  line->setContentsMargins(12, 10, 8, 10);
  line->setSpacing(10);
  QLabel* number = plainLabel(QString::number(row.id()), monoFontOfSize(11.5), QColor::fromRgba(Qc::caption));
  line->addWidget(number, 0, Qt::AlignTop);

  auto* words = new QVBoxLayout();
  words->setSpacing(3);
  auto* name = new LinkText(QStringLiteral("open-this-conversation"), row.name(), open ? Qc::restored : Qc::ink);
  // The row is captured by value, because the list it comes from is local to build() and gone by
  // the time of the click.
  connect(name, &QAbstractButton::clicked, this, [this, row] { goTo(row); });
  words->addWidget(name);
  QLabel* caption = wrappedLabel(open ? sentences_.theOneYouAreIn(whenItBegan(row.time()),
                                                                    exchangesInWords(sentences_, row.exchanges()))
                                      : conversationFacts(sentences_, row.time(), row.exchanges()),
                                 fontOfSize(11.5), Qc::caption);
  caption->setObjectName(QStringLiteral("session-caption"));
  words->addWidget(caption);
  // A conversation whose file could not be read says so in its own row, the
  // others below and above it whole.
  if (const auto unread = ground_.unreadBySession().constFind(row.id()); unread != ground_.unreadBySession().cend()) {
    words->addWidget(wrappedLabel(*unread, fontOfSize(12), Qc::warning, QStringLiteral("session-unread")));
  }
  // A conversation with nothing kept is absent from the map or has an empty list; value() gives an
  // empty list for both, so no entry is added.
  for (const KeptRow& kept : ground_.keptBySession().value(row.id())) words->addWidget(keptEntry(row.id(), kept));
  line->addLayout(words, 1);

  if (!open) {
    auto* enterIt = new QButton(QStringLiteral("session-enter"), sentences_.enter());
    enterIt->setToolTip(sentences_.workInThisSession());
    const quint32 id = row.id();
    connect(enterIt, &QAbstractButton::clicked, this, [this, id] { enter(id).detach(); });
    line->addWidget(enterIt, 0, Qt::AlignTop);
  }
  auto* rename = new IconButton(QStringLiteral("session-rename"), Glyph::pencil, sentences_.renameThisSession());
  connect(rename, &QAbstractButton::clicked, this, [this, row] { renameSession(row).detach(); });
  line->addWidget(rename, 0, Qt::AlignTop);
  auto* forget = new IconButton(QStringLiteral("session-delete"), Glyph::bin, sentences_.deleteThisSession());
  connect(forget, &QAbstractButton::clicked, this, [this, row] { forgetSession(row).detach(); });
  line->addWidget(forget, 0, Qt::AlignTop);
  return panel;
}

QWidget* SessionsRoom::keptEntry(quint32 conversation, const KeptRow& kept) {
  auto* entry = new QWidget();
  auto* column = new QVBoxLayout(entry);
  column->setContentsMargins(0, 2, 0, 0);
  column->setSpacing(1);
  auto* row = new QHBoxLayout();
  row->setSpacing(4);
  // The key joins the conversation and the label, as in "kept-4-doc13", so that equal labels in
  // two conversations still give different names.
  auto* link = new LinkText(QStringLiteral("kept-%1-%2").arg(conversation).arg(kept.label()),
                            keptText(sentences_, kept), Qc::link);
  // Number and chat flag travel together as the entry's identity, here and in renameKept(); the
  // label serves only for display and object names.
  const quint32 number = kept.number();
  const bool chat = kept.chat();
  connect(link, &QAbstractButton::clicked, this,
          [this, conversation, number, chat] { openKept(conversation, number, chat).detach(); });
  row->addWidget(link, 1);
  auto* rename = new IconButton(QStringLiteral("kept-rename-%1-%2").arg(conversation).arg(kept.label()),
                                Glyph::pencil, sentences_.renameThisDocument());
  connect(rename, &QAbstractButton::clicked, this, [this, conversation, kept] { renameKept(conversation, kept).detach(); });
  row->addWidget(rename);
  column->addLayout(row);
  const std::optional<QString> doors =
      session_state::theDoorsOfAKeptDocument(kept, ground_.turnsBySession().value(conversation));
  if (doors) {
    QLabel* said = wrappedLabel(*doors, fontOfSize(11.5), Qc::caption);
    said->setContentsMargins(18, 0, 0, 0);
    column->addWidget(said);
  }
  return entry;
}

// Copies the whole optional, so the same call shows a refusal and, when Ground has no trouble,
// takes down an older one.
void SessionsRoom::keepWhatGroundSaid() { trouble_ = ground_.trouble(); }

// The steps depend on their order: the session must exist before its language can be set, and the
// open document is switched to that language last. A refused start skips both later steps.
Task<> SessionsRoom::begin() {
  const QString name = name_.trimmed();
  // A name of spaces alone is trimmed to nothing and ends here without a message.
  if (name.isEmpty() || !pack_ || busy_) co_return;
  // Name and language are copied before the first wait, because the field and the picks stay
  // usable while it lasts and may change the members.
  const QString pack = *pack_;
  // Set before the first wait, so that a second Enter or click ends at the check above; the reread
  // then draws the begin button disabled.
  busy_ = true;
  reread();
  const std::optional<quint32> moved = co_await ground_.beginSession(name, openDocument_);
  if (moved) {
    if (const std::optional<quint32> open = ground_.openConversation()) {
      // Goes to the conversation Ground reports as open after the start. The result is dropped: a
      // language that could not be set does not undo the session.
      const bool set = co_await ground_.setSessionPack(*open, pack);
      static_cast<void>(set);
    }
    if (openDocument_) {
      const CallResult<RescanOutcome> switched = co_await api::switchPack(*openDocument_, pack);
      if (!switched) ground_.sayTrouble("reading the document with the new session's language", switched.error());
    }
  }
  busy_ = false;
  // The typed name is cleared only on success, so after a refusal it is still in the field for
  // another try.
  if (moved) {
    name_.clear();
    said_ = session_state::sessionBegunSaid(*moved, openDocument_.has_value());
    trouble_.reset();
  } else {
    said_.reset();
    keepWhatGroundSaid();
  }
  reread();
  // Nothing was carried into a conversation that failed to begin, so the
  // open document and the review done on it stay.
  if (moved && actions_.fromZero) actions_.fromZero();
}

Task<> SessionsRoom::enter(quint32 conversation) {
  // A conversation refused (its file damaged or newer) says why here, where
  // it was asked for: the one open before stays open.
  const std::optional<quint32> moved = co_await ground_.enterSession(conversation, openDocument_);
  // A successful move with no trouble on show has nothing to replace. If an old sentence is still
  // there, the code goes on so that Ground's current state takes its place.
  if (moved && !trouble_) co_return;
  keepWhatGroundSaid();
  reread();
}

Task<> SessionsRoom::openKept(quint32 conversation, quint32 entry, bool isChat) {
  // The shell may leave this action unset; calling an empty one would throw.
  if (!actions_.openKept) co_return;
  // Why it did not open is said here, where it was asked for, as a refused
  // enter is: the shell's strip lies under the panel.
  const std::optional<QString> refused = co_await actions_.openKept(conversation, entry, isChat);
  // The answer is a reason for refusal, so an empty one means the entry was opened.
  if (!refused) co_return;
  said_.reset();
  trouble_ = refused;
  reread();
}

// The shell's action decides if there is one, even for the open conversation. Otherwise the room
// enters by itself, and a click on the conversation already open does nothing.
void SessionsRoom::goTo(const ConversationRow& row) {
  if (actions_.goToTheSession) {
    actions_.goToTheSession(this, row, openDocument_);
  } else if (ground_.openConversation() != row.id()) {
    enter(row.id()).detach();
  }
}

// The row is taken by value so that it lives in the coroutine: while the dialog waits, a rebuild
// may delete the button whose handler held the original.
Task<> SessionsRoom::renameSession(ConversationRow row) {
  // A guarded pointer becomes null when the field is deleted, so setting the focus below is
  // skipped if the card is already gone.
  QPointer<QLineEdit> field;
  Pending<std::optional<QString>> asked = ask<QString>(
      this,
      [&](Answering<QString> answering) {
        auto* card = new DialogCard(sentences_, QStringLiteral("rename-session"), sentences_.renameSessionNumber(row.id()));
        field = dialogField(QStringLiteral("rename-this-session"), sentences_.whatIsThisOneAbout());
        card->body()->addWidget(field);
        card->body()->addWidget(wrappedLabel(sentences_.theNumberStaysWhatItIs(row.id()), fontOfSize(12.5), Qc::body));
        auto* keep = card->addAction(new QButton(QStringLiteral("keep-the-name"), sentences_.keepTheName()));
        auto* rename = card->addAction(new QButton(QStringLiteral("rename-it"), sentences_.renameIt()));
        rename->setFilled(true);
        connect(keep, &QAbstractButton::clicked, card, [answering] { answering.dismiss(); });
        // The handler gets the pointer by value, not a reference to the coroutine's local. The
        // card is the context of the connection and also holds the field, so the two end together.
        QLineEdit* typed = field;
        connect(rename, &QAbstractButton::clicked, card, [answering, typed] { answering.give(typed->text()); });
        return card;
      },
      dialogFit());
  if (field) field->setFocus();
  const std::optional<QString> answer = co_await asked;
  // A dismissed dialog, an empty field and spaces alone all become an empty name here. Trimming
  // first also makes " Lease " equal to "Lease", which counts as no change.
  const QString name = answer.value_or(QString()).trimmed();
  if (name.isEmpty() || name == row.name()) co_return;
  co_await ground_.renameSession(row.id(), name);
  keepWhatGroundSaid();
  reread();
}

Task<> SessionsRoom::forgetSession(ConversationRow row) {
  Pending<std::optional<bool>> asked = ask<bool>(
      this,
      [&](Answering<bool> answering) {
        auto* card = new DialogCard(sentences_, QStringLiteral("delete-session"),
                                    sentences_.deleteNamed(messages::theirOwnWord(row.name())));
        card->body()->addWidget(wrappedLabel(sentences_.thisDestroysTheKey(), fontOfSize(14), Qc::ink));
        card->body()->addWidget(wrappedLabel(sentences_.everyDocumentCanNeverBeUnprotected(), fontOfSize(14), Qc::ink));
        card->body()->addWidget(wrappedLabel(sentences_.anythingYouSentStaysAsItWas(), fontOfSize(13), Qc::caption));
        auto* keep = card->addAction(new QButton(QStringLiteral("keep-it"), sentences_.keepIt()));
        auto* yes = card->addAction(new QButton(QStringLiteral("delete-the-session"), sentences_.deleteTheSession()));
        yes->setFilled(true);
        connect(keep, &QAbstractButton::clicked, card, [answering] { answering.give(false); });
        connect(yes, &QAbstractButton::clicked, card, [answering] { answering.give(true); });
        return card;
      },
      dialogFit());
  const std::optional<bool> sure = co_await asked;
  // Only an explicit yes goes on: dismissing the dialog leaves the optional empty, which counts as
  // false just like the keep button.
  if (!sure.value_or(false)) co_return;
  // Must be read before the call below, since afterwards the deleted conversation may no longer be
  // reported as open.
  const bool wasOpen = ground_.openConversation() == row.id();
  const std::optional<QString> forgotten = co_await ground_.forgetSession(row.id());
  static_cast<void>(forgotten);
  keepWhatGroundSaid();
  reread();
  if (wasOpen && actions_.fromZero) actions_.fromZero();
}

Task<> SessionsRoom::renameKept(quint32 conversation, KeptRow kept) {
  QPointer<QLineEdit> field;
  Pending<std::optional<QString>> asked = ask<QString>(
      this,
      [&](Answering<QString> answering) {
        // Despite its name this holds the entry's label, so the dialog speaks of "doc13" even when
        // the user has named it before.
        const QString name = messages::theirOwnWord(kept.label());
        auto* card = new DialogCard(sentences_, QStringLiteral("rename-kept"), sentences_.renameHandle(name));
        card->body()->addWidget(wrappedLabel(sentences_.theNameIsWhatYouRead(name), fontOfSize(13), Qc::body));
        field = dialogField(QStringLiteral("rename-this-document"), sentences_.aNameForThisDocument());
        card->body()->addWidget(field);
        auto* keep = card->addAction(new QButton(QStringLiteral("keep-the-name"), sentences_.keepTheName()));
        auto* rename = card->addAction(new QButton(QStringLiteral("rename-it"), sentences_.renameIt2()));
        rename->setFilled(true);
        card->setEnterPresses(rename);
        connect(keep, &QAbstractButton::clicked, card, [answering] { answering.dismiss(); });
        QLineEdit* typed = field;
        connect(rename, &QAbstractButton::clicked, card, [answering, typed] { answering.give(typed->text()); });
        return card;
      },
      dialogFit());
  if (field) field->setFocus();
  const std::optional<QString> answer = co_await asked;
  // Trimmed only for this test; the answer is passed on as typed. Unlike in renameSession(), an
  // unchanged name is not caught here.
  if (!answer || answer->trimmed().isEmpty()) co_return;
  // The core trims and normalises the name itself.
  trouble_ = co_await ground_.renameKept(conversation, kept.number(), kept.chat(), *answer);
  reread();
}

}  // namespace quillet::app
