// The one typeface of every PDF the app writes: DejaVu Sans from the app's
// own resources, so a file reads the same whichever fonts the machine has.
#pragma once

#include <QFont>
#include <QString>

#include <expected>

namespace quillet::app::protected_pdf {

// The font at a size in points, with no other font standing in for a
// character it lacks. Loaded on first use and kept for the life of the
// process; the error says why it could not be loaded.
std::expected<QFont, QString> embeddedFont(qreal points);

}  // namespace quillet::app::protected_pdf
