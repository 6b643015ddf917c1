// The support e-mail address: the one value that the translation notice of the
// settings panel and its contact card both show. It stays on a reserved domain
// until the maker's own mailbox exists: a guessed real domain could carry a
// user's report to a stranger.
#pragma once

namespace quillet::l10n {

inline constexpr char16_t supportAddress[] = u"support@marrowby.example";

}  // namespace quillet::l10n
