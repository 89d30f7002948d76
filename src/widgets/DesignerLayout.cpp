#include "widgets/DesignerLayout.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRect>
#include <QScreen>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace quarzel::widgets {

namespace {

// The frames of the designer: a thin rounded border 6 pixels below the top edge, and the
// caption on that line at the top left, over the window colour so that the line stops at it.
// Drawn by a style of their own rather than a style sheet: a sheet on a window restyles every
// control in it, and that cost a third of the start-up.
class FrameStyle final : public QProxyStyle {
 public:
  static constexpr int kBorderTop = 6;
  static constexpr int kCaptionLeft = 6;
  static constexpr int kCaptionPadding = 2;
  static constexpr int kCaptionSlack = 3;

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    if (control != CC_GroupBox) return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect& all = option->rect;
    switch (part) {
      case SC_GroupBoxFrame:
        return all.adjusted(0, kBorderTop, 0, 0);
      case SC_GroupBoxContents:
        return all.adjusted(1, kBorderTop + 1, -1, -1);
      case SC_GroupBoxLabel: {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        const QString text = box != nullptr ? box->text : QString();
        // A little wider than the text, which is centred in it.
        return {all.x() + kCaptionLeft + kCaptionPadding, all.y(),
                option->fontMetrics.horizontalAdvance(text) + kCaptionSlack,
                option->fontMetrics.height()};
      }
      default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    // One pixel wide, its corners cut by one pixel.
    const QRect border = subControlRect(control, option, SC_GroupBoxFrame, widget);
    painter->save();
    painter->setPen(option->palette.color(QPalette::Mid));
    painter->drawLine(border.left() + 1, border.top(), border.right() - 1, border.top());
    painter->drawLine(border.left() + 1, border.bottom(), border.right() - 1, border.bottom());
    painter->drawLine(border.left(), border.top() + 1, border.left(), border.bottom() - 1);
    painter->drawLine(border.right(), border.top() + 1, border.right(), border.bottom() - 1);
    painter->restore();
    if (box->text.isEmpty()) return;

    const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
    painter->fillRect(caption.adjusted(-kCaptionPadding, 0, kCaptionPadding, 0),
                      option->palette.color(QPalette::Window));
    QPalette palette = box->palette;
    if (box->textColor.isValid()) palette.setColor(QPalette::WindowText, box->textColor);
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!styleHint(SH_UnderlineShortcut, option, widget)) flags |= Qt::TextHideMnemonic;
    drawItemText(painter, caption, flags, palette, (box->state & State_Enabled) != 0, box->text,
                 QPalette::WindowText);
  }
};

// One for the whole program, owned by the application so that it goes before the styles do.
QStyle& TheFrameStyle() {
  static QPointer<FrameStyle> style;
  if (style.isNull()) {
    style = new FrameStyle;
    style->setParent(QCoreApplication::instance());
  }
  return *style;
}

// Windows opened on top of a designer window (its menus, message boxes, the folder chooser,
// the context menu of a field) take its font too, as they would take a style sheet: a font
// set on a window is passed on to its controls only.
class FontForChildWindows final : public QObject {
 public:
  FontForChildWindows(const QFont& font, QObject* parent) : QObject(parent), m_font(font) {}

  // Watches a widget and every one created inside it later.
  void Watch(QWidget& widget) {
    widget.installEventFilter(this);
    if (widget.isWindow() && widget.parentWidget() != nullptr) widget.setFont(m_font);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) Watch(*static_cast<QWidget*>(child));
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QFont m_font;
};

}  // namespace

QSize TwipsSize(int width, int height) { return {Twips(width), Twips(height)}; }

QSize OpeningSize(const QWidget& window, QSize designed) {
  QSize size = designed.expandedTo(window.minimumSizeHint());
  const QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return size;
  // The frame the window system draws around it takes part of the area too; before the window
  // is shown its platform window knows it best.
  QSize frame = window.frameGeometry().size() - window.geometry().size();
  if (frame.isEmpty() && window.windowHandle() != nullptr) {
    const QMargins margins = window.windowHandle()->frameMargins();
    frame = {margins.left() + margins.right(), margins.top() + margins.bottom()};
  }
  return size.boundedTo(screen->availableGeometry().size() - frame);
}

