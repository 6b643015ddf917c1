// The maker's addresses: the support e-mail address, the one value that the
// translation notice of the settings panel and its contact card both show,
// and the web site the guide lives on. Both stay on a reserved domain until
// the maker's own mailbox and site exist: a guessed real domain could carry a
// user's report, or the user, to a stranger.
#pragma once

namespace quillet::l10n {

inline constexpr char16_t supportAddress[] = u"support@marrowby.example";

// The site's base address, without a trailing slash; the guide's language
// and "/guide/" follow it.
inline constexpr char16_t guideSiteAddress[] = u"https://marrowby.example";

}  // namespace quillet::l10n
