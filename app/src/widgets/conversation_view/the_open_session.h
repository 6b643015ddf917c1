// The chip that names the conversation open now, so the user sees whose
// names the work is in; pressing it shows what that conversation exchanged.
// With no conversation open it shows nothing.
#pragma once

#include "app_localizations.h"

#include <QWidget>

namespace quillet::app {

class Ground;
class HeadChip;

class TheOpenSession : public QWidget {
  Q_OBJECT

 public:
  TheOpenSession(AppLocalizations sentences, Ground& ground, QWidget* parent = nullptr);

  HeadChip* chip() const { return chip_; }

 private:
  void reread();
  void pressed();

  AppLocalizations sentences_;
  Ground& ground_;
  HeadChip* chip_;
};

}  // namespace quillet::app
