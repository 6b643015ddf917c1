// A payload the core built for taking out, turned into what a protected PDF
// is made of: its text, the token of its answer page, and the footer's stamp
// with the kinds under the names the user knows them by.
#pragma once

#include "core/protected_pdf/build_pdf.h"

#include "bridge/bridged_enums.h"
#include "bridge/bridged_records.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quillet::app::protected_pdf {

// The footer's kinds: each of the payload's kind tallies under its display
// name, in the payload's order; kinds that share a display name add up.
QList<KindCount> footerTally(const PayloadView& view, const std::function<QString(Kind)>& nameOfKind);

// The protected PDF of the payload. `language` is the pack its document is
// read with (the file's own lines speak it), `coreVersion` the core's
// version text.
ProtectedPdfContent protectedPdfContent(const PayloadView& view, const std::optional<QString>& language,
                                        const QString& coreVersion,
                                        const std::function<QString(Kind)>& nameOfKind);

}  // namespace quillet::app::protected_pdf
