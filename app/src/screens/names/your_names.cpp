/*
 * Shows the user's own names and lists, and carries out what the user asks for them. State comes
 * from the workbench: userNamesChanged runs readTheNames(), which fills the model behind the rows,
 * and changed runs reread(), which refreshes labels, form and controls. Actions go back as
 * detached workbench tasks, so their effect shows when those signals come. Importing, exporting,
 * moving and removing are coroutines that ask the user first and stop when an answer is missing.
 * Without an unlocked vault, the buttons for adding and importing call openTheVault_ instead.
 */
#include "screens/names/your_names.h"

#include "core/lists/your_names_model.h"
#include "core/messages.h"
#include "core/name_list_file.h"
#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "screens/names/name_questions.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/model_rows.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/side_panel.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

constexpr QRgb pickBlue = 0xFF1F5C97;
constexpr QRgb pickGrey = 0xFF5E6469;
constexpr QRgb offBrown = 0xFF7A5A2C;

QString kindWord(const AppLocalizations& l, UserNameKind kind) {
  switch (kind) {
    case UserNameKind::given: return l.kindGivenName();
    case UserNameKind::family: return l.kindFamilyName();
    case UserNameKind::person: return l.kindPersonName();
    case UserNameKind::company: return l.kindCompanyName();
  }
  return {};
}

QLabel* small(const QString& text, QRgb colour = Qc::caption) {
  QLabel* label = plainLabel(text, fontOfSize(12), QColor::fromRgba(colour));
  label->setWordWrap(true);
  return label;
}

// A click on a checkable button flips its checked state before clicked is sent. Setting the state
// again from the stored choice puts that right: clicking the pick that is already chosen leaves it
// chosen.
void showPicked(QButton& pick, bool selected) {
  pick.setCheckable(true);
  pick.setChecked(selected);
  pick.setColour(QColor::fromRgba(selected ? pickBlue : pickGrey));
}

// The whole file as strict UTF-8; none when a byte sequence is not.
std::optional<QString> readAsUtf8(const QByteArray& bytes) {
  // Stateless makes a sequence cut off at the end of the file count as an error; otherwise the
  // decoder would hold it back and wait for more bytes.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The type must be QString here. decode() returns a lazy object that does its work on
  // conversion, so with auto the error check below would run before anything was decoded.
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

}  // namespace

