/*
 * Takes a passphrase from the user and sends it to the core in one of three modes. The mode
 * decides which slots of fields_ are built: the first in every mode, the second when a new
 * passphrase is set, the third when one is changed; unbuilt slots keep null pointers, which the
 * loops step over. A change of text runs reread(), which works out the hints and the button from
 * the fields, busy_ and trouble_. The button and Enter both lead to go(), which locks the form,
 * awaits callTheCore(), refreshes the shared state, unlocks the form and, on success, empties the
 * fields and runs done_.
 */
#include "widgets/vault_forms/vault_key_form.h"

#include "bridge/api.h"
#include "core/defects.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/line_room.h"
#include "widgets/bits/plain_enter.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/secret_field.h"
#include "widgets/bits/trouble.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::app {

namespace {

// A new passphrase needs at least this many characters; the core holds the
// same rule.
constexpr int leastCharacters = 8;

// Object names by slot. The button beside a field adds a suffix to its key, as in
// passphrase-first-eye.
const char* const fieldKeys[] = {"passphrase-first", "passphrase-second", "passphrase-third"};

}  // namespace

// The letter a followed by an emoji stored as a surrogate pair is three UTF-16 units: the a and
// the high half count, the low half does not, which gives 2.
qsizetype codePointsIn(QStringView text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The second half of a pair adds nothing; a lone half counts as one.
    const bool secondHalf = text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate();
    if (!secondHalf) ++count;
  }
  return count;
}

QString vaultKeyTroubleFor(const AppLocalizations& sentences, const ApiError& error) {
  const QString said = messages::humanMessage(sentences, error);
  if (error.is<ApiError_PayloadRefused>()) return sentences.vaultFileNotChanged(said);
  return said;
}

