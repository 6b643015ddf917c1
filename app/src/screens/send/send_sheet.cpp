/*
 * Builds the sheet through which a document's protected text is copied, saved as a PDF or sent to
 * a provider, and opens it over a window. The free functions choose wording and file names from
 * plain values, and the widget class shows them. State flows one way: a button's coroutine changes
 * flags such as `busy_`, `saving_` or `trouble_` and then calls `reread()`, which writes flags and
 * the current payload into the widgets. The same `reread()` answers the `changed` signals of the
 * ground and the workbench. The coroutines ask `session_state` what may leave before they hand
 * anything out, and check `stillShown()` again after their waits.
 */
#include "screens/send/send_sheet.h"

#include "bridge/bridge_entry.h"
#include "bridge/settings_copies.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/protected_pdf/file_names.h"
#include "core/protected_pdf/payload_content.h"
#include "core/protected_pdf/protected_pdf_folder.h"
#include "core/protected_pdf/save_in_documents.h"
#include "core/session_state/ground.h"
#include "core/session_state/session_names.h"
#include "core/session_state/text_languages.h"
#include "core/session_state/what_may_leave.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "core/the_clipboard.h"
#include "screens/send/the_name_for_the_file.h"
#include "widgets/bits/band_frame.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/the_model_that_answers.h"
#include "widgets/bits/trouble.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include <utility>

