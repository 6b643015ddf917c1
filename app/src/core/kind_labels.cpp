/*
 * Keeps one set of kind rows for the program and answers names from it. rememberKinds replaces the
 * whole set, and until it has run the name lookups give the ellipsis and the row list is empty.
 */
#include "core/kind_labels.h"

#include "bridge/bridged_value.h"

#include <array>
#include <cstddef>
#include <optional>

namespace quillet::app {

namespace {

struct RememberedKinds {
  QList<KindRow> rows;
  std::array<std::optional<QString>, valueCount<Kind>()> names;
};

// UI thread only, as every reader and the one writer are.
RememberedKinds& remembered() {
  static RememberedKinds kinds;
  return kinds;
}

}  // namespace

void rememberKinds(const QList<KindRow>& rows) {
  RememberedKinds& kinds = remembered();
  kinds.rows = rows;
  // Cleared first, so a kind absent from the new rows loses its old name.
  kinds.names.fill(std::nullopt);
  for (const KindRow& row : rows) kinds.names[static_cast<std::size_t>(indexOf(row.kind()))] = row.name();
}

QString kindName(Kind kind) {
  const std::optional<QString>& name = remembered().names[static_cast<std::size_t>(indexOf(kind))];
  return name ? *name : QStringLiteral("\u2026");
}

QString kindNameIn(const AppLocalizations& sentences, Kind kind) {
  // The catalogue is used only for a kind the core has named, so both lookups turn from the
  // ellipsis to a name at the same moment.
  if (!remembered().names[static_cast<std::size_t>(indexOf(kind))]) return kindName(kind);
  switch (kind) {
    case Kind::person: return sentences.kindPerson();
    case Kind::company: return sentences.kindCompany();
    case Kind::client: return sentences.kindClient();
    case Kind::project: return sentences.kindProject();
    case Kind::custom: return sentences.kindSomethingElse();
    default: return kindName(kind);
  }
}

const QList<KindRow>& kindRows() { return remembered().rows; }

}  // namespace quillet::app
