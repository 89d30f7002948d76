/*
 * Builds the windows' named controls and carries values between them and the types the settings
 * use. Check boxes are translated through ValueOf and StateOf, option groups through a button's
 * position in its span. DisplayField paints its own text, shortened in the middle, and hands
 * painting, focus and mouse back to QLineEdit once typing is allowed.
 */
#include "widgets/Controls.h"
#include "widgets/HoverText.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cstddef>

#include "widgets/DesignerLayout.h"

namespace quarzel::widgets {

namespace {

// Turns a window's close and Esc into its leave action (LeaveOnCloseOrEscape).
class LeaveFilter final : public QObject {
 public:
  LeaveFilter(QWidget& window, std::function<void()> leave)
      : QObject(&window), m_leave(std::move(leave)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The parent is the window given to the constructor, so no second pointer to it is kept.
    if (watched != parent()) return false;
    if (event->type() == QEvent::Close) {
      // Ignoring the event tells Qt that the close was refused, and returning true keeps it from
      // the window's own handler. The window therefore stays open unless the leave action hides
      // it.
      event->ignore();
      m_leave();
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // A focused child gets Esc first; the key comes up to the window only when the child does
      // not accept it. Esc with a modifier such as Shift is left alone.
      if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        m_leave();
        return true;
      }
    }
    return false;
  }

 private:
  std::function<void()> m_leave;
};

}  // namespace

void LeaveOnCloseOrEscape(QWidget& window, std::function<void()> leave) {
  // The filter is a child of the window and is deleted with it, so whatever the action captures
  // must stay valid as long as the window lives.
  window.installEventFilter(new LeaveFilter(window, std::move(leave)));
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption) {
  auto* frame = Named(new QGroupBox(parent), name);
  SetFrameTitle(*frame, QString::fromUtf8(caption));
  UseDesignerFrame(*frame);
  return frame;
}

// Sets the accessible name together with the title, so a caption changed later reads the same to a
// screen reader. Calling setTitle directly would leave the old name behind.
void SetFrameTitle(QGroupBox& frame, const QString& caption) {
  frame.setTitle(caption);
  frame.setAccessibleName(caption);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption) {
  // Labels show names (folders, maps) as they are, never as markup.
  auto* label = Named(new QLabel(QString::fromUtf8(caption), parent), name);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  return Named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* caption) {
  return Named(new QCheckBox(QString::fromUtf8(caption), parent), name);
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const char* caption) {
  return Named(new QRadioButton(QString::fromUtf8(caption), parent), name);
}

// Without a default case, compilers can warn when a state is not handled.
CheckValue ValueOf(Qt::CheckState state) {
  switch (state) {
    case Qt::Checked:
      return CheckValue::Ticked;
    case Qt::PartiallyChecked:
      return CheckValue::Grey;
    case Qt::Unchecked:
      break;
  }
  return CheckValue::Unticked;
}

Qt::CheckState StateOf(CheckValue value) {
  switch (value) {
    case CheckValue::Ticked:
      return Qt::Checked;
    case CheckValue::Grey:
      return Qt::PartiallyChecked;
    case CheckValue::Unticked:
      break;
  }
  return Qt::Unchecked;
}

CheckValue ValueOf(const QCheckBox& box) { return ValueOf(box.checkState()); }

void ShowValue(QCheckBox& box, CheckValue value) {
  // The third state stays on when a later value is ticked or unticked, so from then on the user
  // can click the box back to grey.
  if (value == CheckValue::Grey) box.setTristate(true);
  box.setCheckState(StateOf(value));
}

int CheckNumber(const QCheckBox& box) { return Number(ValueOf(box)); }

void SetCheckNumber(QCheckBox& box, int number) { ShowValue(box, CheckValueFromNumber(number)); }

void ShowText(QLineEdit& field, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  // QLineEdit cuts text at its maximum length, and a cut value could later be saved in place of
  // the full one. A text of 300 characters in a field limited to 255 raises the limit to 300, and
  // it stays raised.
  if (shown.size() > field.maxLength()) field.setMaxLength(static_cast<int>(shown.size()));
  field.setText(shown);
}

// Gives the position within the span, so callers must list the buttons in the order their values
// count.
std::optional<int> SelectedOf(std::span<QRadioButton* const> group) {
  for (std::size_t i = 0; i < group.size(); ++i)
    if (group[i]->isChecked()) return static_cast<int>(i);
  return std::nullopt;
}

void ShowSelected(std::span<QRadioButton* const> group, std::optional<int> selected) {
  for (std::size_t i = 0; i < group.size(); ++i) {
    QRadioButton& button = *group[i];
    // An empty optional equals no position, so with none selected the checked button takes the
    // second branch and is cleared.
    if (selected == static_cast<int>(i)) {
      button.setChecked(true);
    } else if (button.isChecked()) {
      // An auto-exclusive button refuses to clear itself; the group may end with none.
      const bool exclusive = button.autoExclusive();
      button.setAutoExclusive(false);
      button.setChecked(false);
      button.setAutoExclusive(exclusive);
    }
  }
}

// Starts as a pure display: no editing, focus or context menu. AllowTyping() lifts these three,
// while drops stay refused.
DisplayField::DisplayField(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  // A map dropped here goes to the main window, as anywhere else on it.
  setAcceptDrops(false);
  // The painted text may be shortened, so the tool tip carries the whole of it.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { setToolTip(PlainToolTip(text)); });
}

// The 4 pixels taken off the width are the 2 that paintEvent leaves free on each side. Change both
// together, or text that was shortened to fit would no longer match its space.
QString DisplayField::shownText() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect area = style()
                         ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                         .marginsRemoved(textMargins());
  // A little room on the right, as the field itself keeps for its cursor.
  return fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width() - 4);
}

void DisplayField::AllowTyping() {
  m_typing = true;
  setReadOnly(false);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::DefaultContextMenu);  // Paste
}

void DisplayField::paintEvent(QPaintEvent* event) {
  // Only QLineEdit's own painting shows the cursor, the selection and the scrolled text, so it
  // takes over during typing. When focus leaves, the shortened form returns.
  if (m_typing && hasFocus()) return QLineEdit::paintEvent(event);
  QPainter painter(this);
  QStyleOptionFrame option;
  initStyleOption(&option);
  // Draws the field's background and frame, so it has to come before the text.
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
  const QRect area = style()
                         ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                         .marginsRemoved(textMargins());
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(area.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

// The NoFocus policy stops Tab and clicks but not a call to setFocus(), so focus that still
// arrives is given up again.
void DisplayField::focusInEvent(QFocusEvent* event) {
  if (m_typing) return QLineEdit::focusInEvent(event);
  clearFocus();
}

// Until typing is allowed, this and the two handlers below keep the mouse from QLineEdit, so a
// press, drag or double click selects nothing.
void DisplayField::mousePressEvent(QMouseEvent* event) {
  if (m_typing) QLineEdit::mousePressEvent(event);
}

void DisplayField::mouseMoveEvent(QMouseEvent* event) {
  if (m_typing) QLineEdit::mouseMoveEvent(event);
}

void DisplayField::mouseDoubleClickEvent(QMouseEvent* event) {
  if (m_typing) QLineEdit::mouseDoubleClickEvent(event);
}

DisplayField* MakeDisplayField(QWidget* parent, const char* name) {
  return Named(new DisplayField(parent), name);
}

}  // namespace quarzel::widgets