namespace quillet::app {

using namespace Qt::Literals::StringLiterals;

namespace send_sheet {

QString headLine(const AppLocalizations& sentences, const std::optional<PayloadView>& payload) {
  if (!payload) return sentences.thereIsNothingToSend();
  return sentences.valuesReplacedCharacters(payload->tokens(), quint64(payload->text().size()));
}

// A missing payload and a payload without a session are answered alike; what differs is whether a
// way out would begin a session. With a session, a house name is left out because the number
// already says it, while a name of the user's own is shown beside the number.
QString whoseNames(const AppLocalizations& sentences, const std::optional<PayloadView>& payload,
                   bool aSessionWouldBeBorn) {
  if (!payload || !payload->session()) {
    return aSessionWouldBeBorn ? sentences.noSessionYetAnyDoorBeginsOne() : sentences.noSessionNamesForThisDocument();
  }
  const PayloadSession& session = *payload->session();
  const QString named = session_state::isTheHouseName(session.name(), session.number())
                            ? sentences.sessionNumber(session.number())
                            : sentences.sessionNumberNamed(session.number(), messages::theirOwnWord(session.name()));
  return sentences.theseNamesAreThisSessions(named);
}

// Nought gives an empty string, 1 the singular sentence and 2 or more the counted one. `reread()`
// hides the strip at nought, so the empty text does not leave an empty box.
QString stillOpen(const AppLocalizations& sentences, quint32 suggestions) {
  if (suggestions == 0) return QString();
  return suggestions == 1 ? sentences.oneSuggestionStillOpenSend() : sentences.suggestionsStillOpenSend(suggestions);
}

// `reread()` makes the same choice itself, from the button's "local" property, so a change of
// wording has to be made in both places.
QString sendLabel(const AppLocalizations& sentences, const ProviderFact& provider, bool asking) {
  if (asking) return sentences.sending();
  return sentences.sendToNamed(provider.local() ? sentences.localAi() : sentences.directApi());
}

// This text is also part of what `rebuildProviders()` compares: a new model, address or
// session-only key changes the line and so brings new buttons and lines.
QString providerLine(const AppLocalizations& sentences, const ProviderFact& provider) {
  // Each part as the provider's settings give it, in its own order in a
  // right-to-left line too.
  QString line = messages::asTheyWroteIt(provider.protocol()) + u" · "_s + messages::theirOwnWord(provider.model()) +
                 u" · "_s + messages::asTheyWroteIt(provider.address());
  if (provider.credential() == CredentialState::sessionOnly) line += sentences.providerKeyThisRunOnly();
  return line;
}

// Tries the candidates in their order and takes the first that does not exist in the folder: with
// the first on disk and the second free, the second is returned. The answer is a forecast for
// display, since nothing is reserved on disk.
QString protectedFileName(const QString& folder, const QString& documentName, const QString& sessionName) {
  const QString base = protected_pdf::protectedBaseName(documentName, sessionName, protected_pdf::namingDay());
  if (base.isEmpty()) return QString();
  const QStringList candidates = protected_pdf::candidateFileNames(base);
  // Without a folder there is nothing to look into, so the first candidate stands unchecked.
  // `saveAsPdf()` gets here when the folder could not be found out.
  if (folder.isEmpty()) return candidates.first();
  for (const QString& candidate : candidates) {
    if (!QFileInfo::exists(protected_pdf::inside(folder, candidate))) return candidate;
  }
  // Every name is taken: the save says so.
  return candidates.first();
}

namespace {

// Name of a dynamic property on the window the sheet opens over. Keeping the mark there, and not
// in a global, lets different windows each have a sheet of their own.
const char kOpening[] = "quillet-send-sheet-opening";

}  // namespace

Task<std::optional<bool>> theWayToTheDoors(QWidget* over, AppLocalizations sentences, Ground* groundGiven,
                                           Workbench* workbenchGiven, std::function<void()> openSettings) {
  // One sheet at a time, also while the settings are saved before it shows.
  if (over->property(kOpening).toBool()) co_return std::nullopt;
  // Set before the first wait, so a second click during the save of the settings finds it and
  // completes with none. Each way out below has to clear it again, or this window could not open
  // the sheet any more.
  over->setProperty(kOpening, true);
  const QPointer<Ground> ground(groundGiven);
  const QPointer<Workbench> workbench(workbenchGiven);
  // The settings are written only when the column is still closed; an open column costs no save
  // and no wait.
  if (ground && ground->home() && !ground->home()->settings().safeColumnOpen()) {
    // The safe column stands open behind the sheet, showing what would leave.
    const Settings opened = withLayout(ground->home()->settings(), {.safeColumnOpen = true});
    // The result of the save is not looked at: the sheet opens whether or not the layout could be
    // stored.
    co_await ground->saveConfig(opened);
  }
  // The wait may have outlasted the document, the ground or the window's visibility. The
  // `QPointer`s turn null when their objects are destroyed, which the bare parameters would not
  // show.
  if (!ground || !workbench || !over->isVisible()) {
    over->setProperty(kOpening, false);
    co_return std::nullopt;
  }
  Overlay::Fit fit;
  fit.maxWidth = kMaxWidth;
  fit.maxHeight = kMaxHeight;
  // The factory captures by reference, which holds because these locals live in the coroutine's
  // frame until it ends. It moves `openSettings` out, so it is good for one sheet.
  const Pending<std::optional<bool>> shown = ask<bool>(
      over,
      [&](Answering<bool> answering) {
        return new SendSheet(sentences, *ground, *workbench, std::move(openSettings), std::move(answering));
      },
      fit);
  const std::optional<bool> result = co_await shown;
  // Cleared once the sheet has been answered or dismissed, not when it appears, so the mark covers
  // the whole time it is open.
  over->setProperty(kOpening, false);
  co_return result;
}

void openTheSendSheet(QWidget* over, const AppLocalizations& sentences, Ground& ground, Workbench& workbench,
                      std::function<void()> openSettings) {
  // Detached because a click handler has nobody to wait for the answer; true, false and none are
  // all dropped here.
  theWayToTheDoors(over, sentences, &ground, &workbench, std::move(openSettings)).detach();
}

}  // namespace send_sheet

namespace {

// Written off the UI thread; a written file counts as taken out, like a copy,
// also when the sheet was closed meanwhile. It belongs to the workbench.
Task<protected_pdf::PdfSaved> saveAndRemember(Workbench* workbench, AppLocalizations sentences, QString name,
                                              QString sessionName, protected_pdf::ProtectedPdfContent content) {
  // Name, session name and content are parameters taken by value, so they live in this coroutine's
  // frame and do not depend on the sheet's members.
  const protected_pdf::PdfSaved saved =
      co_await protected_pdf::saveProtectedPdfInDocuments(workbench, sentences, name, sessionName, content);
  // The path is set only for a file that was written; a failed save leaves the workbench's memory
  // of what was taken out as it was.
  if (saved.path) workbench->rememberCopiedPayload();
  co_return saved;
}

}  // namespace

// A door: its panel and the column its content goes in.
struct SendSheet::Door {
  // Neither pointer owns anything: the box is a child of the sheet and the column belongs to the
  // box, so a `Door` can be copied and dropped freely.
  PanelBox* box;
  QVBoxLayout* content;
};

// The base class is initialised before the members, so it can still copy `sentences` before that
// is moved into `sentences_`. From then on the body has to use the member.
SendSheet::SendSheet(AppLocalizations sentences, Ground& ground, Workbench& workbench,
                     std::function<void()> openSettings, Answering<bool> answering)
    : DialogCard(sentences, send_sheet::kKey.toString(), QString()),
      sentences_(std::move(sentences)),
      ground_(&ground),
      workbench_(&workbench),
      openSettings_(std::move(openSettings)),
      answering_(std::move(answering)) {
  // The card gets an empty title because `buildHead()` draws its own with a close button; the
  // spoken name gives assistive technology the title all the same.
  setSpokenName(sentences_.whoAnswers());
  setBodyKey(send_sheet::kBodyKey.toString());
  buildHead();
  buildBody();
  buildFooter();
  // Must come after the three build steps, since it writes to the labels and buttons they create
  // without checking for null. It also fills in the texts they left empty.
  reread();
  connect(&ground, &Ground::changed, this, &SendSheet::reread);
  connect(&workbench, &Workbench::changed, this, &SendSheet::reread);
  // Without its document there is nothing left to send.
  connect(&workbench, &QObject::destroyed, this, [answering = answering_] { answering.dismiss(); });
  // The picker offers the providers' current models.
  workbench.refreshModels().detach();
}

// None stands for three cases alike: the workbench is gone, it has no snapshot, or the snapshot
// has no payload. It is read anew on each call, so callers see the present document.
std::optional<PayloadView> SendSheet::payload() const {
  if (!workbench_ || !workbench_->snapshot()) return std::nullopt;
  return workbench_->snapshot()->payload();
}

// Keeps the order in which the ground lists the providers, which becomes the order of the buttons.
// Without a ground or its home the list is empty, and the sheet then shows the way to the
// settings.
QList<ProviderFact> SendSheet::connectedProviders() const {
  QList<ProviderFact> connected;
  if (!ground_ || !ground_->home()) return connected;
  for (const ProviderFact& provider : ground_->home()->providers()) {
    if (provider.connected()) connected.append(provider);
  }
  return connected;
}

void SendSheet::buildHead() {
  auto* head = new QWidget(this);
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  auto* words = new QVBoxLayout;
  words->setSpacing(4);
  QLabel* title = wrappedLabel(sentences_.whoAnswers(), fontOfSize(18, QFont::DemiBold), Qc::ink,
      QStringLiteral("send-sheet-title"));
  words->addWidget(title);
  headLine_ = wrappedLabel(QString(), fontOfSize(13, QFont::Normal), Qc::body, QStringLiteral("send-sheet-head-line"));
  words->addWidget(headLine_);
  row->addLayout(words, 1);
  auto* close = new QButton(QStringLiteral("send-sheet-close"), QString(), head);
  close->setGlyph(Glyph::cross);
  close->setToolTip(sentences_.close());
  close->setAccessibleName(sentences_.close());
  connect(close, &QAbstractButton::clicked, this, [this] { answering_.dismiss(); });
  row->addWidget(close, 0, Qt::AlignTop);
  addAboveBody(head);

  auto* line = new QWidget(this);
  line->setFixedHeight(1);
  // A plain widget does not paint its palette's window colour unless this is on; without it the
  // one pixel line would not show.
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(Qc::hairline));
  line->setPalette(palette);
  addAboveBody(line);
}

