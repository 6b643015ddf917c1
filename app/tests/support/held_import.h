// The core's answer to the import of a document, held back from the app
// until the test lets it through: for what the window does while a document
// is being read.
#pragma once

#include "support/held_reply.h"

#include "bridge/forwarding_bridge_api.h"

namespace quillet::app::testing {

class HoldsTheImport : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable HeldReply<DocumentView> import;

  Pending<CallResult<DocumentView>> qCoreApiImportDocument(quint32 session, const QString& name,
                                                           const QByteArray& contents,
                                                           DocumentKind kind) const override {
    return import.hold(ForwardingBridgeApi::qCoreApiImportDocument(session, name, contents, kind));
  }
};

}  // namespace quillet::app::testing
