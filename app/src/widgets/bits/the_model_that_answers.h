// The chip that says which model answers the next question, and lets the
// user choose another among the models that can be used now. Without such a
// model it leads to the settings, where an AI is connected.
#pragma once

#include "widgets/bits/head_chip.h"

#include "app_localizations.h"
#include "bridge/bridged_records.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QMenu;

namespace quillet::app {

class Ground;
class Workbench;

namespace the_model_that_answers {

// The chosen model's name; else the model of the one connected provider,
// "No AI connected" without one, and a word for each provider's own with
// several. A model id that no model lists stands as it is.
QString labelOf(const AppLocalizations& sentences, const QList<ModelDescriptor>& models,
                const std::optional<QString>& chosen, const QList<ProviderFact>& providers);

}  // namespace the_model_that_answers

class TheModelThatAnswers : public HeadChip {
  Q_OBJECT

 public:
  // `openSettings`: empty when the screen has no way to the settings.
  TheModelThatAnswers(AppLocalizations sentences, Ground& ground, Workbench& workbench,
                      std::function<void()> openSettings, QWidget* parent = nullptr);

  // The list of usable models while it is open.
  QMenu* menu() const;

 private:
  void reread();
  void pressed();

  AppLocalizations sentences_;
  Ground& ground_;
  Workbench& workbench_;
  std::function<void()> openSettings_;
  QPointer<QMenu> menu_;
};

}  // namespace quillet::app