// Adds a panel at the end of the body, so the order of the calls is the order on screen. The key
// also names the explanation label, as key plus "-what", and `buildBody()` finds the direct door's
// label by that name.
SendSheet::Door SendSheet::addDoor(const QString& key, const QString& title, const QString& what) {
  auto* box = new PanelBox(Qc::panel(QColor::fromRgba(Qc::white), 12), this);
  box->setObjectName(key);
  box->setAccessibleName(title);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(8);
  column->addWidget(wrappedLabel(title, fontOfSize(14.5, QFont::Bold), Qc::ink));
  QLabel* explanation = wrappedLabel(what, fontOfSize(13, QFont::Normal), Qc::body, key + u"-what"_s);
  column->addWidget(explanation);
  body()->addWidget(box);
  return Door{box, column};
}

// The sentence is shown in any case; the button is added only when the caller gave an action, so
// an empty function is never called.
QWidget* SendSheet::toTheSettings(const QString& key, const QString& sentence, QWidget* parent) {
  auto* block = new QWidget(parent);
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  QLabel* said = wrappedLabel(sentence, fontOfSize(13, QFont::Normal), Qc::secondary, key + u"-said"_s);
  column->addWidget(said);
  if (openSettings_) {
    auto* open = new QButton(key, sentences_.openSettings(), block);
    open->setGlyph(Glyph::tune);
    connect(open, &QAbstractButton::clicked, this, [this] {
      // Copied first because dismissing may bring the end of the sheet and with it
      // `openSettings_`. The local copy stays valid for the call that follows.
      const std::function<void()> action = openSettings_;
      answering_.dismiss();
      action();
    });
    column->addWidget(open, 0, Qt::AlignLeading);
  }
  return block;
}

