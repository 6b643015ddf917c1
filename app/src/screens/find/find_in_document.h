// The find box above the Original column: the user types a word, the box
// offers a completion from the document's own words (Tab takes it), and
// Enter or "Find" asks the core where the word stands. The box then counts
// the places protected, waiting and in the clear, steps through them,
// protects those in the clear, and un-protects the place it stands on —
// here or everywhere in the session. After every action it searches again,
// so what it shows is always the core's present state.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace quillet::app {

class FindField;
class FittingScroll;
class QButton;
class Workbench;

class FindInDocument : public QWidget {
  Q_OBJECT

 public:
  // Focuses the span in the Original text and scrolls it into view; done
  // once the scrolling is.
  using GoToSpan = std::function<Task<>(Span)>;
  // Shows a sentence in the band the Original column keeps for it.
  using Say = std::function<void(const QString&)>;

  FindInDocument(AppLocalizations sentences, Workbench& workbench, GoToSpan goToSpan, Say say,
                 QWidget* parent = nullptr);

  // The places of the last search; none while no result shows.
  const std::optional<QList<FoundPlace>>& places() const { return places_; }
  // The place last gone to; -1 before the first.
  int index() const { return index_; }
  const std::optional<QString>& offer() const { return offer_; }
  bool busy() const { return busy_; }

  // Asks the core where the field's text stands; blanks ask nothing.
  Task<> search();

  // Its height follows its width, but it reports no height for width: a
  // column would hold all of it as the least it can take. Its least is the
  // field; the result scrolls in what it is given.
  bool hasHeightForWidth() const override { return false; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void typing(const QString& text);
  // False when there is no offer to take.
  bool takeTheOffer();
  Task<> go();
  Task<> protectWhatIsInTheClear();
  Task<> unprotectHere(bool everyPlace);
  // Marks the box busy for one action and searches again after it.
  void startedAnAction();
  Task<> endedAnAction();
  void refreshWords();
  std::optional<FoundPlace> here() const;
  QString textOf(const Span& span) const;
  void reread();
  void setBusy(bool busy);

  AppLocalizations sentences_;
  Workbench& workbench_;
  GoToSpan goToSpan_;
  Say say_;

  // The document's words, read at the first letter typed: a long document
  // has hundreds of thousands, and most documents are never searched.
  std::optional<QStringList> words_;
  std::optional<QString> wordsKey_;
  QStringList refusedOffers_;
  std::optional<QString> offer_;
  std::optional<QList<FoundPlace>> places_;
  QString searched_;
  int index_ = -1;
  bool busy_ = false;
  qsizetype typedLength_ = 0;

  QHBoxLayout* fieldRow_ = nullptr;
  FindField* field_ = nullptr;
  QButton* find_ = nullptr;
  QWidget* offerRow_ = nullptr;
  QLabel* offered_ = nullptr;
  QWidget* result_ = nullptr;
  FittingScroll* resultScroll_ = nullptr;
  QLabel* resultLine_ = nullptr;
  QWidget* counts_ = nullptr;
  QLabel* countProtected_ = nullptr;
  QLabel* countWaiting_ = nullptr;
  QLabel* countClear_ = nullptr;
  QLabel* inside_ = nullptr;
  QWidget* acts_ = nullptr;
  QButton* go_ = nullptr;
  QButton* protect_ = nullptr;
  QButton* unprotectHere_ = nullptr;
  QButton* unprotectEvery_ = nullptr;
};

}  // namespace quillet::app
