#include "screens/root/quillet_app.h"

#include "core/session_state/ground.h"
#include "screens/shell/q_shell.h"
#include "screens/shell/shell_state.h"

#include "qt_own_texts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace quillet::app {

QuilletApp::QuilletApp(std::optional<QString> startUpSentence, sentences::CatalogueLookup catalogues,
                       QWidget* parent)
    : QWidget(parent),
      catalogues_(std::move(catalogues)),
      ground_(std::make_unique<Ground>()),
      locale_(QStringLiteral("en")),
      shell_(std::make_unique<ShellState>(*ground_, std::move(startUpSentence))) {
  setObjectName(QStringLiteral("root"));
  // The window is titled after the program; the app's own name is the root's.
  setAccessibleName(QStringLiteral("Quillet"));
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  build();
  connect(ground_.get(), &Ground::changed, this, &QuilletApp::languageMayHaveChanged);
  ground_->refresh().detach();
}

QuilletApp::~QuilletApp() {
  disconnect(ground_.get(), nullptr, this, nullptr);
  // The screens read the state objects to their end.
  delete screens_.data();
  shell_.reset();
  ground_.reset();
  QCoreApplication::removeTranslator(&qtOwnTexts_);
}

void QuilletApp::languageMayHaveChanged() {
  const auto& home = ground_->home();
  const QString language = home ? home->settings().language() : QStringLiteral("en");
  const QLocale locale = sentences::theLocaleOf(language, catalogues_);
  if (locale == locale_) return;
  locale_ = locale;
  build();
  emit rebuilt();
}

void QuilletApp::build() {
  const AppLocalizations& catalogue = sentences::theSentencesAreNow(locale_, catalogues_);
  QLocale::setDefault(locale_);
  QCoreApplication::removeTranslator(&qtOwnTexts_);
  if (loadQtOwnTexts(qtOwnTexts_, catalogue.localeName())) QCoreApplication::installTranslator(&qtOwnTexts_);
  QGuiApplication::setLayoutDirection(catalogue.textDirection());
  if (screens_) {
    // It may be the sender of the notification that led here.
    screens_->hide();
    screens_->deleteLater();
  }
  screens_ = buildScreens();
  layout()->addWidget(screens_);
  // At once, not on the next turn of the event loop: no frame without them.
  screens_->show();
}

QWidget* QuilletApp::buildScreens() {
  return new QShell(sentences::current(), *shell_, catalogues_, this);
}

}  // namespace quillet::app