void SendSheet::buildBody() {
  QVBoxLayout* column = body();
  column->setSpacing(12);

  // Which model answers.
  auto* model = new PanelBox(Qc::panel(QColor::fromRgba(Qc::white), 12), this);
  model->setObjectName(QStringLiteral("send-sheet-model"));
  auto* modelRow = new QHBoxLayout(model);
  modelRow->setContentsMargins(16, 10, 16, 10);
  modelRow->setSpacing(12);
  modelRow->addWidget(plainLabel(sentences_.modelLabel(), fontOfSize(13, QFont::DemiBold), QColor::fromRgba(Qc::caption), model));
  // Stays empty when there is no way to the settings, so the model picker is handed an empty
  // function, not one that would call an empty action. The inner copy is needed for the same
  // reason as in `toTheSettings()`.
  std::function<void()> closeThenSettings;
  if (openSettings_) {
    closeThenSettings = [this] {
      const std::function<void()> action = openSettings_;
      answering_.dismiss();
      action();
    };
  }
  modelRow->addWidget(new TheModelThatAnswers(sentences_, *ground_, *workbench_, std::move(closeThenSettings), model));
  modelRow->addStretch(1);
  column->addWidget(model);

  // This strip and the lines below it start without text; `reread()` fills them and decides which
  // are visible.
  stillOpen_ = new Trouble(sentences_, QString(), this);
  stillOpen_->setObjectName(QStringLiteral("send-sheet-still-open"));
  column->addWidget(stillOpen_);
  whoseNames_ = wrappedLabel(QString(), fontOfSize(13, QFont::Normal), Qc::caption,
      QStringLiteral("send-sheet-whose-names"));
  column->addWidget(whoseNames_);
  saidLine_ = wrappedLabel(QString(), fontOfSize(13, QFont::DemiBold), Qc::confirmation,
      QStringLiteral("send-sheet-said"));
  column->addWidget(saidLine_);
  troubleStrip_ = new Trouble(sentences_, QString(), this);
  troubleStrip_->setObjectName(QStringLiteral("send-sheet-trouble"));
  column->addWidget(troubleStrip_);

  // By hand.
  const Door manual = addDoor(QStringLiteral("send-sheet-manual"), sentences_.manualAi(), sentences_.manualAiSheetWhat());
  auto* buttons = new QWidget(manual.box);
  auto* buttonRow = new FlowLayout(buttons);
  copy_ = new QButton(QStringLiteral("send-sheet-copy"), sentences_.copyProtected(), buttons);
  save_ = new QButton(QStringLiteral("send-sheet-save"), sentences_.saveAsPdf(), buttons);
  save_->setGlyph(Glyph::document);
  // Each keeps the width of its longer label: "Save as PDF" stays put
  // when the copy is done.
  copy_->setLabelsItTakes({sentences_.copyProtected(), sentences_.copied()});
  save_->setLabelsItTakes({sentences_.saveAsPdf(), sentences_.saving()});
  buttonRow->addWidget(copy_);
  buttonRow->addWidget(save_);
  manual.content->addWidget(buttons);
  savedLine_ = wrappedLabel(QString(), fontOfSize(13, QFont::Normal), Qc::confirmation,
      QStringLiteral("send-sheet-saved"));
  // Lets the user mark the saved path with the mouse and copy it.
  selectableText(*savedLine_, Qt::TextSelectableByMouse);
  manual.content->addWidget(savedLine_);
  connect(copy_, &QAbstractButton::clicked, this, [this] { copyProtected().detach(); });
  connect(save_, &QAbstractButton::clicked, this, [this] { saveAsPdf().detach(); });

  // Straight to a provider: its buttons and lines follow the connected ones.
  const Door direct = addDoor(QStringLiteral("send-sheet-direct"), sentences_.directApi(), QString());
  // Found by the door's key plus "-what". The key here and the suffix in `addDoor()` have to
  // agree, because `reread()` uses this pointer without a null check.
  directWhat_ = direct.box->findChild<QLabel*>(QStringLiteral("send-sheet-direct-what"));
  auto* providers = new QWidget(this);
  providers_ = new QVBoxLayout(providers);
  providers_->setContentsMargins(0, 0, 0, 0);
  providers_->setSpacing(8);
  direct.content->addWidget(providers);
  // Stands in the sheet's body below the direct door's panel, not inside it. It holds the
  // providers' lines and the link to the settings, and `reread()` hides it as a whole when no
  // provider is connected.
  providersAfter_ = new QWidget(this);
  auto* after = new QVBoxLayout(providersAfter_);
  after->setContentsMargins(0, 0, 0, 0);
  after->setSpacing(6);
  column->addWidget(providersAfter_);

  // A model on this computer.
  const Door local = addDoor(QStringLiteral("send-sheet-local"), sentences_.localAi(), sentences_.localAiSheetWhat());
  // This door leads to the settings and has no send button. A connected local provider gets its
  // button in the direct door's list, labelled as local AI.
  local.content->addWidget(toTheSettings(QStringLiteral("send-sheet-settings-local"), sentences_.aModelOnThisComputer(), local.box));
  column->addStretch(1);
}

