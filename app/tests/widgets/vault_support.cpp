/*
 * Builds the vault state that widget tests start from and records which vault operations a screen
 * asks for. The fixture helpers call the bridge API, wait for the answer and hand back an id or a
 * bool, so a test can check each one where it is used. The test window gives a widget a real,
 * active window and finds the dialog lying over it. The noting bridge writes one text line per
 * call and then forwards the call unchanged, so the screen still gets the answers of the API
 * behind it.
 */
#include "vault_support.h"

#include "support/real_core.h"
#include "widgets/overlay/dialog_card.h"
#include "widgets/overlay/overlay.h"

#include "bridge/api.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::testing {

namespace {

// An absent text reads none while an empty one reads «», so the two stay distinct in a noted line.
QString said(const std::optional<QString>& text) { return text ? u'«' + *text + u'»' : QStringLiteral("none"); }
// Tests the optional, not the number: a present 0 reads 0 and not none.
QString said(std::optional<quint32> number) { return number ? QString::number(*number) : QStringLiteral("none"); }

// Enums are written as their numeric value. A plain QString would also pick this template, as a
// closer match than the optional overload, and fail to compile in the cast; hence the callers wrap
// text in std::optional first.
template <class E>
QString said(E value) {
  return QString::number(static_cast<int>(value));
}

}  // namespace

// Makes no unlock call of its own: it relies on creation leaving the vault open.
bool anUnlockedVault() {
  const auto created = awaited(api::vaultCreateWithPassphrase(kVaultPassphrase));
  return created && *created;
}

std::optional<quint32> anIdentity(const QString& name, EntityKind kind, const std::optional<QString>& profile) {
  const auto made = awaited(api::createEntity(kind, name, profile));
  // The order matters: the first test covers the wait, the second the call's own result, which may
  // only be dereferenced once the first holds. Either failure gives nullopt.
  if (!made || !*made) return std::nullopt;
  return **made;
}

std::optional<quint32> aValue(quint32 identity, const QString& text, Kind kind, Policy policy) {
  // The nullopt stands where the id of an existing value would go, so each call adds another value
  // to the identity.
  const auto made = awaited(api::setValue(identity, std::nullopt, kind, text, policy));
  if (!made || !*made) return std::nullopt;
  return **made;
}

std::optional<QString> aProfile(const QString& name) {
  const auto made = awaited(api::createProfile(name, std::nullopt));
  if (!made || !*made) return std::nullopt;
  return **made;
}

// Settings are saved whole, so the current ones are read first and copied over with only the
// reveal time replaced.
bool revealFor(quint32 seconds) {
  const auto home = awaited(api::homeSnapshot());
  if (!home || !*home) return false;
  const Settings& s = (*home)->settings();
  // The arguments go by position: seconds takes the sixth place, and a swap with a neighbouring
  // number would still compile. The last argument is not carried over from the snapshot.
  const Settings changed(s.originalPanePercent(), s.columnsInStep(), s.safeColumnOpen(), s.reviewPanelWide(),
                         s.scanOnImport(), seconds, s.autoLockMinutes(), s.packId(), s.language(),
                         s.firstRunCompleted(), s.thisRunOnly(), std::nullopt);
  const auto saved = awaited(api::saveSettings(changed));
  return saved && *saved;
}

TestWindow::TestWindow(QSize size) { resize(size); }

bool TestWindow::up() {
  show();
  // A display without a window manager activates nothing by itself.
  activateWindow();
  // Gives false if the window is not active within Qt's default timeout; focus checks and key
  // presses depend on an active window.
  return QTest::qWaitForWindowActive(this);
}

// Looks at the topmost overlay only: null when there is none, or when its card is not a
// DialogCard, even if a dialog lies beneath it.
DialogCard* TestWindow::dialog() const {
  Overlay* overlay = Overlay::topmostIn(this);
  return overlay ? qobject_cast<DialogCard*>(overlay->card()) : nullptr;
}

QStringList NotesVaultCalls::of(const QString& operation) const {
  QStringList lines;
  for (const QString& line : calls) {
    // Compares the whole first word, so «searchVault «ab»» is found by searchVault, and spaces in
    // later arguments do no harm. Lines keep the order of the calls.
    if (line.section(u' ', 0, 0) == operation) lines << line;
  }
  return lines;
}

