// The fixed label texts of the key derivations and keyed digests.
//
// These bytes are part of the stored formats: vault contents, session files and
// the tokens of a conversation are bound to them. A vault or session written
// under one set of labels cannot be opened, and its tokens cannot be matched,
// under another. Never change them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quillet {

// One label per sub-key purpose, in purpose order (see KeyPurpose).
inline constexpr std::array<std::string_view, 8> kPurposeLabels = {
    "quillet.vault-contents",
    "quillet.provider-credential",
    "quillet.profile",
    "quillet.session-key",
    "quillet.token-name",
    "quillet.session-seal",
    "quillet.session-namespace",
    "quillet.session-value",
};

// The label of the value digest that gives a token its tag (5 bytes).
inline constexpr std::string_view kValueDigestLabel = "value";

// The label of a conversation's document marker (8 bytes).
inline constexpr std::string_view kDocumentMarkerLabel = "document";

static_assert(kValueDigestLabel.size() == 5);
static_assert(kDocumentMarkerLabel.size() == 8);

}  // namespace quillet
