// The first thing a new user sees: the choice of the interface's language,
// what the program promises, and the way on to creating the vault. Until a
// language is chosen the screen speaks every language the interface is
// really written in, each in its own direction; from then on only the chosen
// one, in its direction, whatever the interface speaks around it. Nothing
// is kept until the user finishes; finishing is the shell's.
#pragma once

#include "app_localizations.h"
#include "core/sentences.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace quillet::app {

class FirstRunScreen : public QWidget {
  Q_OBJECT

 public:
  // `finish` takes the chosen language's code; the vault screen is to follow.
  FirstRunScreen(const sentences::CatalogueLookup& catalogues, std::function<void(const QString&)> finish,
                 QWidget* parent = nullptr);

  // The codes the page speaks, in their order: those the interface is
  // really written in, English always.
  QStringList languages() const;
  const std::optional<QString>& chosen() const { return chosen_; }
  bool inTheVaultStep() const { return vaultStep_; }

  void choose(const QString& code);
  void start();

 private:
  // The catalogue of a language the page speaks.
  const AppLocalizations& of(const QString& code) const;
  // Lays the page out anew for the choice and the step.
  void build();
  QWidget* theChips(QWidget* parent);
  QWidget* thePromise(QWidget* parent);
  QWidget* theVaultStep(QWidget* parent);

  std::function<void(const QString&)> finish_;
  QList<std::pair<QString, AppLocalizations>> spoken_;
  QWidget* page_ = nullptr;
  std::optional<QString> chosen_;
  bool vaultStep_ = false;
};

}  // namespace quillet::app
