#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "common/CheckValue.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quarzel::widgets {

// The one way every window makes a control: created in its parent with its designer name (the
// name tests, the settings and the language file find it by) and its designer caption (UTF-8).
template <typename Control>
Control* Named(Control* control, const char* name) {
  control->setObjectName(QString::fromUtf8(name));
  return control;
}
QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption);
// A frame's caption, which is its accessible name too: a screen reader names each frame by its
// own caption (a nested frame would otherwise take the name of the frame around it).
void SetFrameTitle(QGroupBox& frame, const QString& caption);
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption);
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption);
QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* caption);
QRadioButton* MakeOption(QWidget* parent, const char* name, const char* caption);

// A window that lives for the whole run: its close box and Esc (without modifiers) only call
// `leave`, which hides it, so what it shows is still there at the next opening.
void LeaveOnCloseOrEscape(QWidget& window, std::function<void()> leave);

// A check box's value and the Qt state it is shown as (Qt numbers grey 1 and ticked 2).
CheckValue ValueOf(Qt::CheckState state);
Qt::CheckState StateOf(CheckValue value);
// A box's value, and a box set to a value (a grey one turns tristate).
CheckValue ValueOf(const QCheckBox& box);
void ShowValue(QCheckBox& box, CheckValue value);
// The stored number of a box, and a box set from a stored number.
int CheckNumber(const QCheckBox& box);
void SetCheckNumber(QCheckBox& box, int number);

// A field set to a text, kept whole however long (a field cuts what passes its maximum length).
void ShowText(QLineEdit& field, const std::string& text);

// The position of the selected button of a group, none when no button is; and a group set so
// (with none, no button stays selected, though the buttons are exclusive).
std::optional<int> SelectedOf(std::span<QRadioButton* const> group);
void ShowSelected(std::span<QRadioButton* const> group, std::optional<int> selected);

// A field that shows a value the program puts there (a directory, an option string): read-only
// in normal contrast, without focus, typing or selection; a text too long for the field is shown
// shortened in the middle with "…", and the whole text is the tooltip. text() is the whole value.
class DisplayField final : public QLineEdit {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(DisplayField)

 public:
  explicit DisplayField(QWidget* parent = nullptr);
  // What the field shows now in its width.
  QString shownText() const;
  // A field the user may type or paste into (a directory): while it has the focus it is an
  // ordinary line edit; without it, it shows its value as the others do.
  void AllowTyping();
  bool TypingAllowed() const { return m_typing; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Not even setFocus() gives it the focus unless typing is allowed: nothing else here is the
  // user's to type or select.
  void focusInEvent(QFocusEvent* event) override;
  // Clicks select nothing; the tooltip still shows the whole value.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool m_typing = false;
};
DisplayField* MakeDisplayField(QWidget* parent, const char* name);

}  // namespace quarzel::widgets
