// What the workspace shows with nothing open: its three areas side by side —
// the Original, the Safe text, the chat — each saying what will stand there,
// and under the first the question box, so that a question alone can begin.
#pragma once

#include "app_localizations.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

namespace quillet::app {

class TheThreePartsEmpty : public QWidget {
  Q_OBJECT

 public:
  TheThreePartsEmpty(AppLocalizations sentences, std::function<void(QString)> onAskAlone, QWidget* parent = nullptr);

 private:
  QWidget* part(const QString& caption, const QString& subtitle, const QString& description, QColor captionColour,
                QWidget* footer = nullptr);
};

}  // namespace quillet::app
