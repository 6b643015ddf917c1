// A workspace snapshot changed on its way from the core to the app: for a
// test that needs what the core does not give here (findings listed in
// another order, a word counted as waiting), with everything else as read.
#pragma once

#include "bridge/forwarding_bridge_api.h"

#include <QCoreApplication>

#include <functional>
#include <optional>
#include <utility>

namespace quillet::app::testing {

// The snapshot with other findings, or another protected text.
inline WorkspaceSnapshot withFindings(const WorkspaceSnapshot& s, QList<Finding> findings) {
  return WorkspaceSnapshot(s.revision(), s.session(), s.profile(), s.documentRevision(), s.scanOrigin(),
                           s.protectedAutomatically(), s.protectedByYou(), s.needYourWord(), s.normal(),
                           s.tokenCount(), s.canUndo(), std::move(findings), s.document(), s.tokens(), s.payload(),
                           s.payloadHandle(), s.vaultState(), s.answers(), s.entered(), s.trouble(), s.pack());
}

inline WorkspaceSnapshot withPayload(const WorkspaceSnapshot& s, std::optional<PayloadView> payload) {
  return WorkspaceSnapshot(s.revision(), s.session(), s.profile(), s.documentRevision(), s.scanOrigin(),
                           s.protectedAutomatically(), s.protectedByYou(), s.needYourWord(), s.normal(),
                           s.tokenCount(), s.canUndo(), s.findings(), s.document(), s.tokens(), std::move(payload),
                           s.payloadHandle(), s.vaultState(), s.answers(), s.entered(), s.trouble(), s.pack());
}

// Hands every workspace snapshot the core reads through `change`; a
// refusal goes on as it came.
class ChangesTheSnapshot : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  std::function<WorkspaceSnapshot(const WorkspaceSnapshot&)> change;

  Pending<CallResult<WorkspaceSnapshot>> qCoreApiWorkspaceSnapshot(quint32 session) const override {
    Pending<CallResult<WorkspaceSnapshot>> answer;
    ForwardingBridgeApi::qCoreApiWorkspaceSnapshot(session).then(
        QCoreApplication::instance(), [answer, change = change](const CallResult<WorkspaceSnapshot>& read) {
          if (!read || !change) return answer.complete(read);
          answer.complete(change(*read));
        });
    return answer;
  }
};

}  // namespace quillet::app::testing