void SendSheet::buildFooter() {
  auto* footer = new QWidget(this);
  footer->setObjectName(send_sheet::kFooterKey.toString());
  auto* row = new QHBoxLayout(footer);
  row->setContentsMargins(0, 0, 0, 0);
  auto* cancel = new QButton(QStringLiteral("cancel"), sentences_.cancelForm(), footer);
  connect(cancel, &QAbstractButton::clicked, this, [this] { answering_.dismiss(); });
  row->addWidget(cancel);
  row->addStretch(1);
  addBelowBody(footer);
}

// Replaces the provider widgets only when what they show has changed. `reread()` runs on every
// change of the workbench or ground, and building anew each time would take focus and pressed
// state from the buttons.
void SendSheet::rebuildProviders() {
  const QList<ProviderFact> connected = connectedProviders();
  QList<QString> shown;
  for (const ProviderFact& provider : connected) {
    // One string per provider: its id, its visible line, and "local" or "remote", parted by line
    // breaks. The kind is included because it decides the label, though the line does not show it.
    shown << provider.id() + u'\n' + send_sheet::providerLine(sentences_, provider) + u'\n' +
                 (provider.local() ? u"local"_s : u"remote"_s);
  }
  // An optional that was never set is unequal even to an empty list, so the first call always
  // builds, also with no provider connected. Later calls with the same list end here.
  if (providersShown_ == shown) return;
  providersShown_ = shown;
  // Emptied before the widgets go, so that the list keeps no pointer to a removed button, also on
  // the early return for no providers.
  sendButtons_.clear();
  const auto empty = [](QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
      if (QWidget* widget = item->widget()) {
        // Hidden and taken out at once, but deleted later from the event loop: the button whose
        // click led here may still be sending its signal.
        widget->hide();
        widget->setParent(nullptr);
        widget->deleteLater();
      }
      // `takeAt()` hands the item to the caller. Deleting it frees the layout's entry, not the
      // widget, which was dealt with above.
      delete item;
    }
  };
  empty(providers_);
  empty(providersAfter_->layout());

  QWidget* holder = providers_->parentWidget();
  if (connected.isEmpty()) {
    providers_->addWidget(toTheSettings(QStringLiteral("send-sheet-settings-direct"), sentences_.noProviderIsConnected(), holder));
    return;
  }
  // The cast holds because `buildBody()` gave this widget a `QVBoxLayout`.
  auto* after = static_cast<QVBoxLayout*>(providersAfter_->layout());
  for (const ProviderFact& provider : connected) {
    // Created without a label: `reread()`, the one caller of this method, sets label and enabled
    // state right afterwards.
    auto* send = new QButton(u"send-sheet-send-"_s + provider.id(), QString(), holder);
    send->setFilled(true);
    send->setGlyph(Glyph::arrowToEnd);
    send->setProperty("provider", provider.id());
    send->setProperty("local", provider.local());
    // The id is captured by value, since `provider` refers into a list that ends with this method.
    connect(send, &QAbstractButton::clicked, this, [this, id = provider.id()] { sendTo(id).detach(); });
    providers_->addWidget(send, 0, Qt::AlignLeading);
    sendButtons_ << send;
    QLabel* line = wrappedLabel(send_sheet::providerLine(sentences_, provider), fontOfSize(12.5, QFont::Normal),
                                Qc::caption, u"send-sheet-provider-"_s + provider.id());
    after->addWidget(line);
  }
  after->addWidget(toTheSettings(QStringLiteral("send-sheet-settings-address"), sentences_.theAddressTheModelTheKey(), providersAfter_));
}

