/*
 * Looks up message catalogues and walks a widget tree depth first, gathering a line of text for
 * each missing key or name.
 */
#include "controls_support.h"

#include "lookup_app_localizations.h"

#include <QAccessible>
#include <QLocale>
#include <QWidget>

namespace quillet::testing {

AppLocalizations catalogueOf(const QString& language) { return *lookupAppLocalizations(QLocale(language)); }

namespace {

void check(const QWidget& widget, QStringList& faults) {
  // A hidden widget ends the walk for everything beneath it.
  if (widget.isHidden()) return;
  if (widget.focusPolicy() & Qt::TabFocus) {
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&widget));
    // A widget with no accessible interface counts as having no name.
    const QString name = spoken ? spoken->text(QAccessible::Name) : QString();
    const QString what = QString::fromLatin1(widget.metaObject()->className());
    if (widget.objectName().isEmpty()) faults << what + QStringLiteral(" without a key");
    if (name.isEmpty()) faults << what + QStringLiteral(" '") + widget.objectName() + QStringLiteral("' without a name");
  }
  for (const QObject* child : widget.children()) {
    // Child windows, such as dialogs and menus, are left out, but the root may itself be a window.
    if (const auto* w = qobject_cast<const QWidget*>(child); w && !w->isWindow()) check(*w, faults);
  }
}

}  // namespace

QStringList controlsBreakingTheRule(const QWidget& root) {
  QStringList faults;
  check(root, faults);
  return faults;
}

}  // namespace quillet::testing
