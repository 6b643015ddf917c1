// Every view of a folder scaled down in a grid, each with its name under it,
// as contact-sheet.png beside them.
#pragma once

#include <QDir>
#include <QStringList>

namespace quillet::app::tour {

// `names`: the views, each saved in the folder as NAME.png.
bool aContactSheet(const QDir& folder, const QStringList& names);

}  // namespace quillet::app::tour
