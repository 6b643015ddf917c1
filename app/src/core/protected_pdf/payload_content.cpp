/*
 * Turns a payload view into what a protected PDF is built from: text, answer token and language
 * pass through, and the stamp takes the merged kind counts and a digest of that same text.
 */
#include "core/protected_pdf/payload_content.h"

#include <algorithm>
#include <limits>

namespace quillet::app::protected_pdf {

QList<KindCount> footerTally(const PayloadView& view, const std::function<QString(Kind)>& nameOfKind) {
  QList<KindCount> kinds;
  for (const KindTally& tally : view.kindTallies()) {
    const QString name = nameOfKind(tally.kind());
    // Tallies of 2 and 3 under one name become a single 5, at the place of the first.
    const auto same = std::ranges::find(kinds, name, &KindCount::name);
    if (same == kinds.end()) {
      kinds.append(KindCount{name, tally.count()});
      continue;
    }
    // Saturating, as the stamp's own sum is.
    const quint64 sum = quint64(same->count) + tally.count();
    // The sum is 64 bits wide, so it can pass the 32-bit limit and be cut there instead of
    // wrapping.
    same->count = quint32(std::min<quint64>(sum, std::numeric_limits<quint32>::max()));
  }
  return kinds;
}

ProtectedPdfContent protectedPdfContent(const PayloadView& view, const std::optional<QString>& language,
                                        const QString& coreVersion,
                                        const std::function<QString(Kind)>& nameOfKind) {
  return ProtectedPdfContent{
      view.text(), view.answerPageToken(), language,
      PdfStamp{coreVersion, view.tokens(), footerTally(view, nameOfKind), sha256OfText(view.text())}};
}

}  // namespace quillet::app::protected_pdf