// The workbench and ground are kept by reference and must outlive the box. openTheVault_ is called
// without a test, so it must hold a function. Widgets, model and rows are made before the first
// reading, because reread() and readTheNames() use them.
YourNames::YourNames(AppLocalizations sentences, Workbench& workbench, const Ground& ground, FileSelector files,
                     std::function<void()> openTheVault, QWidget* parent)
    : QWidget(parent),
      sentences_(std::move(sentences)),
      workbench_(workbench),
      ground_(ground),
      files_(std::move(files)),
      openTheVault_(std::move(openTheVault)) {
  setObjectName(QStringLiteral("your-names"));
  const AppLocalizations& l = sentences_;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 12, 0, 12);
  column->setSpacing(8);

  auto* title = new QHBoxLayout();
  title->addWidget(plainLabel(l.yourNames(), fontOfSize(15, 600), QColor::fromRgba(Qc::ink)));
  title->addStretch(1);
  count_ = plainLabel(QString(), fontOfSize(12), QColor::fromRgba(Qc::caption));
  count_->setObjectName(QStringLiteral("your-names-count"));
  title->addWidget(count_);
  column->addLayout(title);
  column->addWidget(small(l.namesThisDeviceKnows(), Qc::body));

  auto* acts = new QHBoxLayout();
  acts->setSpacing(8);
  addAName_ = new QButton(QStringLiteral("names-add-a-name"), l.addAName());
  connect(addAName_, &QAbstractButton::clicked, this, [this] {
    if (!vaultOpen()) return openTheVault_();
    // A second click closes the form again. reread() shows the form before the field asks for the
    // focus.
    adding_ = !adding_;
    reread();
    if (adding_) field_->setFocus(Qt::OtherFocusReason);
  });
  importAList_ = new QButton(QStringLiteral("names-import-a-list"), l.importAList());
  connect(importAList_, &QAbstractButton::clicked, this, [this] {
    if (!vaultOpen()) return openTheVault_();
    importAList().detach();
  });
  acts->addWidget(addAName_);
  acts->addWidget(importAList_);
  acts->addStretch(1);
  column->addLayout(acts);
  help_ = small(QString());
  column->addWidget(help_);

  form_ = new QWidget();
  form_->setObjectName(QStringLiteral("names-add-form"));
  auto* form = new QVBoxLayout(form_);
  form->setContentsMargins(0, 4, 0, 4);
  form->setSpacing(8);
  field_ = new QLineEdit();
  field_->setObjectName(QStringLiteral("names-add-field"));
  field_->setPlaceholderText(l.exampleSurname());
  field_->setAccessibleName(l.addAName());
  connect(field_, &QLineEdit::returnPressed, this, [this] { add(); });
  form->addWidget(field_);
  auto* kinds = new QWidget();
  auto* kindFlow = new FlowLayout(kinds, 6, 6);
  // The order of this list has to match the numeric values of the enum, counted from 0: reread()
  // compares a pick's place in kindPicks_ with int(kind_). Family stands second here, so its pick
  // lights up when int(kind_) is 1.
  for (const UserNameKind kind : {UserNameKind::given, UserNameKind::family, UserNameKind::person, UserNameKind::company}) {
    auto* pick = new QButton(QStringLiteral("names-kind-%1").arg(int(kind)), kindWord(l, kind));
    connect(pick, &QAbstractButton::clicked, this, [this, kind] {
      kind_ = kind;
      reread();
    });
    kindPicks_ << pick;
    kindFlow->addWidget(pick);
  }
  form->addWidget(kinds);
  auto* reach = new QHBoxLayout();
  suggest_ = new QButton(QStringLiteral("names-pick-suggest"), l.pickSuggest());
  alwaysPick_ = new QButton(QStringLiteral("names-pick-always"), l.pickAlways());
  connect(suggest_, &QAbstractButton::clicked, this, [this] {
    always_ = false;
    reread();
  });
  connect(alwaysPick_, &QAbstractButton::clicked, this, [this] {
    always_ = true;
    reread();
  });
  reach->addWidget(suggest_);
  reach->addWidget(alwaysPick_);
  reach->addStretch(1);
  form->addLayout(reach);
  reachNote_ = small(QString());
  form->addWidget(reachNote_);
  addButton_ = new QButton(QStringLiteral("names-add"), l.addAct());
  addButton_->setFilled(true);
  connect(addButton_, &QAbstractButton::clicked, this, [this] { add(); });
  auto* addRow = new QHBoxLayout();
  addRow->addWidget(addButton_);
  addRow->addStretch(1);
  form->addLayout(addRow);
  column->addWidget(form_);

  said_ = small(QString(), pickBlue);
  said_->setObjectName(QStringLiteral("names-said"));
  column->addWidget(said_);

  nothingYet_ = small(QString());
  nothingYet_->setObjectName(QStringLiteral("names-nothing-yet"));
  column->addWidget(nothingYet_);
  auto* lists = new QVBoxLayout();
  lists->setSpacing(6);
  column->addLayout(lists);
  model_ = new YourNamesModel(this);
  lists_ = new ModelRows(*model_, *lists, [this](int row) { return entryRow(model_->row(row)); }, this);

  connect(&workbench_, &Workbench::userNamesChanged, this, &YourNames::readTheNames);
  connect(&workbench_, &Workbench::changed, this, [this] { reread(); });
  // Taken before the first rows are built. They set their own controls from the same busy state,
  // so reread() finds no change and does not walk them.
  busy_ = workbench_.busy();
  readTheNames();
  reread();
}

bool YourNames::vaultOpen() const {
  const auto& snapshot = workbench_.snapshot();
  return snapshot && snapshot->vaultState() == VaultState::unlocked;
}

// None in three cases: no profile is set, ground has no home, or the home lists no profile with
// that id.
std::optional<QString> YourNames::clientName() const {
  const std::optional<QString>& profile = workbench_.profile();
  if (!profile || !ground_.home()) return std::nullopt;
  for (const ProfileRow& row : ground_.home()->profiles()) {
    if (row.id() == *profile) return row.name();
  }
  return std::nullopt;
}