void ActivateLayouts(QWidget& widget) {
  // findChildren lists a widget before what it holds: backwards, the innermost come first.
  const QList<QWidget*> inside = widget.findChildren<QWidget*>();
  for (auto it = inside.crbegin(); it != inside.crend(); ++it)
    if (QLayout* layout = (*it)->layout()) layout->activate();
  if (QLayout* layout = widget.layout()) layout->activate();
}

void SizeWindow(QWidget& window, QSize designed, bool resizable) {
  if (window.layout() != nullptr) window.layout()->activate();
  if (window.isWindow()) window.winId();  // its platform window, which knows its frame
  const QSize size = OpeningSize(window, designed);
  if (resizable) {
    window.resize(size);
  } else {
    window.setFixedSize(size);
  }
}

int TitleBarWidth(const QString& title) {
  // The window system draws the title in a font of its own, which Qt seldom knows: GNOME's is
  // 11 pt bold, Windows' 9 pt Segoe UI. A bold one of at least 11 pt is room for either.
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  if (font.pointSizeF() < 11) font.setPointSizeF(11);
  // Icon, close button and the margins around them; centred titles need that room both sides.
  constexpr int kButtonsRoom = 2 * 48;
  return QFontMetrics(font).horizontalAdvance(title) + kButtonsRoom;
}

void MakeTransientFor(QWidget& dialog, QWidget& owner) {
  QWidget* ownerWindow = owner.window();
  ownerWindow->winId();  // the window system's windows exist from here on
  dialog.winId();
  if (dialog.windowHandle() != nullptr && ownerWindow->windowHandle() != nullptr)
    dialog.windowHandle()->setTransientParent(ownerWindow->windowHandle());
}

void ShowOnTopOf(QWidget& dialog, QWidget& owner) {
  MakeTransientFor(dialog, owner);
  const QWidget* ownerWindow = owner.window();
  QRect frame = dialog.frameGeometry();
  frame.moveCenter(ownerWindow->frameGeometry().center());
  if (const QScreen* screen = ownerWindow->screen()) {
    const QRect area = screen->availableGeometry();
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1)));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1)));
  }
  dialog.move(frame.topLeft());
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
}

void KeepOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr || window.isMaximized() || window.isFullScreen()) return;
  const QRect area = screen->availableGeometry();
  // The frame is known once the window is shown; a size made before may leave no room for it.
  const QSize frame = window.frameGeometry().size() - window.size();
  const QSize most = area.size() - frame;
  if (window.width() > most.width() || window.height() > most.height()) {
    window.setMinimumSize(window.minimumSize().boundedTo(most));
    window.resize(window.size().boundedTo(most));
  }
  QRect at = window.frameGeometry();
  at.moveLeft(std::max(area.left(), std::min(at.left(), area.right() - at.width() + 1)));
  at.moveTop(std::max(area.top(), std::min(at.top(), area.bottom() - at.height() + 1)));
  if (at.topLeft() != window.frameGeometry().topLeft()) window.move(at.topLeft());
}

void CentreOnScreen(QWidget& window) {
  QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;  // no screen at all: leave the window where it is
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}

QFont NearestFont(const QStringList& families, int pointSize, QFont::StyleHint kind) {
  const QStringList installed = QFontDatabase::families();
  QString family = families.value(0);
  for (const QString& candidate : families) {
    if (installed.contains(candidate, Qt::CaseInsensitive)) {
      family = candidate;
      break;
    }
  }
  QFont font(family, pointSize);
  font.setStyleHint(kind);
  return font;
}

QFont DesignerFont(int pointSize, bool bold) {
  // The captions were measured in MS Sans Serif; the fallbacks are fonts of about its width,
  // so that the captions fit their controls as drawn.
  static const QStringList families = {QStringLiteral("MS Sans Serif"),
                                       QStringLiteral("Microsoft Sans Serif"),
                                       QStringLiteral("Tahoma"),
                                       QStringLiteral("Liberation Sans"),
                                       QStringLiteral("Arimo"),
                                       QStringLiteral("Arial"),
                                       QStringLiteral("DejaVu Sans Condensed")};
  QFont font = NearestFont(families, pointSize, QFont::SansSerif);
  font.setBold(bold);
  return font;
}

void UseDesignerLook(QWidget& window) {
  const QFont font = DesignerFont();
  window.setFont(font);
  (new FontForChildWindows(font, &window))->Watch(window);
}

void UseDesignerFrame(QGroupBox& frame) { frame.setStyle(&TheFrameStyle()); }

}  // namespace quarzel::widgets
