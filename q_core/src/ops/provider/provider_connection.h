// Connecting, configuring and disconnecting a provider preset. A credential
// is bound to the origin (scheme, host, port) of the address it was given
// for and is never re-bound silently; a loopback literal needs none. An
// entry the vault does not take is kept for this run instead, which is no
// failure. Each lookup, store and removal is a locked step of its own.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"
#include "platform/secret_bytes.h"
#include "providers/provider_rows.h"

#include <optional>
#include <string_view>

namespace quillet {

// Binds the credential (trimmed) to the address (the preset's default when
// none is given) and raises the revision. Refuses an address the address rule
// refuses, a credential with a control character in it, and an empty one
// where the address needs one.
Result<ProviderRow> connect_provider(std::string_view id, const SecretText& credential,
                                     std::optional<std::string_view> address,
                                     std::optional<std::string_view> model,
                                     StoreSlot& slot = process_store());

// Changes the address or the model. The credential stays only while the
// origin does (or a loopback entry moves to another loopback address); when
// it does not, the entry keeps its old origin and is unusable until
// connected again. Without an entry, only a loopback address is taken.
Result<ProviderRow> configure_provider(std::string_view id, std::optional<std::string_view> address,
                                       std::optional<std::string_view> model,
                                       StoreSlot& slot = process_store());

// Removes the entry from the vault and from this run. When the unlocked
// vault holds an entry and cannot remove it, that failure is returned (this
// run's entry is gone regardless); a locked or absent vault keeps its entry.
Result<ProviderRow> disconnect_provider(std::string_view id, StoreSlot& slot = process_store());

}  // namespace quillet
