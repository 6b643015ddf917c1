// The root of the UI: it owns the one Ground for the life of the UI, follows
// the UI language of the settings, and hosts the screens. When the settings
// name another language that is really written, it makes that catalogue
// current, lays the window out in its direction, gives Qt's own texts that
// language and builds the screens again, once; state objects keep their
// state. The screens are the shell's, whose state lives as long as the root.
#pragma once

#include "core/sentences.h"

#include <QLocale>
#include <QPointer>
#include <QString>
#include <QTranslator>
#include <QWidget>

#include <memory>
#include <optional>

namespace quillet::app {

class Ground;
class ShellState;

class QuilletApp : public QWidget {
  Q_OBJECT

 public:
  // `startUpSentence`: why the core could not take its data directory, or
  // nothing. Starts the first refresh of the Ground.
  explicit QuilletApp(std::optional<QString> startUpSentence,
                      sentences::CatalogueLookup catalogues = sentences::builtInCatalogues(),
                      QWidget* parent = nullptr);
  ~QuilletApp() override;

  Ground& ground() const { return *ground_; }
  ShellState& shell() const { return *shell_; }
  // The locale of the language the UI speaks; English at first.
  QLocale uiLocale() const { return locale_; }
  // What the screens are built in now; gone with the next rebuild.
  QWidget* screens() const { return screens_; }

 signals:
  // The screens were built again in the UI language.
  void rebuilt();

 private:
  void languageMayHaveChanged();
  void build();
  QWidget* buildScreens();

  sentences::CatalogueLookup catalogues_;
  std::unique_ptr<Ground> ground_;
  QLocale locale_;
  std::unique_ptr<ShellState> shell_;
  QTranslator qtOwnTexts_;
  QPointer<QWidget> screens_;
};

}  // namespace quillet::app
