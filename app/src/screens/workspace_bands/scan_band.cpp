/*
 * Draws the band that tells how the text was scanned: a headline, counts, a clickable note about
 * the vault, and below them a warning when the text's script is one the language pack does not
 * read. Band::reread turns the Workbench's state into wording and visibility, then calls place,
 * which sets each part's geometry by hand instead of through a layout. theShareOfTheBand divides
 * what the headline leaves between counts and note. Because the warning wraps, the height depends
 * on the width, so sizeHint, heightForWidth and place must reckon with the same margins and row
 * height.
 */
#include "screens/workspace_bands/scan_band.h"

#include "core/messages.h"
#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "core/the_script_of_a_text.h"
#include "core/text_style.h"
#include "widgets/bits/band_frame.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_label.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>

#include <algorithm>

namespace quillet::app {

namespace {

constexpr QRgb paleOrange = 0xFFFBEFE3;
constexpr int gap = 8;
constexpr int sideMargin = 14;
constexpr int topMargin = 6;
constexpr int bottomMargin = 7;
constexpr int scriptNoteGap = 5;

QFont noteFont() { return fontOfSize(12.5); }

// The same font as the note's, but underlined. Measuring and painting both take these two fonts,
// so the widths agree.
QFont linkFont() {
  QFont font = noteFont();
  font.setUnderline(true);
  return font;
}

}  // namespace

VaultNote::VaultNote(QWidget* parent) : QAbstractButton(parent) {
  setObjectName(QStringLiteral("scan-band-vault-note"));
  setProperty(kMeantToElide, true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The accessible name and the tooltip carry the whole sentence and link, so they can still be read
// in full when the painted text is cut short.
void VaultNote::setSentence(const QString& text, const QString& link) {
  setText(text);
  link_ = link;
  setAccessibleName(text + QLatin1String(" — ") + link);
  setToolTip(accessibleName());
  // The size hint is computed from both strings, so the layout has to ask for it again.
  updateGeometry();
  update();
}

// Measures the sentence with its trailing space, just as paintEvent draws it, then the link and 2
// pixels to spare.
QSize VaultNote::sizeHint() const {
  const int sentence = QFontMetrics(noteFont()).horizontalAdvance(text() + QLatin1Char(' '));
  const int link = QFontMetrics(linkFont()).horizontalAdvance(link_);
  return {sentence + link + 2, std::max(QFontMetrics(noteFont()).height(), 18)};
}

QSize VaultNote::minimumSizeHint() const { return {24, sizeHint().height()}; }

void VaultNote::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor ink = QColor::fromRgba(Qc::link);
  painter.setPen(ink);
  const QFontMetrics textMetrics(noteFont());
  const QFontMetrics linkMetrics(linkFont());
  const int linkWidth = linkMetrics.horizontalAdvance(link_);
  const int room = width();
  // The link word stays whole as long as it fits; the sentence gives way.
  const int textRoom = std::max(0, room - linkWidth);
  const QString text = textMetrics.elidedText(this->text() + QLatin1Char(' '), Qt::ElideRight, textRoom);
  const int textWidth = textMetrics.horizontalAdvance(text);
  // The sentence at the start edge, the link after it.
  const auto placed = [&](int x, int width) {
    return QStyle::visualRect(layoutDirection(), rect(), QRect(x, 0, width, height()));
  };
  painter.setFont(noteFont());
  paintText(painter, placed(0, textWidth), Qt::AlignVCenter | Qt::AlignLeading | Qt::TextDontClip, text, this->text());
  // The link is measured against what the elided sentence really took, so it is cut only when the
  // two do not fit side by side.
  const QString link = linkMetrics.elidedText(link_, Qt::ElideRight, std::max(0, room - textWidth));
  const int linkShown = linkMetrics.horizontalAdvance(link);
  painter.setFont(linkFont());
  paintText(painter, placed(textWidth, linkShown), Qt::AlignVCenter | Qt::AlignLeading | Qt::TextDontClip, link, link_);
  if (hasFocus()) {
    QPen dotted(ink, 1, Qt::DotLine);
    painter.setPen(dotted);
    // One pixel less on the right and at the bottom, since drawRect with a one-pixel pen would
    // otherwise draw those edges outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

// Returns the widths for counts and note, in that order. When both fit, each gets its wish.
// Otherwise the note may claim two thirds and the counts the rest, and whatever one side does not
// need goes to the other. With a room of 300 the shares are 100 and 200: wishes of 250 and 150
// give 150 and 150, wishes of 80 and 400 give 80 and 220, and wishes of 200 and 300 give 100 and
// 200.
std::pair<int, int> theShareOfTheBand(int room, int countsWant, int noteWants) {
  // The room is negative when the headline has used up the row.
  room = std::max(0, room);
  if (countsWant + noteWants <= room) return {countsWant, noteWants};
  // Rounded down, with the remainder going to the counts: 100 splits into 66 and 34.
  const int noteShare = room * 2 / 3;
  const int countsShare = room - noteShare;
  if (noteWants < noteShare) return {room - noteWants, noteWants};
  if (countsWant < countsShare) return {countsWant, room - countsWant};
  return {countsShare, noteShare};
}

Band::Band(AppLocalizations sentences, const Ground& ground, Workbench& workbench, std::function<void()> onOpenVault,
           QWidget* parent)
    : BandStrip(QColor::fromRgba(paleOrange), Rule::bottom, parent),
      sentences_(std::move(sentences)),
      ground_(&ground),
      workbench_(&workbench) {
  setObjectName(QStringLiteral("scan-band"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The script note wraps, so a narrower band may need to be higher.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("scan-band-progress"));
  // An equal minimum and maximum of 0 makes Qt show a busy indicator without a percentage.
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  progress_->setFixedSize(40, 6);
  check_ = new GlyphMark(Glyph::check, QColor::fromRgba(Qc::accent), 15, this);
  headline_ = plainLabel(QString(), fontOfSize(13, QFont::Bold), QColor::fromRgba(Qc::ink), this);
  headline_->setObjectName(QStringLiteral("scan-band-headline"));
  counts_ = new ElidingLabel(QString(), this);
  counts_->setObjectName(QStringLiteral("scan-band-counts"));
  counts_->setProperty(kMeantToElide, true);
  counts_->setFont(fontOfSize(12.5));
  setTextColour(*counts_, QColor::fromRgba(Qc::secondary));
  note_ = new VaultNote(this);
  connect(note_, &QAbstractButton::clicked, this, [onOpenVault = std::move(onOpenVault)] {
    if (onOpenVault) onOpenVault();
  });

  scriptNote_ = wrappedLabel(QString(), fontOfSize(12.5, QFont::DemiBold), Qc::warning, QStringLiteral("script-not-read"));
  scriptNote_->setParent(this);

  connect(&workbench, &Workbench::changed, this, &Band::reread);
  // The language's name comes with the Ground's languages.
  connect(&ground, &Ground::changed, this, &Band::reread);
  reread();
}

// Remembers the last verdict and judges again only when the text or the pack differs, because
// reread runs on every change of the Workbench or the Ground.
bool Band::readsAsAnotherScript(const QString& text, const QString& pack) {
  if (text != judgedText_ || pack != judgedPack_) {
    judgedText_ = text;
    judgedPack_ = pack;
    judgedUnread_ = mostlyInAScriptThePackDoesNotRead(text, pack);
  }
  return judgedUnread_;
}

void Band::reread() {
  if (!workbench_) return;
  const Workbench& w = *workbench_;
  const AppLocalizations& l = sentences_;
  const std::optional<WorkspaceSnapshot>& snapshot = w.snapshot();
  const bool hasText = snapshot && !snapshot->document().text().isEmpty();
  // Only a question has been typed: there is no document text, and the question is more than
  // blanks.
  const bool typedOnly = !hasText && !w.question().trimmed().isEmpty();
  const ScanOrigin origin = snapshot ? snapshot->scanOrigin() : ScanOrigin::notScanned;
  // Without a recorded scan, typed words alone still count as scanned; a document with text and no
  // scan does not.
  const bool scanned = origin == ScanOrigin::notScanned ? typedOnly : true;
  const auto marks = static_cast<quint64>(snapshot ? snapshot->document().marks().size() : 0);
  // A document opened from a kept entry was scanned again before it was
  // shown: it stands as it was kept unless that scan left words waiting.
  const bool fromKept = w.keptAsItWas().has_value();
  const bool asKept = fromKept && *w.keptAsItWas();
  const VaultState vault = snapshot ? snapshot->vaultState() : VaultState::absent;

  // The indicator and the check mark exclude each other, and the counts wait until the work is
  // done.
  progress_->setVisible(w.busy());
  check_->setVisible(!w.busy() && scanned);
  counts_->setVisible(!w.busy() && scanned && hasText);
  if (w.busy()) {
    headline_->setText(l.scanning());
  } else if (scanned) {
    // The order decides which headline wins: typed words first, then a kept entry, then the
    // vault's note, and only then the origin of the scan. A kept entry whose scan left words
    // waiting therefore reads as scanned on import, whatever its origin says.
    if (typedOnly) {
      headline_->setText(l.scannedAsYouTyped());
    } else if (asKept) {
      headline_->setText(l.asItWasKept());
    } else if (fromKept) {
      headline_->setText(l.scannedOnImport());
    } else if (w.vaultNote()) {
      headline_->setText(l.lastScanNote(*w.vaultNote()));
    } else if (origin == ScanOrigin::rescan) {
      headline_->setText(l.lastScanManualRescan());
    } else if (origin == ScanOrigin::onImport) {
      headline_->setText(l.scannedOnImport());
    } else {
      headline_->setText(l.notScannedYet());
    }
    // Having text implies there is a snapshot, so it can be dereferenced below without another
    // check.
    if (hasText) {
      counts_->setText(asKept ? l.alreadyProtectedNothingScanned(marks)
                                  : l.protectedAutomaticallyNeedYourWord(snapshot->protectedAutomatically(),
                                                                         snapshot->needYourWord(),
                                                                         snapshot->normal()));
    }
  } else {
    headline_->setText(l.notScannedYet());
  }

  // The script is judged last, so the text is not examined while busy or when there is nothing to
  // warn about.
  const bool unread = !w.busy() && scanned && hasText && readsAsAnotherScript(snapshot->document().text(), w.pack());
  scriptNote_->setVisible(unread);
  if (unread && ground_) {
    scriptNote_->setText(l.scriptNotRead(messages::theirOwnWord(ground_->languageName(w.pack()))));
  }

  // Without a snapshot the vault counts as absent, so typed words bring up the offer to create
  // one. The sentence is set even while the note is hidden.
  note_->setVisible(scanned && vault != VaultState::unlocked);
  if (vault == VaultState::locked) {
    note_->setSentence(l.vaultLockedRulesAndPackRan(), l.unlock());
  } else {
    note_->setSentence(l.noVaultNothingRecognisedByName(), l.createAVault());
  }
  updateGeometry();
  // New wording can move the parts while the band keeps its size, and then no resize event would
  // come to place them.
  place();
}

QSize Band::sizeHint() const {
  int wide = 2 * sideMargin + headline_->sizeHint().width() + gap + 15 + gap;
  // isVisibleTo asks whether a part would show once the band does, so the hint is right before the
  // band is on screen.
  if (counts_->isVisibleTo(this)) wide += QFontMetrics(counts_->font()).horizontalAdvance(counts_->text()) + gap;
  if (note_->isVisibleTo(this)) wide += note_->sizeHint().width();
  return {wide, heightForWidth(std::max(wide, width()))};
}

// The script note's lines come on top through heightForWidth.
QSize Band::minimumSizeHint() const {
  return {2 * sideMargin + 15 + gap + 40, topMargin + rowHeight() + bottomMargin};
}

// Hidden parts count too, so the row keeps its height when counts or note come and go.
int Band::rowHeight() const {
  return std::max({headline_->sizeHint().height(), counts_->sizeHint().height(), note_->sizeHint().height()});
}

int Band::heightForWidth(int width) const {
  int high = topMargin + rowHeight() + bottomMargin;
  if (scriptNote_->isVisibleTo(this)) {
    // The width is that of the text between the side margins, as in place: a band of 400 gives the
    // note 372.
    high += scriptNoteGap + scriptNote_->heightForWidth(std::max(1, width - 2 * sideMargin));
  }
  return high;
}

void Band::resizeEvent(QResizeEvent* event) {
  BandStrip::resizeEvent(event);
  place();
}

// Lays the parts out from the start edge, with x moving on past each one and its gap. Hidden parts
// take no room. The order of the calls matters, as each part begins where the last one ended.
void Band::place() {
  const int top = topMargin;
  const int high = rowHeight();
  int x = sideMargin;
  // Each part at x from the start edge, mirrored when the band reads right
  // to left.
  const auto put = [&](QWidget* part, int wide, int partHigh) {
    // Centred in the row: a part 6 high in a row of 20 starts 7 below its top.
    const QRect logical(x, top + (high - partHigh) / 2, wide, partHigh);
    part->setGeometry(QStyle::visualRect(layoutDirection(), rect(), logical));
    x += wide + gap;
  };
  if (progress_->isVisibleTo(this)) put(progress_, progress_->width(), progress_->height());
  if (check_->isVisibleTo(this)) put(check_, check_->width(), check_->height());
  const int end = width() - sideMargin;
  // The headline is served before counts and note, and is cut only at the end margin.
  put(headline_, std::min(headline_->sizeHint().width(), std::max(0, end - x)), headline_->sizeHint().height());

  const bool withCounts = counts_->isVisibleTo(this);
  const bool withNote = note_->isVisibleTo(this);
  // The gap after the headline is already in x; one more is set aside only when both counts and
  // note follow.
  const int room = end - x - (withCounts && withNote ? gap : 0);
  const int countsWant = withCounts ? QFontMetrics(counts_->font()).horizontalAdvance(counts_->text()) + 2 : 0;
  const int noteWants = withNote ? note_->sizeHint().width() : 0;
  const auto [counts, note] = theShareOfTheBand(room, countsWant, noteWants);
  if (withCounts) put(counts_, counts, counts_->sizeHint().height());
  if (withNote) {
    // The note stands at the end edge.
    x = end - note;
    put(note_, note, note_->sizeHint().height());
  }
  if (scriptNote_->isVisibleTo(this)) {
    const int wide = std::max(1, width() - 2 * sideMargin);
    // Below the row and across the full inner width, using the same gap that heightForWidth adds.
    const QRect logical(sideMargin, top + high + scriptNoteGap, wide, scriptNote_->heightForWidth(wide));
    scriptNote_->setGeometry(QStyle::visualRect(layoutDirection(), rect(), logical));
  }
}

}  // namespace quillet::app
