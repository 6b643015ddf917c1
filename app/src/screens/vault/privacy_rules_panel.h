// What the user has taught the vault, above the identity list: how many
// values, label rules and exceptions, the first five of each as tiles, a
// taught value revealed for a while in its own tile, its identity opened,
// any of them forgotten after a confirmation, and a new label rule taught.
// It reads Ground's privacy rules and kinds and follows every change of
// Ground; a tile whose value is still there keeps its reveal across changes.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/pending.h"
#include "bridge/task.h"

#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quillet::app {

class FlowLayout;
class Ground;

// How a forget is confirmed: for a taught value, what would go is read
// from the core and shown; a rule or an exception is named plainly. Each
// answers yes only when the user confirms.
struct ForgetAsking {
  std::function<Pending<bool>(QWidget* over, const QString& forgetLabel, quint32 entity, bool everywhere,
                              std::function<void(const QString&)> trouble, quint32 value)>
      value;
  std::function<Pending<bool>(QWidget* over, const QString& head, const QString& text, const QString& subject)>
      plainly;
};

// A plain confirmation in place of the forget sheets, until they are wired.
ForgetAsking plainForgetAsking(const AppLocalizations& sentences);

class PrivacyRulesPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int tilesShown = 5;

  PrivacyRulesPanel(AppLocalizations sentences, Ground& ground, std::function<void(quint32 entity)> openEntity,
                    ForgetAsking asking, QWidget* parent = nullptr);

  class TaughtValueTile;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Brings the counts and the tiles in line with Ground.
  void reread();
  void placeValues(const QList<TaughtValueRow>& rows);
  void placeRules(const QList<LabelRuleRow>& rows);
  void placeExceptions(const QList<TaughtExceptionRow>& rows);
  QWidget* ruleTile(const LabelRuleRow& row);
  QWidget* exceptionTile(const TaughtExceptionRow& row);
  Task<> forgetRule(LabelRuleRow row);
  Task<> forgetException(TaughtExceptionRow row);
  Task<> teach();
  QString scope(const std::optional<QString>& profileName) const;
  QString forgetLabelFor(const std::optional<QString>& profile) const;

  AppLocalizations sentences_;
  Ground& ground_;
  std::function<void(quint32)> openEntity_;
  ForgetAsking asking_;
  QLabel* counts_[3] = {};
  QWidget* valuesBox_ = nullptr;
  FlowLayout* values_ = nullptr;
  QLabel* noValues_ = nullptr;
  QWidget* rulesBox_ = nullptr;
  FlowLayout* rules_ = nullptr;
  QWidget* exceptionsBox_ = nullptr;
  FlowLayout* exceptions_ = nullptr;
  QLabel* noExceptions_ = nullptr;
  QWidget* teachButton_ = nullptr;
  // Kept by value number, so a revealed value outlives a change elsewhere.
  QMap<quint32, TaughtValueTile*> valueTiles_;
};

}  // namespace quillet::app