// The one place where state reaches the widgets. It can be called at any time and as often as
// needed, because it derives everything from the flags, the payload and the connected providers.
void SendSheet::reread() {
  if (!workbench_ || !ground_) return;
  const std::optional<PayloadView> view = payload();
  const quint32 open = view ? view->openSuggestions() : 0;

  headLine_->setText(send_sheet::headLine(sentences_, view));
  stillOpen_->setText(send_sheet::stillOpen(sentences_, open));
  stillOpen_->setVisible(open > 0);
  whoseNames_->setText(send_sheet::whoseNames(sentences_, view, ground_->aSessionWouldBeBorn()));
  saidLine_->setText(said_.value_or(QString()));
  saidLine_->setVisible(said_.has_value());
  troubleStrip_->setText(trouble_.value_or(QString()));
  troubleStrip_->setVisible(trouble_.has_value());

  copy_->setLabel(copied_ ? sentences_.copied() : sentences_.copyProtected());
  copy_->setGlyph(copied_ ? Glyph::check : Glyph::copy);
  // Waiting suggestions do not disable the button. The click is allowed, and the refusal that
  // comes back leads to the waiting word or to a line in the sheet.
  copy_->setEnabled(view.has_value() && !busy_);
  save_->setLabel(saving_ ? sentences_.saving() : sentences_.saveAsPdf());
  save_->setEnabled(view.has_value() && !saving_ && !busy_);
  // Without a path the old text stays in the label, which is hidden just below.
  if (savedPath_) {
    savedLine_->setText(sentences_.savedToWhere(messages::theirOwnWord(*savedPath_)) + u'\n' + sentences_.whatThePdfHolds());
  }
  savedLine_->setVisible(savedPath_.has_value());

  // Has to run before the lines below, which read `sendButtons_` to choose the door's explanation
  // and to label the buttons.
  rebuildProviders();
  const bool any = !sendButtons_.isEmpty();
  directWhat_->setText(any ? sentences_.directApiSheetWhatConnected() : sentences_.directApiSheetWhatRemote());
  providersAfter_->setVisible(any);
  // The workbench may be asking from somewhere else than this sheet; `sending_` covers the stretch
  // in which this sheet's own request is still being prepared.
  const bool asking = workbench_->asking() || sending_;
  for (QButton* send : std::as_const(sendButtons_)) {
    const bool local = send->property("local").toBool();
    send->setLabel(asking ? sentences_.sending()
                          : sentences_.sendToNamed(local ? sentences_.localAi() : sentences_.directApi()));
    send->setEnabled(view.has_value() && !asking && !busy_);
  }
  // What the body shows changes its height; the overlay re-fits the sheet.
  updateGeometry();
}

