/*
 * Lays out the fields once, then lets reread() set every caption, label and button state from
 * fact_, trouble_ and connecting_. Connect and Forget each run as a coroutine started by a click:
 * it asks the ground, waits, stores the refusal if there is one and calls reread(). A newer fact
 * comes in through setFact(), also while a coroutine waits, and leaves the typed texts alone. The
 * local form has no key field, so key_ and keyCaption_ are null there and each use of them checks
 * first.
 */
#include "screens/settings/connect_form.h"

#include "core/messages.h"
#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/secret_field.h"
#include "widgets/bits/the_keys.h"
#include "widgets/bits/trouble.h"
#include "widgets/overlay/confirm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

QLabel* caption(const QString& text, QRgb colour = Qc::caption) {
  QLabel* label = plainLabel(text, fontOfSize(11.5), QColor::fromRgba(colour));
  label->setWordWrap(true);
  return label;
}

// The hint shows only while the field is empty and is no value: an empty address field is sent as
// empty text.
QLineEdit* field(const QString& key, const QString& text, const QString& hint, const QString& name, bool mono) {
  auto* edit = new QLineEdit(text);
  edit->setObjectName(key);
  edit->setPlaceholderText(hint);
  edit->setAccessibleName(name);
  edit->setFont(mono ? monoFontOfSize(13) : fontOfSize(13.5));
  return edit;
}

}  // namespace

ConnectForm::ConnectForm(AppLocalizations sentences, Ground& ground, const ProviderFact& fact, bool local,
                         QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)), ground_(ground), fact_(fact), local_(local) {
  setObjectName(local ? QStringLiteral("connect-form-local") : QStringLiteral("connect-form-") + fact.id());
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(4);

  const QString localAddressText = QString::fromLatin1(localAddress);
  // The local form starts from the server this computer is connected to, so
  // that a Save keeps its address and model; else from the usual server.
  const bool servedHere = local && fact.connected() && fact.local();
  // A remote form starts from its fact. A local form whose provider is connected to a remote
  // address starts from localAddress and localModel, so that the remote address does not turn up
  // as the local server's.
  const QString startAddress = !local || servedHere ? fact.address() : localAddressText;
  const QString startModel = !local || servedHere ? fact.model() : QString::fromLatin1(localModel);
  column->addWidget(caption(sentences_.addressLabel()));
  address_ = field(QStringLiteral("connect-address"), startAddress,
                   local ? localAddressText : QStringLiteral("https://\u2026"), sentences_.addressLabel(), true);
  // An address reads left to right in every language.
  address_->setLayoutDirection(Qt::LeftToRight);
  column->addWidget(address_);
  if (local) column->addWidget(caption(sentences_.plainHttpOnlyLoopback(), Qc::body));

  column->addSpacing(10);
  column->addWidget(caption(sentences_.modelLabel()));
  model_ = field(QStringLiteral("connect-model"), startModel, sentences_.theModelToAsk(), sentences_.modelLabel(),
                 false);
  column->addWidget(model_);

  if (!local) {
    column->addSpacing(10);
    column->addWidget(caption(sentences_.apiKeyLabel()));
    key_ = field(QStringLiteral("connect-key"), QString(), sentences_.pastedOnceNeverShownAgain(),
                 sentences_.apiKeyLabel(), true);
    keepPrivate(*key_, false);
    key_->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(key_);
    keyCaption_ = caption(QString(), Qc::body);
    keyCaption_->setObjectName(QStringLiteral("connect-key-caption"));
    column->addWidget(keyCaption_);
  }

  troubleStrip_ = new Trouble(sentences_, QString());
  column->addWidget(troubleStrip_);

  auto* buttons = new QWidget();
  auto* row = new FlowLayout(buttons, 9, 6);
  row->setContentsMargins(0, 6, 0, 0);
  go_ = new QButton(QStringLiteral("connect-go"), QString());
  go_->setFilled(true);
  forget_ = new QButton(QStringLiteral("connect-forget"), QString());
  row->addWidget(go_);
  row->addWidget(forget_);
  column->addWidget(buttons);

  // A click cannot wait for an answer, so the coroutine is detached and runs on by itself.
  connect(go_, &QAbstractButton::clicked, this, [this] { connectNow().detach(); });
  connect(forget_, &QAbstractButton::clicked, this, [this] { forgetNow().detach(); });
  // Enter in a field goes through the button, so it does nothing while the button is disabled.
  // key_ is null in the local form, hence the check.
  for (QLineEdit* edit : {address_, model_, key_}) {
    if (edit) connect(edit, &QLineEdit::returnPressed, go_, [this] {
        if (go_->isEnabled()) go_->click();
      });
  }
  // The buttons were made with empty labels and the strip with empty text; this first call fills
  // them in.
  reread();
}

