// What the vault's screen tests share: an unlocked vault with identities and
// values made through the core, a window to show a widget in, the dialog
// open over it, and a stand-in in front of the core that notes the vault
// calls with their arguments.
#pragma once

#include "bridge/bridged_enums.h"
#include "bridge/bridged_records.h"
#include "bridge/forwarding_bridge_api.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace quillet::app {
class DialogCard;
}

namespace quillet::app::testing {

inline const QString kVaultPassphrase = QStringLiteral("a vault passphrase");

// A vault created (and so unlocked) with kVaultPassphrase.
bool anUnlockedVault();
// An identity, or none when the core refused it.
std::optional<quint32> anIdentity(const QString& name, EntityKind kind = EntityKind::client,
                                  const std::optional<QString>& profile = std::nullopt);
std::optional<quint32> aValue(quint32 identity, const QString& text, Kind kind = Kind::person,
                              Policy policy = Policy::always);
std::optional<QString> aProfile(const QString& name);
// Sets how long a revealed value stays in the clear.
bool revealFor(quint32 seconds);

// A shown, active top-level window to hold what a test shows.
class TestWindow : public QWidget {
 public:
  explicit TestWindow(QSize size = {1000, 760});
  bool up();
  // The dialog now open over the window, if any.
  DialogCard* dialog() const;
};

// Notes every vault call with its arguments, one line each, e.g.
// "setValue 3 none person «x» suggest"; absent values read "none".
class NotesVaultCalls : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable QStringList calls;
  // The lines that begin with `operation`.
  QStringList of(const QString& operation) const;

  Pending<CallResult<quint32>> qCoreApiCreateEntity(EntityKind kind, const QString& name,
                                                    const std::optional<QString>& profile) const override;
  Pending<CallResult<void>> qCoreApiRenameEntity(quint32 identity, const QString& name) const override;
  Pending<CallResult<void>> qCoreApiMoveEntity(quint32 identity, const std::optional<QString>& profile) const override;
  Pending<CallResult<quint32>> qCoreApiSetValue(quint32 identity, std::optional<quint32> value, Kind kind,
                                                const QString& text, Policy policy) const override;
  Pending<CallResult<void>> qCoreApiAddValueAlias(quint32 identity, quint32 value, const QString& alias) const override;
  Pending<CallResult<ForgetPlan>> qCoreApiForgetValue(quint32 identity, quint32 value, bool everywhere) const override;
  Pending<CallResult<quint32>> qCoreApiTeachLabelRule(const QString& label, Kind kind,
                                                      const std::optional<QString>& profile) const override;
  Pending<CallResult<QString>> qCoreApiCreateProfile(const QString& name, std::optional<quint32> session) const override;
  Pending<CallResult<ProfileRow>> qCoreApiSetProfileLanguages(const QString& profile,
                                                              const QList<QString>& languages) const override;
  Pending<CallResult<QList<EntityRow>>> qCoreApiSearchVault(const QString& query) const override;
};

}  // namespace quillet::app::testing
