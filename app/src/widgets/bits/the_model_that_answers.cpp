/*
 * Keeps a chip's label, glyphs, tool tip and enabled state in step with the providers and models,
 * and opens a menu to choose from. A change in the ground or the workbench runs reread(), which
 * works everything out anew and keeps nothing. A click runs pressed(), which lists the connected
 * models or, without any, calls the settings action. A choice goes to the workbench, and the chip
 * shows it once the workbench signals a change.
 */
#include "widgets/bits/the_model_that_answers.h"

#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "widgets/bits/painted_text.h"

#include <QMenu>

#include <algorithm>

namespace quillet::app {

namespace {

QList<ModelDescriptor> usable(const QList<ModelDescriptor>& models) {
  QList<ModelDescriptor> now;
  std::ranges::copy_if(models, std::back_inserter(now), [](const ModelDescriptor& m) { return m.connected(); });
  return now;
}

QList<ProviderFact> connected(const Ground& ground) {
  QList<ProviderFact> connected;
  // Without a home there are no providers to ask, which counts as none connected.
  if (!ground.home()) return connected;
  std::ranges::copy_if(ground.home()->providers(), std::back_inserter(connected),
                       [](const ProviderFact& p) { return p.connected(); });
  return connected;
}

QString nameOf(const QList<ModelDescriptor>& models, const QString& id) {
  const auto found = std::ranges::find_if(models, [&](const ModelDescriptor& m) { return m.id() == id; });
  return found == models.end() ? id : found->name();
}

}  // namespace

namespace the_model_that_answers {

QString labelOf(const AppLocalizations& sentences, const QList<ModelDescriptor>& models,
                const std::optional<QString>& chosen, const QList<ProviderFact>& providers) {
  // An explicit choice wins whatever is connected. Otherwise only connected providers count: of
  // three with one connected, the size is 1 and that provider's model is named; with two
  // connected, the general sentence stands.
  if (chosen) return nameOf(models, *chosen);
  QList<ProviderFact> connected;
  std::ranges::copy_if(providers, std::back_inserter(connected), [](const ProviderFact& p) { return p.connected(); });
  if (connected.isEmpty()) return sentences.noAiConnected();
  if (connected.size() == 1) return nameOf(models, connected.first().model());
  return sentences.asEachProviderIsConfigured();
}

}  // namespace the_model_that_answers

TheModelThatAnswers::TheModelThatAnswers(AppLocalizations sentences, Ground& ground, Workbench& workbench,
                                         std::function<void()> openSettings, QWidget* parent)
    : HeadChip(QStringLiteral("the-model-that-answers"), parent),
      sentences_(std::move(sentences)),
      ground_(ground),
      workbench_(workbench),
      openSettings_(std::move(openSettings)) {
  connect(&ground_, &Ground::changed, this, &TheModelThatAnswers::reread);
  connect(&workbench_, &Workbench::changed, this, &TheModelThatAnswers::reread);
  connect(this, &QAbstractButton::clicked, this, &TheModelThatAnswers::pressed);
  // The signals tell only of later changes, so the first state is read here.
  reread();
}

QMenu* TheModelThatAnswers::menu() const { return menu_; }

void TheModelThatAnswers::reread() {
  const QList<ProviderFact> providers = ground_.home() ? ground_.home()->providers() : QList<ProviderFact>();
  setLabel(the_model_that_answers::labelOf(sentences_, workbench_.models(), workbench_.model(), providers));
  // The glyph follows the providers while the chevron and tool tip follow the usable models, so a
  // connected provider without a usable model gives a sparkle beside a muted chevron.
  const bool anyConnected = !connected(ground_).isEmpty();
  setGlyph(anyConnected ? Glyph::sparkle : Glyph::cloudStruck, QColor::fromRgba(anyConnected ? Qc::accent : Qc::caption));
  const bool choosing = !usable(workbench_.models()).isEmpty();
  setTrailing(Glyph::chevronDown, QColor::fromRgba(choosing ? Qc::secondary : Qc::caption));
  if (choosing) {
    setToolTip(sentences_.chooseWhichModelAnswers());
  } else {
    setToolTip(openSettings_ ? sentences_.connectAnAiInSettings() : sentences_.noProviderIsConnected());
  }
  setAccessibleDescription(toolTip());
  // Enabled just when pressed() has something to do: models to list, or a settings action to call.
  setEnabled(choosing || openSettings_);
}

void TheModelThatAnswers::pressed() {
  // Read again at the click, so the menu lists the models as they are now.
  const QList<ModelDescriptor> models = usable(workbench_.models());
  if (models.isEmpty()) {
    if (openSettings_) openSettings_();
    return;
  }
  // The menu deletes itself on closing, which nulls the QPointer; one still there is given up
  // before the new one takes its place.
  if (menu_) menu_->deleteLater();
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("the-model-that-answers-menu"));
  menu_->setAttribute(Qt::WA_DeleteOnClose);
  for (const ModelDescriptor& model : models) {
    QAction* entry = menu_->addAction(ledByItsDirection(model.name(), menu_->layoutDirection()));
    entry->setCheckable(true);
    // With no model chosen the optional is empty and equals no id, so no entry is checked.
    entry->setChecked(workbench_.model() == std::optional(model.id()));
    // The handler holds its own copy of the id, because popup() returns at once and the list is
    // gone by the time an entry is triggered.
    const QString id = model.id();
    connect(entry, &QAction::triggered, this, [this, id] { workbench_.chooseModel(id); });
  }
  // The menu hangs from the chip's start edge, which is the right one in right-to-left text.
  const QPoint under = isRightToLeft() ? rect().bottomRight() : rect().bottomLeft();
  menu_->popup(mapToGlobal(under));
}

}  // namespace quillet::app
