/*
 * Builds the workspace page out of plain parts: a row of doors, a progress line and a label naming
 * the open document. An empty callback for adding, reading back or the vault turns its door off,
 * and an empty one for removing leaves that door out. The shell's state is read once while the
 * page is built; after that its changed signal runs follow, which sets the add door and the
 * progress line. The doors keep copies of what they call, while the shell is held by reference.
 */
#include "screens/shell/stand_ins.h"

#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "screens/shell/shell_actions.h"
#include "screens/shell/shell_state.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/vault_forms/vault_key_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// A plain sheet in a colour of its own, so that a stand-in reads as a place.
class Sheet : public QWidget {
 public:
  Sheet(const QString& key, QRgb fill, QWidget* parent) : QWidget(parent), fill_(fill) {
    setObjectName(key);
    // Style sheet backgrounds stay off, as paintEvent fills the sheet itself.
    setAttribute(Qt::WA_StyledBackground, false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    Qc::panel(QColor::fromRgba(fill_), 0).paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }

 private:
  QRgb fill_;
};

// The door copies the action into its own connection, so the caller's function may go once this
// returns. An empty action gives a door that is shown but disabled and not connected, since
// calling an empty std::function throws.
QButton* aDoor(const QString& key, const QString& label, const std::function<void()>& action, QWidget* parent) {
  auto* door = new QButton(key, label, parent);
  door->setEnabled(static_cast<bool>(action));
  if (action) QObject::connect(door, &QButton::clicked, door, [action] { action(); });
  return door;
}

}  // namespace

QWidget* workspaceStandIn(const AppLocalizations& sentences, ShellState& shell, const ShellActions& actions,
                          QWidget* parent) {
  auto* page = new Sheet(u"workspace"_s, Qc::page, parent);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(10);

  auto* wayIn = new QHBoxLayout();
  auto* add = aDoor(u"the-way-in-add"_s, sentences.addADocumentPdfWordOrText(), actions.begin, page);
  wayIn->addWidget(add);
  wayIn->addWidget(aDoor(u"workspace-read-back"_s, sentences.readBackPanel(), actions.readBack, page));
  if (actions.removeTheDocument) {
    wayIn->addWidget(aDoor(u"workspace-remove-document"_s, sentences.close(), actions.removeTheDocument, page));
  }
  wayIn->addStretch(1);
  wayIn->addWidget(aDoor(u"workspace-open-vault"_s, sentences.vaultButton(), actions.openTheVault, page));
  // Copied out first: the lambda runs long after this call, when the reference to actions may no
  // longer hold.
  auto settings = actions.settings;
  wayIn->addWidget(aDoor(u"settings-door"_s, sentences.settings(), [settings] { settings(std::nullopt); }, page));
  column->addLayout(wayIn);

  // The progress line while a document is opened or read back.
  auto* busy = new QWidget(page);
  busy->setObjectName(u"the-way-in-scanning"_s);
  auto* busyRow = new QHBoxLayout(busy);
  busyRow->setContentsMargins(0, 0, 0, 0);
  auto* spinner = new QProgressBar(busy);
  // A range from 0 to 0 makes Qt show a moving bar with no percentage.
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedSize(96, 6);
  spinner->setAccessibleName(sentences.scanning());
  busyRow->addWidget(spinner);
  busyRow->addWidget(plainLabel(sentences.scanning(), fontOfSize(13), QColor::fromRgba(Qc::body), busy));
  busyRow->addStretch(1);
  column->addWidget(busy);

  const Workbench* open = shell.workbench();
  // Without a workbench, or with one that has no snapshot yet, the name stays empty and the label
  // below invites the user to add a document instead.
  const QString name = open && open->snapshot() ? open->snapshot()->document().name() : QString();
  auto* document = plainLabel(name.isEmpty() ? sentences.addADocumentOrWriteToTheAi() : name, fontOfSize(15, QFont::DemiBold),
                              QColor::fromRgba(Qc::ink), page);
  document->setObjectName(u"workspace-document"_s);
  column->addWidget(document);
  column->addStretch(1);

  auto follow = [&shell, add, busy] {
    add->setEnabled(!shell.opening());
    busy->setVisible(shell.opening());
  };
  // Run once by hand, because the signal tells only of later changes.
  follow();
  // The page is the context object, so the connection ends with it and follow never touches a
  // deleted add or busy.
  QObject::connect(&shell, &ShellState::changed, page, follow);
  return page;
}

}  // namespace quillet::app