// `lit` means the review has opened at a waiting word: the sheet then closes with false and shows
// no trouble. Otherwise the refusal is shown, or a general sentence that nothing left when no
// reason was given.
void SendSheet::stepAsideOrReport(const std::optional<QString>& refused, const std::optional<QString>& said, bool lit) {
  if (said) said_ = said;
  if (lit) {
    // The review shows the waiting word the refusal is about.
    answering_.give(false);
    return;
  }
  trouble_ = the_clipboard::andTheClipboardIsEmpty(refused.value_or(sentences_.nothingLeftTheMachine()));
  reread();
}

// Marks itself busy and rereads before the wait, so the other ways out are disabled while the
// session is begun and the payload read.
Task<> SendSheet::copyProtected() {
  if (busy_ || !stillShown() || !ground_) co_return;
  busy_ = true;
  reread();
  const session_state::WhatMayLeave leave = co_await session_state::beginThenRead(*ground_, *workbench_);
  busy_ = false;
  if (!stillShown()) co_return;
  if (!leave.view) {
    stepAsideOrReport(leave.refused, leave.said, leave.lit);
    co_return;
  }
  // The text comes from the view returned by the wait, not from the one on display before it: a
  // session begun on the way can change the names in it.
  the_clipboard::putOnTheClipboard(leave.view->text());
  workbench_->rememberCopiedPayload();
  copied_ = true;
  trouble_.reset();
  // An earlier sentence is kept when this way out brought none, so news of a begun session is not
  // wiped by a later copy.
  if (leave.said) said_ = leave.said;
  reread();
}

Task<> SendSheet::sendTo(QString provider) {
  if (busy_ || !stillShown() || !ground_) co_return;
  busy_ = true;
  // `busy_` alone disables the buttons; `sending_` also changes the send buttons' labels. Copying
  // sets just the first, so they do not claim to send.
  sending_ = true;
  reread();
  const session_state::WhatMayLeave leave =
      co_await session_state::beginThenAsk(*ground_, *workbench_, std::move(provider));
  busy_ = false;
  sending_ = false;
  if (!stillShown()) co_return;
  // Both are needed for success: no refusal and a view that left. Giving true closes the sheet, so
  // no reread follows.
  if (!leave.refused && leave.view) {
    answering_.give(true);
    co_return;
  }
  stepAsideOrReport(leave.refused, leave.said, leave.lit);
}