void ConnectForm::setFact(const ProviderFact& fact) {
  fact_ = fact;
  reread();
}

// Must follow each change of fact_, trouble_ or connecting_, since nothing else brings the widgets
// up to date. It does not touch the address, model and key fields.
void ConnectForm::reread() {
  if (keyCaption_) {
    QString said;
    switch (fact_.credential()) {
      case CredentialState::encryptedInVault: said = sentences_.thisKeyIsSealedInTheVault(); break;
      case CredentialState::sessionOnly: said = sentences_.thisKeyIsInMemoryOnly(); break;
      case CredentialState::missing:
        // The order matters: whether a key is needed at all comes before where it would be kept.
        // With a key needed and the vault not unlocked, the caption says that the key stays in
        // memory only.
        if (!fact_.needsCredential()) said = sentences_.noKeyIsNeededHere();
        else if (ground_.vaultUnlocked()) said = sentences_.noKeyYetWillSeal();
        else said = sentences_.noKeyYetMemoryOnly();
        break;
    }
    keyCaption_->setText(said);
  }
  troubleStrip_->setText(trouble_.value_or(QString()));
  troubleStrip_->setVisible(trouble_.has_value());

  // Connecting wins over both other labels. At rest, a connected provider offers to save and any
  // other to connect.
  go_->setLabel(connecting_ ? sentences_.connectingNow()
                            : fact_.connected() ? sentences_.saveIt() : sentences_.connectAct());
  go_->setEnabled(!connecting_);
  // A kept key is forgotten, a connection without a key is ended, and with neither the button is
  // hidden. A key that is kept while the provider is not connected can still be forgotten.
  const bool holdsAKey = fact_.credential() != CredentialState::missing;
  forget_->setLabel(holdsAKey ? sentences_.forgetTheKey() : sentences_.disconnectAct());
  forget_->setVisible(holdsAKey || fact_.connected());
  forget_->setEnabled(!connecting_);
}

// Answers true at once for a remote form, or when no key is held. Only a local form over a kept
// key opens the question.
Task<bool> ConnectForm::mayReplaceTheEntry() {
  if (!local_ || fact_.credential() == CredentialState::missing) co_return true;
  Confirmation asked;
  asked.key = QStringLiteral("replace-the-kept-key");
  asked.title = sentences_.localConnectReplacesTheKey(messages::asTheyWroteIt(fact_.protocol()));
  asked.yesKey = QStringLiteral("replace-the-kept-key-yes");
  asked.yesLabel = sentences_.connectAct();
  // Closing the question without an answer gives no value, which counts as a no.
  const std::optional<bool> sure = co_await confirm(this, sentences_, asked);
  co_return sure.value_or(false);
}

Task<> ConnectForm::connectNow() {
  if (connecting_) co_return;
  // Both buttons are disabled while the core connects, and the room is
  // built again around the form once it has.
  const TheKeys keys;
  // Set before the first wait, so that a second call made while the question is open returns at
  // the top.
  connecting_ = true;
  trouble_.reset();
  reread();
  const bool go = co_await mayReplaceTheEntry();
  // After a no, nothing is sent and the provider's entry stays as it was; only the button states
  // are put back.
  if (!go) {
    connecting_ = false;
    reread();
    co_return;
  }
  // The key goes as typed; the form's own copy is overwritten once sent.
  QString key = key_ ? ownCopy(*key_) : QString();
  // The call is made before the copy is overwritten and awaited after it, so the typed key does
  // not stay in this variable while the answer is on its way. The local form passes an empty key.
  Task<std::optional<QString>> connecting =
      ground_.connect(address_->text(), key, fact_.id(), model_->text());
  forgetSecret(key);
  const std::optional<QString> failed = co_await std::move(connecting);
  connecting_ = false;
  trouble_ = failed;
  // Only success empties the field; after a refusal the key is still there for another try.
  if (!failed && key_) key_->clear();
  reread();
  // Connected, the keys wait on the button that undoes it; refused, on what
  // was used, to try again.
  keys.giveTo(!failed && !forget_->isHidden() ? forget_ : keys.used());
}

// Serves the button under both of its labels, forgetting a key and disconnecting. reread() has to
// run before the keys are given, because it decides whether the button is still shown.
Task<> ConnectForm::forgetNow() {
  const TheKeys keys;
  const std::optional<QString> failed = co_await ground_.forget(fact_.id());
  trouble_ = failed;
  reread();
  // The button goes with what it forgot: Connect takes its place.
  keys.giveTo(forget_->isHidden() ? go_ : forget_);
}

}  // namespace quillet::app
