// The two columns of an open document, side by side: on the start side the
// Original column, the text as the core holds it with its marks, where the
// user points at words; on the end side the Safe column, the very text that
// would leave. A splitter shares the width between them (a drag is bound only
// by the narrowest column; the share saved lies within 20..80 %), the Safe
// column folds into a rail, and a step lock keeps both scrolled to the same
// page. Layout settings are saved at once, without waiting; until the saved
// settings come back, what this widget was last told wins.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"
#include "screens/workspace/workspace_geometry.h"
#include "screens/workspace/workspace_parts.h"

#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QStackedWidget;

namespace quillet::app {

class ColumnSide;
class ColumnSplitter;
class DocumentTextView;
class Ground;
class InStepScroll;
class OriginalText;
class QButton;
class SafeRail;
class SafeText;
class SafeTrailing;
class Workbench;

class Columns : public QWidget {
  Q_OBJECT

 public:
  // The parts of the columns that others build.
  enum class Part { findBox, lineBand, actsBar, question, safeFooter };

  struct Inputs {
    std::function<void(std::optional<QString>)> say;
    std::function<void(const Mark&, QPointF)> onWaitingMark;
    // Empty: no button to remove the document.
    std::function<void()> onRemoveDocument;
    std::function<QWidget*(Part, QWidget*)> makePart;
    std::function<QWidget*(const QString&, QWidget*)> makeSaid;
    std::function<void(QWidget*, Workbench&, workspace::WhyAsked)> whySheet;
  };

  Columns(AppLocalizations sentences, Ground& ground, Workbench& workbench, Inputs inputs,
          QWidget* parent = nullptr);
  ~Columns() override;

  // Reads the Workbench and Ground again.
  void refresh();
  // While the columns step together, lets `place` set the Safe text where
  // the Original text was just set, without the Original following it back.
  void bringTheSafeTextAlong(const std::function<void(DocumentTextView&)>& place);
  void setSaid(const std::optional<QString>& said);
  void setLookedAt(const std::optional<Span>& lookedAt);

  // The protect-down-the-column offer for a protected mark of `text`.
  std::optional<workspace::ColumnOffer> offerFor(const QString& text, const Mark& mark);

  bool stepping() const;
  bool safeOpen() const;
  const workspace::ColumnWidths& widths() const { return widths_; }
  OriginalText* originalText() const { return original_; }
  SafeText* safeText() const { return safe_; }
  ColumnSide* originalSide() const { return originalSide_; }
  ColumnSide* safeSide() const { return safeSide_; }
  ColumnSplitter* splitter() const { return splitter_; }
  SafeRail* rail() const { return rail_; }
  QButton* stepLockButton() const { return lock_; }
  SafeTrailing* safeTrailing() const { return trailing_; }
  QLabel* originalEmpty() const { return originalEmpty_; }
  QLabel* safeEmpty() const { return safeEmpty_; }
  QButton* removeButton() const { return remove_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  const Settings* settings() const;
  qreal share() const;
  void place();
  void readTheOriginal();
  void showTheFocus();
  void readTheSafe();
  void readThePayload();
  void readTheFooters();
  // A part that shows while `wanted`: made when it is wanted, gone when not.
  void keep(QWidget*& part, bool wanted, const std::function<QWidget*()>& make, QBoxLayout* into, int at);

  QWidget* aRemoveRow();

  void dragStarted();
  void dragMoved(qreal towardsTheEnd);
  void dragEnded();
  void remember(qreal percent);
  void toggleSafe();
  void toggleStep();

  Task<> protectColumn(qsizetype offset);
  Task<> ask(Mark mark);

  AppLocalizations sentences_;
  Ground& ground_;
  Workbench& workbench_;
  Inputs inputs_;

  std::optional<qreal> dragPercent_;
  bool dragging_ = false;
  qreal dragFrom_ = 0;  // the Original width when the drag began
  std::optional<bool> inStepChoice_;
  workspace::ColumnWidths widths_;
  std::optional<QString> said_;
  std::optional<Span> lookedAt_;
  QTimer payloadDue_;
  QList<Mark> marksRead_;

  ColumnSide* originalSide_;
  ColumnSide* safeSide_;
  QStackedWidget* originalBody_;
  QStackedWidget* safeBody_;
  OriginalText* original_;
  SafeText* safe_;
  QLabel* originalEmpty_;
  QLabel* safeEmpty_;
  ColumnSplitter* splitter_;
  SafeRail* rail_;
  QButton* lock_;
  SafeTrailing* trailing_;
  InStepScroll* inStep_;
  QWidget* findBox_ = nullptr;
  QWidget* lineBand_ = nullptr;
  QWidget* saidBand_ = nullptr;
  QWidget* actsBar_ = nullptr;
  QWidget* removeRow_ = nullptr;
  QButton* remove_ = nullptr;
  QWidget* question_ = nullptr;
  QWidget* safeFooter_ = nullptr;
};

}  // namespace quillet::app