// The button and the Enter key both end here. The button is disabled while the workbench is busy
// but the key is not, so the busy test is needed. A text of spaces alone sends nothing and leaves
// the field as it is. The form stays open with its kind and reach, ready for the next name.
void YourNames::add() {
  const QString name = field_->text().trimmed();
  if (name.isEmpty() || workbench_.busy()) return;
  field_->clear();
  workbench_.addUserName(name, always_, kind_).detach();
}

// What the box shows ------------------------------------------------------------

void YourNames::reread() {
  // Brings labels, form and controls in line with the workbench and with kind_, always_ and
  // adding_. The handlers that change one of those three must call it, as nothing else redraws the
  // picks.
  const AppLocalizations& l = sentences_;
  const bool open = vaultOpen();
  const bool busy = workbench_.busy();
  const qsizetype names = workbench_.userNames().size();
  count_->setText(names > 0 ? QString::number(names) : QString());

  // Called only when the vault is not open. A locked vault asks to be unlocked; no snapshot, or
  // another state, says that a vault is needed.
  const auto needs = [&] {
    const auto& snapshot = workbench_.snapshot();
    return snapshot && snapshot->vaultState() == VaultState::locked ? l.unlockTheVaultAct() : l.needsAVault();
  };
  addAName_->setLabel(open ? l.addAName() : l.actNeedsTheVault(l.addAName(), needs()));
  addAName_->setFilled(open);
  importAList_->setLabel(open ? l.importAList() : l.actNeedsTheVault(l.importAList(), needs()));
  // These follow busy alone, not the vault: with the vault closed the buttons must stay clickable,
  // as they then lead to it.
  addAName_->setEnabled(!busy);
  importAList_->setEnabled(!busy);
  help_->setText(open ? l.aListIsACsv() : l.yourNamesLiveInTheVault());

  // adding_ is not reset when the vault locks, so a form that was open comes back once the vault
  // is unlocked.
  form_->setVisible(adding_ && open);
  for (qsizetype i = 0; i < kindPicks_.size(); ++i) showPicked(*kindPicks_[i], int(kind_) == int(i));
  showPicked(*suggest_, !always_);
  showPicked(*alwaysPick_, always_);
  reachNote_->setText(always_ ? l.alwaysProtectedTheMoment() : l.suggestMarksAndWaits());
  addButton_->setEnabled(!busy);

  said_->setText(workbench_.namesSaid().value_or(QString()));
  said_->setVisible(workbench_.namesSaid().has_value());
  // How far a name reaches is said while the document is read for a client.
  if (model_->rowCount() > 0 && workbench_.profile().has_value() != reachShown_) readTheNames();
  nothingYet_->setText(open ? l.nothingYet() : QString());
  nothingYet_->setVisible(model_->rowCount() == 0);
  if (busy == busy_) return;
  busy_ = busy;
  // QAbstractButton covers both the switch and the buttons of a row. Rows made later read the busy
  // state as they are built.
  for (QWidget* row : lists_->widgets()) {
    for (QAbstractButton* control : row->findChildren<QAbstractButton*>()) control->setEnabled(!busy);
  }
}

// reachShown_ stores what the rows were last read for; reread() compares it with the profile to
// see when they are out of date. If it were not set here, reread() would go on reading the names
// again after a client is chosen.
void YourNames::readTheNames() {
  reachShown_ = workbench_.profile().has_value();
  model_->setNames(workbench_.userNames(), workbench_.userLists(), reachShown_);
  nothingYet_->setVisible(model_->rowCount() == 0);
}

// Each kind of entry uses its own fields: list must be set for a list head and name for a name, as
// both are dereferenced without a test.
QWidget* YourNames::entryRow(const NamesEntry& entry) {
  switch (entry.is) {
    case NamesEntry::Is::listHead: return listHead(*entry.list);
    case NamesEntry::Is::name: return nameRow(*entry.name, entry.dimmed, entry.reachShown);
    case NamesEntry::Is::wholeNames: return wholeNames();
  }
  return nullptr;
}

QWidget* YourNames::wholeNames() {
  const AppLocalizations& l = sentences_;
  auto* whole = new QWidget();
  auto* lines = new QVBoxLayout(whole);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(6);
  auto* caption = new Eyebrow(l.wholeNamesKeptInTheVault());
  caption->setObjectName(QStringLiteral("names-whole-names"));
  lines->addWidget(caption);
  lines->addWidget(small(l.aWholePersonIsAValue()));
  return whole;
}

