// layout.json: the views of one language as the layout check read them,
// for other checks to read:
//   {"views": [{"name": "21-workspace-tapped-word", "window": [1280, 720],
//     "widgets": [{"key": "workspace-original-text", "class": "…",
//                  "rect": [x, y, w, h], "visible": [x, y, w, h],
//                  "textFits": true}, …]}, …]}
// and, for a document text view, "textInset": [left, right]: how far its
// lines stand in from its viewport's edges. A text with no key of its own (a
// plain label) is there too, under the name the reading gives it (the key
// around it, its class and the start of its text), with "keyed": false.
#pragma once

#include "layout_reading.h"

#include <QByteArray>

#include <vector>

namespace quillet::app::tour {

QByteArray layoutJson(const std::vector<ViewLayout>& views);

}  // namespace quillet::app::tour
