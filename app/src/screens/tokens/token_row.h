// One row of the tokens panel: the token, selectable, with a button that
// copies it (every copy goes through the clipboard rule); its tags (kind,
// where it came from, whether the user decided it, how far it is
// remembered); its detail; and the reveal button, or the value revealed with
// the hide button. A row is filled again for another
// token as the list scrolls. The keys on Reveal go to Hide as the value
// shows, and back to Reveal when it goes.
#pragma once

#include "app_localizations.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace quillet::app {

class QButton;
class SelectableText;
class TokenTag;
struct ListedToken;

class TokenRowView : public QWidget {
  Q_OBJECT

 public:
  // `reveal` and `hide` are asked with the token's text; `letOut` with it and
  // the text copied or selected of its revealed value.
  TokenRowView(AppLocalizations sentences, std::function<void(const QString&)> reveal,
               std::function<void(const QString&)> hide, std::function<void(const QString&, const QString&)> letOut,
               QWidget* parent = nullptr);

  void setToken(const ListedToken& shown);

 private:
  AppLocalizations sentences_;
  QString token_;
  SelectableText* text_ = nullptr;
  TokenTag* kind_ = nullptr;
  TokenTag* source_ = nullptr;
  TokenTag* decided_ = nullptr;
  TokenTag* scope_ = nullptr;
  QLabel* detail_ = nullptr;
  QWidget* revealLine_ = nullptr;
  QButton* revealButton_ = nullptr;
  QWidget* valueLine_ = nullptr;
  QButton* hideButton_ = nullptr;
  SelectableText* value_ = nullptr;
};

}  // namespace quillet::app
