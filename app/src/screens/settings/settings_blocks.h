// The small pieces every room of the settings panel is built from: a room's
// title, cards, the fixed notes that mark what is no setting, label and value
// rows, status dots, picks, a switch card and a number stepper. Each shows only
// what it is given: a control that changes a setting reports the new value and
// shows it only once the panel is built again from the refreshed settings.
#pragma once

#include "bridge/settings_copies.h"
#include "widgets/bits/glyph.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <optional>

class QKeyEvent;
class QLabel;
class QVBoxLayout;

namespace quillet::app {

class Ground;
class QButton;

// Saves the settings read with the home snapshot, with the preferences
// changed, whole; what the controls show follows the refreshed snapshot.
void savePreferences(Ground& ground, const Settings& read, const PreferenceChange& change);

// Enter and Return press the button as Space does; whether it was one.
bool pressedByEnter(QAbstractButton& button, const QKeyEvent& event);

// The one line a room shows while no home snapshot has been read.
QWidget* nothingReadYet();

// A room's heading in large type with its explanation under it.
QWidget* roomTitle(const QString& title, const QString& explanation);

// A white panel across the full width: the title in bold, the explanation in
// help text, then whatever is added to content().
class Card : public QWidget {
  Q_OBJECT

 public:
  Card(const QString& key, const QString& title, const QString& explanation, QWidget* parent = nullptr);

  QVBoxLayout* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVBoxLayout* content_;
};

// A panel with the lighter edge and a small lock before its title: a rule
// that always holds, or something not built yet. It offers no control.
QWidget* fixedNote(const QString& title, const QString& explanation);

// One row: the label in small caption type in a narrow column, then the
// value in a monospace font.
QWidget* specRow(const QString& label, const QString& value);

// A circle 8 pixels across: blue when on, grey when off.
class Dot : public QWidget {
  Q_OBJECT

 public:
  explicit Dot(bool on, QWidget* parent = nullptr);
  bool isOn() const { return on_; }
  QSize sizeHint() const override { return {8, 8}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool on_;
};

// A chip to choose one of a few: the chosen one in the warm colours.
class RoomPick : public QAbstractButton {
  Q_OBJECT

 public:
  RoomPick(const QString& key, const QString& text, bool selected, QWidget* parent = nullptr);

  bool isSelected() const { return selected_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool selected_;
};

// A white panel with a title and an explanation at the start and a switch
// at the end. The switch shows the value it was built with.
class SwitchCard : public QWidget {
  Q_OBJECT

 public:
  SwitchCard(const QString& key, bool value, const QString& title, const QString& explanation,
             QWidget* parent = nullptr);

  QAbstractButton* toggle() const { return toggle_; }

 signals:
  // The value the user asked for.
  void changeAsked(bool value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QAbstractButton* toggle_;
};

// The next value of a stepper: it moves by 1 below 20, by 5 from 20 and by
// 15 from 60, and stays within its bounds.
quint32 steppedValue(quint32 value, int direction, quint32 minimum, quint32 maximum);

// A white panel with a title, a minus button, the value, a plus button and
// the unit (keyed `key`-unit, wrapping when long) on one row, and the
// explanation under it. The buttons step within the bounds; the value shown
// is the one it was built with.
class NumberCard : public QWidget {
  Q_OBJECT

 public:
  struct Shape {
    quint32 value = 0;
    QString title;
    QString unit;
    QString explanation;
    quint32 minimum = 0;
    quint32 maximum = 0;
  };

  // The buttons are keyed `key`-minus and `key`-plus.
  NumberCard(const QString& key, const Shape& shape, QWidget* parent = nullptr);

  QButton* minus() const { return minus_; }
  QButton* plus() const { return plus_; }

 signals:
  void changeAsked(quint32 value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QButton* minus_;
  QButton* plus_;
};

// A small button that shows only an icon; its tooltip names it.
class IconButton : public QAbstractButton {
  Q_OBJECT

 public:
  IconButton(const QString& key, Glyph icon, const QString& name, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {28, 28}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Glyph icon_;
};

// A text to tap, underlined in its colour, on one line cut with an ellipsis.
// A text made of words around a name the user gave cuts only that name, so
// the words around it stay whole; where even they do not fit on one line,
// it wraps.
class LinkText : public QAbstractButton {
  Q_OBJECT

 public:
  // The name stands isolated between the two, as every value of the user's.
  struct AroundAName {
    QString before;
    QString name;
    QString after;
  };

  LinkText(const QString& key, const QString& text, QRgb colour, QWidget* parent = nullptr);
  LinkText(const QString& key, const AroundAName& text, QRgb colour, QWidget* parent = nullptr);

  // The text as it is drawn at that width, and whether it wraps there.
  QString shownAt(int width) const;
  bool wrapsAt(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Shape {
    QString text;
    bool wraps = false;
  };
  Shape shapeAt(int width) const;

  QRgb colour_;
  std::optional<AroundAName> around_;
};

}  // namespace quillet::app
