// The tokens panel: every token that stands for a protected value of the
// open document, with its kind, where it came from, whether the user decided
// it and how far it is remembered; a token can be copied and its value shown
// for a moment. The core hides a value again when the reveal time is over:
// the panel has the open-document state compare its values with the core's
// once a second, and hides every value when it goes.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace quillet::app {

class Workbench;

class TokensPanel : public QWidget {
  Q_OBJECT

 public:
  TokensPanel(AppLocalizations sentences, Workbench& workbench, int width, QWidget* parent = nullptr);
  // Hides every revealed value, in the core and here.
  ~TokensPanel() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void reread();
  QWidget* rowOf(const TokenRow& row, const std::optional<QString>& value);

  AppLocalizations sentences_;
  QPointer<Workbench> workbench_;
  QTimer* sync_ = nullptr;
  QLabel* headSentence_ = nullptr;
  QWidget* listPage_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
  QLabel* empty_ = nullptr;
  // What the rows show now, so that a change elsewhere does not build them anew.
  std::optional<std::pair<QList<TokenRow>, QMap<QString, QString>>> shown_;
};

}  // namespace quillet::app