QWidget* YourNames::listHead(const UserListRow& list) {
  const AppLocalizations& l = sentences_;
  auto* head = new QWidget();
  head->setObjectName(QStringLiteral("names-list-head"));
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(0, 8, 0, 0);
  row->setSpacing(8);
  QLabel* language = plainLabel(ground_.languageName(list.language()), fontOfSize(13.5, 700),
                                QColor::fromRgba(list.enabled() ? Qc::ink : Qc::caption));
  language->setObjectName(QStringLiteral("names-list-language"));
  row->addWidget(language);
  // A list with 12 names and no values shows just 12; once it holds values, the sentence gives
  // both numbers.
  const QString count = list.values() == 0 ? QString::number(list.names())
                                           : l.namesAndValuesInAList(QString::number(list.names()), list.values());
  row->addWidget(plainLabel(count, fontOfSize(12), QColor::fromRgba(Qc::caption)));
  if (!list.enabled()) row->addWidget(plainLabel(l.listIsOff(), fontOfSize(12), QColor::fromRgba(offBrown)));
  row->addStretch(1);

  auto* on = new QCheckBox();
  on->setObjectName(QStringLiteral("names-list-switch"));
  // The state is set before toggled is connected, so that building the row of a list that is on
  // does not send setListEnabled().
  on->setChecked(list.enabled());
  const QString onTip = list.enabled() ? l.stopUsingTheseNames() : l.useTheseNamesAgain();
  on->setToolTip(onTip);
  on->setAccessibleName(onTip);
  on->setEnabled(!workbench_.busy());
  connect(on, &QCheckBox::toggled, this, [this, language = list.language()](bool checked) {
    workbench_.setListEnabled(language, checked).detach();
  });
  row->addWidget(on);

  auto* menu = new QButton(QStringLiteral("names-list-menu"), QStringLiteral("\u22EF"));
  menu->setToolTip(l.whatToDoWithList(messages::theirOwnWord(list.language())));
  menu->setEnabled(!workbench_.busy());
  connect(menu, &QAbstractButton::clicked, this, [this, menu, list] {
    // The menu lives on the heap because popup() returns at once; it deletes itself when closed.
    // The actions hold their own copies of what they need from the list, which is only a reference
    // in this method.
    auto* entries = new QMenu(menu);
    entries->setAttribute(Qt::WA_DeleteOnClose);
    const auto entry = [entries](const QString& text) { return ledByItsDirection(text, entries->layoutDirection()); };
    entries->addAction(entry(sentences_.moveToDots()), this, [this, list] { moveTheList(list).detach(); });
    entries->addAction(entry(sentences_.exportCsv()), this, [this, list] { exportTheList(list.language()).detach(); });
    entries->addAction(entry(sentences_.removeList()), this, [this, list] { removeTheList(list.language()).detach(); });
    entries->popup(menu->mapToGlobal(QPoint(0, menu->height())));
  });
  row->addWidget(menu);
  return head;
}

QWidget* YourNames::nameRow(const UserNameRow& name, bool dimmed, bool reachShown) {
  const AppLocalizations& l = sentences_;
  auto* shown = new QWidget();
  shown->setObjectName(QStringLiteral("names-name-row"));
  auto* row = new QHBoxLayout(shown);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  QLabel* label = plainLabel(name.name(), fontOfSize(13, 600), QColor::fromRgba(Qc::ink));
  label->setObjectName(QStringLiteral("names-name"));
  row->addWidget(label);
  QString about = kindWord(l, name.kind());
  if (name.always()) about += QStringLiteral(" \u00B7 always");
  // A name with a profile reaches this client, one without reaches everywhere.
  if (reachShown) about += QStringLiteral(" \u00B7 ") + (name.profile() ? l.reachThisClient() : l.reachEverywhere());
  row->addWidget(plainLabel(about, fontOfSize(12), QColor::fromRgba(Qc::caption)));
  row->addStretch(1);
  auto* forget = new QButton(QStringLiteral("names-forget"), QString());
  forget->setGlyph(Glyph::cross);
  forget->setToolTip(l.forgetNamedShort(messages::theirOwnWord(name.name())));
  forget->setEnabled(!workbench_.busy());
  // The whole record is copied and sent, kind and reach included, not just the text of the name.
  connect(forget, &QAbstractButton::clicked, this, [this, name] { workbench_.forgetUserName(name).detach(); });
  row->addWidget(forget);
  if (dimmed) {
    auto* half = new QGraphicsOpacityEffect(shown);
    half->setOpacity(0.5);
    shown->setGraphicsEffect(half);
  }
  return shown;
}

