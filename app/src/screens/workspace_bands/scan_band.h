// The scan band under the way-in strip: how the open document was scanned —
// scanning now, as the user typed, as it was kept, after the vault opened, by
// a rescan or on import, or not yet — with its counts, and, while the vault
// is not open, what that left out with a link to the vault. When the counts
// and the vault note both want more room than there is, the note gets two
// thirds of it. Under them, when most of the text is in a script the
// session's language does not read, a sentence that says so.
#pragma once

#include "app_localizations.h"
#include "widgets/bits/band_frame.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QLabel;
class QProgressBar;

namespace quillet::app {

class ElidingLabel;
class GlyphMark;
class Ground;
class Workbench;

// A sentence that ends in an underlined link word, cut with an ellipsis when
// narrow; a press, Space or Enter runs it.
class VaultNote : public QAbstractButton {
  Q_OBJECT

 public:
  explicit VaultNote(QWidget* parent = nullptr);

  void setSentence(const QString& text, const QString& link);
  QString linkWord() const { return link_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString link_;
};

// Widths for the counts line and the vault note in `room`: what each wants
// when both fit, else two thirds for the note and one third for the counts,
// and what one of them leaves of its share to the other.
std::pair<int, int> theShareOfTheBand(int room, int countsWant, int noteWants);

class Band : public BandStrip {
  Q_OBJECT

 public:
  Band(AppLocalizations sentences, const Ground& ground, Workbench& workbench, std::function<void()> onOpenVault,
       QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void reread();
  // Places the parts along the band, start to end, sharing what is left
  // between the counts and the note.
  void place();
  int rowHeight() const;
  // Whether the text is mostly in a script the pack does not read, worked
  // out again only when the text or the pack changed: a long document is
  // not read through on every change of the workbench.
  bool readsAsAnotherScript(const QString& text, const QString& pack);

  AppLocalizations sentences_;
  QPointer<const Ground> ground_;
  QPointer<Workbench> workbench_;
  QProgressBar* progress_ = nullptr;
  GlyphMark* check_ = nullptr;
  QLabel* headline_ = nullptr;
  ElidingLabel* counts_ = nullptr;
  VaultNote* note_ = nullptr;
  QLabel* scriptNote_ = nullptr;
  QString judgedText_;
  QString judgedPack_;
  bool judgedUnread_ = false;
};

}  // namespace quillet::app
