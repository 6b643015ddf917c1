// Stands in front of the core for connecting a provider: keeps what each
// connection sent, and while `refuse` is set answers with a refusal of its
// own (the vault locked), so that the core keeps nothing.
#pragma once

#include "bridge/call_runner.h"
#include "bridge/forwarding_bridge_api.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillet::app::testing {

class KeepsConnections : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  struct Sent {
    QString provider, credential;
    std::optional<QString> address, model;
  };
  mutable std::vector<Sent> sent;
  bool refuse = false;

  Pending<CallResult<ProviderRow>> qCoreApiConnectProvider(const ProviderId& provider, const QString& credential,
                                                           const std::optional<QString>& address,
                                                           const std::optional<QString>& model) const override {
    sent.push_back({provider.id(), credential, address, model});
    if (refuse) return failedAtOnce<ProviderRow>(CallFailure(ApiError(ApiError_VaultLocked())));
    return ForwardingBridgeApi::qCoreApiConnectProvider(provider, credential, address, model);
  }
};

}  // namespace quillet::app::testing