// Stays busy through three waits: reading the payload, finding the folder and asking for the name.
// The writing itself is marked by `saving_` instead, so copying and sending are possible again
// while the file is written.
Task<> SendSheet::saveAsPdf() {
  if (busy_ || saving_ || !stillShown() || !ground_) co_return;
  busy_ = true;
  reread();
  // Read first: the file is named after the conversation too, which may be
  // begun on the way, and the name dialog shows the whole file name.
  const session_state::WhatMayLeave leave = co_await session_state::beginThenRead(*ground_, *workbench_);
  if (!stillShown()) co_return;
  if (!leave.view) {
    busy_ = false;
    stepAsideOrReport(leave.refused, leave.said, leave.lit);
    co_return;
  }
  if (leave.said) said_ = leave.said;
  reread();
  const CallResult<QString> folder = co_await protected_pdf::protectedPdfFolder();
  if (!stillShown()) co_return;
  // A folder that could not be found out does not stop the save; it becomes empty, and the name
  // shown is then the first candidate.
  const QString where = folder.value_or(QString());
  const QString sessionName = leave.view->session() ? leave.view->session()->name() : QString();
  // Named before the wait: a closure with captures of its own must not be a
  // temporary of a co_await statement.
  FileNameOf fileNameOf = [where, sessionName](const QString& typed) {
    return send_sheet::protectedFileName(where, typed, sessionName);
  };
  const Pending<std::optional<QString>> asked = askForTheNameOfTheDocument(this, sentences_, std::move(fileNameOf));
  const std::optional<QString> name = co_await asked;
  busy_ = false;
  if (!stillShown()) co_return;
  // None means the name dialog was dismissed. That is no trouble, so the sheet just enables its
  // buttons again.
  if (!name) {
    reread();
    co_return;
  }
  // Hands over the view that was read before the dialog, so the file holds the text and session
  // its proposed name was made for.
  Task<> saving = savePdf(*leave.view, *name);
  co_await std::move(saving);
}

Task<> SendSheet::savePdf(PayloadView view, QString name) {
  saving_ = true;
  // Results of an earlier save are cleared first, so that the path and the trouble on display
  // belong to this attempt.
  trouble_.reset();
  savedPath_.reset();
  reread();
  // A view without this token cannot become a PDF here; the attempt ends before any content is
  // built, with the reason in the sheet.
  if (!view.answerPageToken()) {
    saving_ = false;
    trouble_ = sentences_.couldNotBuildThePdf();
    reread();
    co_return;
  }
  const QPointer<Ground> ground = ground_;
  const std::optional<QString> language =
      workbench_ ? session_state::theLanguageAFileCarries(*workbench_) : std::nullopt;
  const QString sessionName = view.session() ? view.session()->name() : QString();
  // Holds a guarded pointer by value, not the sheet, and gives an empty name once the ground is
  // gone.
  const std::function<QString(Kind)> nameOfKind = [ground](Kind kind) {
    return ground ? ground->nameOfKind(kind) : QString();
  };
  // An unreadable version becomes an empty string and does not stop the save.
  const QString version = core::coreVersion().value_or(QString());
  const protected_pdf::ProtectedPdfContent content =
      protected_pdf::protectedPdfContent(view, language, version, nameOfKind);
  Task<protected_pdf::PdfSaved> saving = saveAndRemember(workbench_.data(), sentences_, std::move(name), sessionName, content);
  const protected_pdf::PdfSaved saved = co_await std::move(saving);
  if (!stillShown()) co_return;
  saving_ = false;
  // Path and trouble are taken over together, so a failed attempt leaves no path and a clean one
  // no trouble.
  savedPath_ = saved.path;
  trouble_ = saved.trouble;
  reread();
}

}  // namespace quillet::app
