// The settings panel's language room: the app language, which is at once the
// privacy pack a text is read with and the language of the interface; which
// interface languages are not translated yet; the guide, opened in the
// system's browser; the address to write to; and the user's own rules,
// marked as not built yet.
#pragma once

#include "app_localizations.h"
#include "core/sentences.h"
#include "screens/settings/settings_room.h"

#include <QString>

#include <functional>

class QVBoxLayout;

namespace quillet::app {

class Ground;

// Opens an address outside the app; whether that could be started.
using OpenAddress = std::function<bool(const QString& address)>;

// The languages the interface speaks, and so the packs a room offers.
bool isAnInterfaceLanguage(const QString& code);

class LanguageRoom : public RoomView {
  Q_OBJECT

 public:
  // `open`: the system's browser when empty. `catalogues`: where the room
  // reads whether a language is translated; the built-in ones when empty.
  LanguageRoom(AppLocalizations texts, Ground& ground, OpenAddress open = {},
               sentences::CatalogueLookup catalogues = {}, QWidget* parent = nullptr);

 protected:
  void build() override;

 private:
  QWidget* languageCard(const Settings& settings, const QList<PackRow>& packs);
  QWidget* guideCard();
  QWidget* writeToUsCard() const;
  void openTheGuide(const QString& address);

  AppLocalizations sentences_;
  Ground& ground_;
  OpenAddress open_;
  sentences::CatalogueLookup catalogues_;
  QVBoxLayout* column_;
  // The last opening of the browser failed.
  bool couldNotOpen_ = false;
};

}  // namespace quillet::app