Pending<CallResult<quint32>> NotesVaultCalls::qCoreApiCreateEntity(EntityKind kind, const QString& name,
                                                                   const std::optional<QString>& profile) const {
  // Noted before forwarding, so a call that goes on to fail is listed too.
  calls << QStringList{u"createEntity"_s, said(kind), said(std::optional(name)), said(profile)}.join(u' ');
  return ForwardingBridgeApi::qCoreApiCreateEntity(kind, name, profile);
}

Pending<CallResult<void>> NotesVaultCalls::qCoreApiRenameEntity(quint32 identity, const QString& name) const {
  calls << QStringList{u"renameEntity"_s, QString::number(identity), said(std::optional(name))}.join(u' ');
  return ForwardingBridgeApi::qCoreApiRenameEntity(identity, name);
}

Pending<CallResult<void>> NotesVaultCalls::qCoreApiMoveEntity(quint32 identity,
                                                              const std::optional<QString>& profile) const {
  calls << QStringList{u"moveEntity"_s, QString::number(identity), said(profile)}.join(u' ');
  return ForwardingBridgeApi::qCoreApiMoveEntity(identity, profile);
}

Pending<CallResult<quint32>> NotesVaultCalls::qCoreApiSetValue(quint32 identity, std::optional<quint32> value,
                                                               Kind kind, const QString& text, Policy policy) const {
  calls << QStringList{u"setValue"_s, QString::number(identity), said(value), said(kind), said(std::optional(text)),
                       said(policy)}
               .join(u' ');
  return ForwardingBridgeApi::qCoreApiSetValue(identity, value, kind, text, policy);
}

Pending<CallResult<void>> NotesVaultCalls::qCoreApiAddValueAlias(quint32 identity, quint32 value,
                                                                 const QString& alias) const {
  calls << QStringList{u"addValueAlias"_s, QString::number(identity), QString::number(value),
                       said(std::optional(alias))}
               .join(u' ');
  return ForwardingBridgeApi::qCoreApiAddValueAlias(identity, value, alias);
}

Pending<CallResult<ForgetPlan>> NotesVaultCalls::qCoreApiForgetValue(quint32 identity, quint32 value,
                                                                     bool everywhere) const {
  // The flag is written as a word, as in «forgetValue 3 7 everywhere».
  calls << QStringList{u"forgetValue"_s, QString::number(identity), QString::number(value),
                       everywhere ? u"everywhere"_s : u"here"_s}
               .join(u' ');
  return ForwardingBridgeApi::qCoreApiForgetValue(identity, value, everywhere);
}

Pending<CallResult<quint32>> NotesVaultCalls::qCoreApiTeachLabelRule(const QString& label, Kind kind,
                                                                     const std::optional<QString>& profile) const {
  calls << QStringList{u"teachLabelRule"_s, said(std::optional(label)), said(kind), said(profile)}.join(u' ');
  return ForwardingBridgeApi::qCoreApiTeachLabelRule(label, kind, profile);
}

Pending<CallResult<QString>> NotesVaultCalls::qCoreApiCreateProfile(const QString& name,
                                                                    std::optional<quint32> session) const {
  calls << QStringList{u"createProfile"_s, said(std::optional(name)), said(session)}.join(u' ');
  return ForwardingBridgeApi::qCoreApiCreateProfile(name, session);
}

Pending<CallResult<ProfileRow>> NotesVaultCalls::qCoreApiSetProfileLanguages(const QString& profile,
                                                                             const QList<QString>& languages) const {
  // The profile id stands bare, without «», and the languages share one field, as in en,de; an
  // empty list leaves the line ending in a space.
  calls << QStringList{u"setProfileLanguages"_s, profile, languages.join(u',')}.join(u' ');
  return ForwardingBridgeApi::qCoreApiSetProfileLanguages(profile, languages);
}

Pending<CallResult<QList<EntityRow>>> NotesVaultCalls::qCoreApiSearchVault(const QString& query) const {
  calls << QStringList{u"searchVault"_s, said(std::optional(query))}.join(u' ');
  return ForwardingBridgeApi::qCoreApiSearchVault(query);
}

}  // namespace quillet::app::testing