// Actions that ask first ---------------------------------------------------------

Task<> YourNames::importAList() {
  // Goes from file to text to language to reach, and each step can end the import before anything
  // is sent. The text is decoded before the two questions, so that the user is not asked about a
  // file that cannot be read.
  const AppLocalizations& l = sentences_;
  const QStringList extensions{QStringLiteral("csv"), QStringLiteral("txt")};
  const FileChoice chosen = co_await files_.openOne(this, l.nameListsFileType(), extensions);
  if (!chosen || !*chosen) co_return;
  const QString path = **chosen;
  QFile file(path);
  // The dialog has just shown the file; one that cannot be opened now is
  // gone again, and nothing is imported.
  if (!file.open(QIODevice::ReadOnly)) co_return;
  const std::optional<QString> text = readAsUtf8(file.readAll());
  if (!text) {
    workbench_.sayAboutNames(l.listIsNotUtf8(messages::theirOwnWord(QFileInfo(path).fileName())));
    co_return;
  }
  const std::optional<QString> language =
      co_await name_review::askForALanguage(this, l, ground_, workbench_.pack(), l.whichLanguageAreTheseNames());
  if (!language) co_return;
  const std::optional<ListReach> reach = co_await name_review::askHowFarAListReaches(this, l, clientName());
  if (!reach) co_return;
  co_await workbench_.importUserNames(*text, *language, name_review::scopeOf(*reach));
}

Task<> YourNames::exportTheList(QString language) {
  // The CSV is made before the dialog opens, so the file holds the names as they were then, even
  // if they change while the user chooses a place. The language comes by value because a reference
  // could be gone once the coroutine has waited.
  const QByteArray csv = name_lists::theListAsCsv(workbench_.userNames(), language);
  const FileChoice place = co_await files_.saveAs(this, language + QStringLiteral(".csv"));
  if (!place || !*place) co_return;
  if (const std::optional<QString> failed = name_lists::writeTheFile(**place, csv)) {
    workbench_.sayAboutNames(
        sentences_.couldNotWriteInto(messages::theirOwnWord(**place), messages::asTheyWroteIt(*failed)));
  }
}

Task<> YourNames::moveTheList(UserListRow list) {
  const std::optional<QString> to = co_await name_review::askForALanguage(
      this, sentences_, ground_, workbench_.pack(),
      sentences_.moveNamesFromTo(list.names(), messages::theirOwnWord(ground_.languageName(list.language()))));
  // Choosing the language the list already has counts as no move.
  if (!to || *to == list.language()) co_return;
  co_await workbench_.moveList(list.language(), *to);
}

Task<> YourNames::removeTheList(QString language) {
  // The cost is fetched before the question so that the card can name the number of names that go.
  const quint32 names = co_await workbench_.listCost(language);
  const AppLocalizations& l = sentences_;
  const std::optional<bool> sure = co_await ask<bool>(this, [&](Answering<bool> answering) {
    auto* card = new DialogCard(l, QStringLiteral("names-remove-list"), l.removeNamedList(messages::theirOwnWord(language)));
    QLabel* text = plainLabel(l.namesGoWithItCount(names), fontOfSize(14), QColor::fromRgba(Qc::body));
    text->setWordWrap(true);
    card->body()->addWidget(text);
    auto* keep = card->addAction(new QButton(QStringLiteral("names-keep-it"), l.keepIt()));
    auto* remove = card->addAction(new QButton(QStringLiteral("names-remove"), l.removeAct()));
    remove->setFilled(true);
    // The click comes after this lambda has returned, so the handlers copy `answering` instead of
    // referring to it.
    QObject::connect(keep, &QAbstractButton::clicked, card, [answering] { answering.give(false); });
    QObject::connect(remove, &QAbstractButton::clicked, card, [answering] { answering.give(true); });
    return card;
  });
  // A card put away gives no value and counts as keeping the list.
  if (!sure.value_or(false)) co_return;
  co_await workbench_.forgetList(language);
}

}  // namespace quillet::app
