/*
 * Turns the layouts read in one language into compact JSON, from the inside out: boxes into
 * widgets, widgets into views, views into the bytes returned.
 */
#include "layout_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillet::app::tour {

namespace {

QJsonArray aBox(const QRect& box) { return {box.x(), box.y(), box.width(), box.height()}; }

// A widget with nothing in sight gets "visible" [0, 0, 0, 0], wherever its empty rectangle lay.
QJsonObject aWidget(const PlacedWidget& widget) {
  QJsonObject read{{QStringLiteral("key"), widget.key},
                   {QStringLiteral("class"), widget.className},
                   {QStringLiteral("rect"), aBox(widget.rect)},
                   {QStringLiteral("visible"), aBox(widget.visible.isEmpty() ? QRect() : widget.visible)},
                   {QStringLiteral("textFits"), widget.textFits}};
  if (widget.textInset) {
    read.insert(QStringLiteral("textInset"), QJsonArray{widget.textInset->first, widget.textInset->second});
  }
  // Written only when false, so a reader takes a missing "keyed" as true.
  if (!widget.keyed) read.insert(QStringLiteral("keyed"), false);
  // Adds its fields to this same object, where an insert replaces an equal key: no field above may
  // be called "text", "direction", "align" or "others".
  addPaintedTexts(read, widget.painted);
  return read;
}

QJsonObject aView(const ViewLayout& view) {
  QJsonArray widgets;
  for (const PlacedWidget& widget : view.widgets) widgets.append(aWidget(widget));
  return {{QStringLiteral("name"), view.name},
          {QStringLiteral("window"), QJsonArray{view.window.width(), view.window.height()}},
          {QStringLiteral("widgets"), widgets}};
}

}  // namespace

// Views keep the order given; with none the result is {"views":[]}.
QByteArray layoutJson(const std::vector<ViewLayout>& views) {
  QJsonArray all;
  for (const ViewLayout& view : views) all.append(aView(view));
  return QJsonDocument(QJsonObject{{QStringLiteral("views"), all}}).toJson(QJsonDocument::Compact);
}

}  // namespace quillet::app::tour