// The form keeps a reference to the ground and uses it after a wait, so the ground must outlive
// the form.
VaultKeyForm::VaultKeyForm(AppLocalizations sentences, Ground& ground, Mode mode, std::function<void()> done,
                           QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)), ground_(ground), mode_(mode), done_(std::move(done)) {
  setObjectName(QStringLiteral("vault-key-form"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const AppLocalizations& l = sentences_;
  const bool changing = mode_ == Mode::changing;

  if (changing) {
    QLabel* heading = plainLabel(l.changeThePassphrase(), fontOfSize(16, QFont::DemiBold), QColor::fromRgba(Qc::ink));
    heading->setWordWrap(true);
    column->addWidget(heading);
    QLabel* only = plainLabel(l.onlyThirtyTwoBytes(), fontOfSize(13), QColor::fromRgba(Qc::caption));
    only->setWordWrap(true);
    column->addWidget(only);
  }
  // The first slot holds the current passphrase when changing and the only or new one otherwise;
  // newOne() and itsConfirmation() rely on this order.
  addField(0, changing ? l.currentPassphrase() : l.passphrase(), QString::fromLatin1(fieldKeys[0]));
  if (needsTwo()) addField(1, changing ? l.newPassphrase() : l.confirmPassphrase(), QString::fromLatin1(fieldKeys[1]));
  if (changing) addField(2, l.confirmNewPassphrase(), QString::fromLatin1(fieldKeys[2]));

  // The hints under the fields have their room from the start: the button
  // below them stays where the pointer goes for it.
  match_ = plainLabel(QString(), fontOfSize(13), QColor::fromRgba(Qc::link), this);
  match_->setObjectName(QStringLiteral("passphrase-match"));
  match_->setWordWrap(true);
  auto* matchRoom = new LineRoom(this);
  // Both sentences the label can show are named here, since reread() switches between them as the
  // user types.
  matchRoom->addLine(match_, {l.passphrasesMatch(), l.passphrasesDoNotMatch()});
  column->addWidget(matchRoom);
  length_ = plainLabel(l.atLeastCharacters(leastCharacters), fontOfSize(13), QColor::fromRgba(Qc::warning), this);
  length_->setObjectName(QStringLiteral("passphrase-length"));
  length_->setWordWrap(true);
  auto* lengthRoom = new LineRoom(this);
  lengthRoom->addLine(length_, {length_->text()});
  column->addWidget(lengthRoom);
  // Unlocking shows neither.
  matchRoom->setVisible(needsTwo());
  lengthRoom->setVisible(needsTwo());
  if (mode_ == Mode::creating) {
    QLabel* noWayBack = plainLabel(l.thereIsNoWayBack(), fontOfSize(13), QColor::fromRgba(Qc::warning), this);
    noWayBack->setObjectName(QStringLiteral("there-is-no-way-back"));
    noWayBack->setWordWrap(true);
    column->addWidget(noWayBack);
  }
  troubleStrip_ = new Trouble(sentences_, QString(), this);
  troubleStrip_->setObjectName(QStringLiteral("passphrase-trouble"));
  column->addWidget(troubleStrip_);

  go_ = new QButton(QStringLiteral("passphrase-go"), QString(), this);
  go_->setFilled(true);
  connect(go_, &QAbstractButton::clicked, this, [this] { go().detach(); });
  auto* end = new QHBoxLayout();
  end->addStretch(1);
  end->addWidget(go_);
  column->addLayout(end);
  // Gives the button its first caption and hides the hints and the trouble strip, so it must
  // follow the making of all of them.
  reread();
}

// The index must be 0, 1 or 2, as it is not checked, and the form's layout must already be the
// vertical one the constructor sets.
void VaultKeyForm::addField(int index, const QString& label, const QString& key) {
  Field& field = fields_[static_cast<std::size_t>(index)];
  field.label = label;
  auto* column = static_cast<QVBoxLayout*>(layout());
  column->addWidget(new Eyebrow(label, std::nullopt, this));

  auto* row = new QHBoxLayout();
  row->setSpacing(6);
  field.edit = new QLineEdit(this);
  field.edit->setObjectName(key);
  field.edit->setAccessibleName(label);
  field.edit->setFont(fontOfSize(15));
  field.edit->setMinimumHeight(36);
  field.edit->installEventFilter(this);
  // Text must not be put into a field while the constructor is still running: reread() uses labels
  // and a button that are made after the fields.
  connect(field.edit, &QLineEdit::textChanged, this, &VaultKeyForm::reread);
  row->addWidget(field.edit, 1);

  field.eye = new QButton(key + QStringLiteral("-eye"), QString(), this);
  connect(field.eye, &QAbstractButton::clicked, this, [this, index] { flipShown(index); });
  row->addWidget(field.eye);
  column->addLayout(row);
  showOrHide(field);
}

void VaultKeyForm::flipShown(int index) {
  Field& field = fields_[static_cast<std::size_t>(index)];
  field.shown = !field.shown;
  showOrHide(field);
}

// The glyph and the tooltip tell what the next click does, not the present state: a passphrase in
// view gets the struck eye and the offer to hide it.
void VaultKeyForm::showOrHide(Field& field) {
  keepPrivate(*field.edit, field.shown);
  field.eye->setGlyph(field.shown ? Glyph::eyeStruck : Glyph::eye);
  field.eye->setToolTip(field.shown ? sentences_.hideNamed(field.label) : sentences_.showNamed(field.label));
}

const QLineEdit& VaultKeyForm::newOne() const {
  return mode_ == Mode::changing ? *fields_[1].edit : *fields_[0].edit;
}

// Ask needsTwo() first: when unlocking, the second slot has no line edit and this would
// dereference null.
const QLineEdit& VaultKeyForm::itsConfirmation() const {
  return mode_ == Mode::changing ? *fields_[2].edit : *fields_[1].edit;
}

// Unlocking agrees by definition, and the test order keeps itsConfirmation() from being called
// then. Two empty fields agree as well; allFilled() is what holds them back.
bool VaultKeyForm::agree() const { return !needsTwo() || newOne().text() == itsConfirmation().text(); }

// Seven letters and one emoji pass, being 8 characters in 9 UTF-16 units; seven letters alone do
// not. Unlocking sets no length, so an existing passphrase is left for the core to judge.
bool VaultKeyForm::longEnough() const { return !needsTwo() || codePointsIn(newOne().text()) >= leastCharacters; }

bool VaultKeyForm::allFilled() const {
  return std::all_of(fields_.cbegin(), fields_.cend(),
                     [](const Field& field) { return field.edit == nullptr || !field.edit->text().isEmpty(); });
}

bool VaultKeyForm::canSubmit() const { return !busy_ && allFilled() && agree() && longEnough(); }

void VaultKeyForm::reread() {
  const AppLocalizations& l = sentences_;
  // The match hint stays silent until both fields hold something, so the user is not told of a
  // mismatch before starting the confirmation.
  const bool pairTyped = needsTwo() && !newOne().text().isEmpty() && !itsConfirmation().text().isEmpty();
  match_->setVisible(pairTyped);
  if (pairTyped) {
    match_->setText(agree() ? l.passphrasesMatch() : l.passphrasesDoNotMatch());
    setTextColour(*match_, QColor::fromRgba(agree() ? Qc::link : Qc::warning));
  }
  // An empty field gets no hint: it appears with the first character and goes at the eighth.
  length_->setVisible(needsTwo() && !newOne().text().isEmpty() && !longEnough());
  troubleStrip_->setText(trouble_.value_or(QString()));
  troubleStrip_->setVisible(trouble_.has_value());

  for (const Field& field : fields_) {
    if (field.edit == nullptr) continue;
    field.edit->setEnabled(!busy_);
    field.eye->setEnabled(!busy_);
  }
  QString caption = mode_ == Mode::changing   ? l.changeIt()
                    : mode_ == Mode::creating ? l.createTheVault()
                                              : l.unlockExistingVault();
  go_->setLabel(busy_ ? l.working() : caption);
  go_->setEnabled(canSubmit());
}

bool VaultKeyForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (isPlainEnter(*key)) {
      // Enter sends only what the button would; otherwise it does nothing.
      if (canSubmit()) go().detach();
      // Swallowed even when nothing was sent, so that Enter goes no further than the form.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void VaultKeyForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Not when the window alone comes back: the focus then stays where the
  // user left it.
  if (!event->spontaneous() && fields_[0].edit->isEnabled()) fields_[0].edit->setFocus(Qt::OtherFocusReason);
}

Task<> VaultKeyForm::go() {
  if (!canSubmit()) co_return;
  QWidget* focused = QApplication::focusWidget();
  // Remembered before reread() disables the fields, which makes them lose the focus. Focus outside
  // the form counts as the first field, and the QPointer turns null if the widget is destroyed
  // during the wait.
  const QPointer<QWidget> focusBefore = focused && isAncestorOf(focused) ? focused : fields_[0].edit;
  // From here canSubmit() is false, so neither a second click nor Enter can start another call
  // until the form is unlocked.
  busy_ = true;
  trouble_.reset();
  reread();

  const std::optional<QString> outcome = co_await callTheCore();
  // A vault the attempt changed is seen even when the attempt failed.
  co_await ground_.refresh();

  busy_ = false;
  trouble_ = outcome;
  // After a failure the typed text stays, to be corrected. After a success each clear() runs
  // reread() by way of textChanged, and the button ends up disabled because nothing is filled.
  if (!outcome) {
    for (Field& field : fields_) {
      if (field.edit) field.edit->clear();
    }
  }
  // Enables the fields again, which has to happen before one of them can take the focus back.
  // After a success the button stays disabled, so a focus that was on it is not restored.
  reread();
  if (focusBefore && focusBefore->isEnabled()) focusBefore->setFocus();
  if (outcome) co_return;

  // Last, because the action may close the dialog around the form; no member is used after it.
  if (done_) done_();
}

Task<std::optional<QString>> VaultKeyForm::callTheCore() {
  // The confirmation is checked once more right before the call.
  if (!agree()) co_return sentences_.passphrasesDoNotMatch();
  std::optional<CallFailure> failure;
  if (mode_ == Mode::changing) {
    QString present = ownCopy(*fields_[0].edit);
    QString wanted = ownCopy(*fields_[1].edit);
    // The call is started here but awaited only further down, so that the copies are overwritten
    // in between and do not last through the key derivation. Awaiting it in this line would keep
    // them until the reply.
    const Pending<CallResult<void>> call = api::vaultChangePassphrase(present, wanted);
    forgetSecret(present);
    forgetSecret(wanted);
    const CallResult<void> changed = co_await call;
    if (!changed) failure = changed.error();
  } else {
    QString passphrase = ownCopy(*fields_[0].edit);
    // Creating and unlocking give the same type of result, so one path serves both. The value
    // itself is not used: go() learns the new state by refreshing the ground.
    const Pending<CallResult<VaultUnlockOutcome>> call = mode_ == Mode::creating
                                                            ? api::vaultCreateWithPassphrase(passphrase)
                                                            : api::vaultUnlockWithPassphrase(passphrase);
    forgetSecret(passphrase);
    const CallResult<VaultUnlockOutcome> opened = co_await call;
    if (!opened) failure = opened.error();
  }
  if (!failure) co_return std::nullopt;
  // An error the core names becomes a sentence for the user alone; a failure of another kind is
  // reported as a defect too.
  if (const ApiError* error = failure->apiError()) co_return vaultKeyTroubleFor(sentences_, *error);
  reportDefect("giving the vault's passphrase", *failure);
  co_return messages::humanMessage(sentences_, *failure);
}

}  // namespace quillet::app
