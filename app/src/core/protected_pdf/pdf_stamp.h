// What the footer of every page of a protected PDF says: which build of the
// core protected the text, how much it replaced, of which kinds, and a digest
// of the protected text so that a copy can be matched with what left.
#pragma once

#include "app_localizations.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace quillet::app::protected_pdf {

struct KindCount {
  QString name;  // the kind's display name
  quint32 count = 0;
  bool operator==(const KindCount&) const = default;
};

struct PdfStamp {
  QString coreVersion;
  quint32 placesReplaced = 0;
  QList<KindCount> kinds;  // in the order they were added
  QString sha256;

  // The counts of the kinds added up (saturating).
  quint32 values() const;
  // The kinds as "name ×count", sorted by code units and joined with ", ";
  // the catalogue's "none" without any.
  QString kindsIn(const AppLocalizations& sentences) const;
  // Core version · places replaced, values of these kinds · the digest.
  QString lineIn(const AppLocalizations& sentences) const;
};

// SHA-256 of the text's UTF-8 bytes, 64 lower-case hexadecimal digits.
QString sha256OfText(const QString& text);

}  // namespace quillet::app::protected_pdf
