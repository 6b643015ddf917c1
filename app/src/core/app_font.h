// The typeface the app ships with: DejaVu Sans from its own resources. The
// screens speak in it and every PDF the app writes carries it, so both read
// the same whichever fonts the machine has.
#pragma once

#include <QString>

namespace quillet::app {

// The family name the font database gave the font, loaded on first use and
// kept for the life of the process; empty when the database refused it.
QString appFontFamily();

}  // namespace quillet::app
