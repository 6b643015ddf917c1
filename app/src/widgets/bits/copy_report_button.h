// The button that copies a report (of an import, of a failure) for the user to
// pass on. Once pressed it says "Copied" with a tick for as long as it stays,
// so the user sees the copy happened; compact, it is an icon with the text as
// its tooltip.
#pragma once

#include "app_localizations.h"
#include "widgets/bits/q_button.h"

#include <functional>

namespace quillet::app {

class CopyReportButton : public QButton {
  Q_OBJECT

 public:
  // `onCopy` runs on every press; the button does not wait for it.
  CopyReportButton(const AppLocalizations& sentences, const QString& key, const QString& label, bool compact,
                   std::function<void()> onCopy, QWidget* parent = nullptr);

  bool isCopied() const { return copied_; }

 private:
  void present(const QString& text, Glyph glyph);

  std::function<void()> onCopy_;
  QString copiedText_;
  bool compact_;
  bool copied_ = false;
};

}  // namespace quillet::app
