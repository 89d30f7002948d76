/*
 * Sizes and paints a check box and a push button whose captions wrap. Both measure the caption
 * with the shared helpers and draw it themselves with the same wrap flags, so that measured and
 * painted line breaks agree. The room around the caption is asked of the current style, through
 * TextIndent and Margin.
 */
#include "app/WrappingButtons.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace quarzel {

namespace {

constexpr int kWrapFlags = Qt::TextWordWrap | Qt::TextShowMnemonic;

// The widest word of a caption: a wrapping caption needs at least that much room.
int WidestWord(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    widest = std::max(widest, metrics.horizontalAdvance(word));
  return widest;
}

// Height of the caption wrapped into `width` pixels.
int WrappedHeight(const QFontMetrics& metrics, const QString& text, int width) {
  // 10000 is only a height large enough not to limit the text; the lower bound of 1 keeps the
  // rectangle from being empty when the margins use up the whole width.
  return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 10000), kWrapFlags, text).height();
}

void AskForHeightForWidth(QWidget& widget) {
  // sizePolicy() returns a copy, so the changed policy has to be set again.
  QSizePolicy policy = widget.sizePolicy();
  policy.setHeightForWidth(true);
  widget.setSizePolicy(policy);
}

}  // namespace

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
  AskForHeightForWidth(*this);
}

int WrappingCheckBox::TextIndent() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  // QRect::right() is the last pixel inside the rectangle, hence the - 1: at width 200 with
  // contents from 20 to 199 this is 20 + (200 - 199 - 1) = 20.
  return contents.left() + (width() - contents.right() - 1);
}

bool WrappingCheckBox::hasHeightForWidth() const { return true; }

int WrappingCheckBox::heightForWidth(int width) const {
  const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
  const int text = WrappedHeight(fontMetrics(), this->text(), width - TextIndent());
  // The base class's hint is named explicitly: our own sizeHint() goes through minimumSizeHint()
  // and would come back here without end.
  return std::max({indicator, text + 2, QCheckBox::sizeHint().height()});
}

QSize WrappingCheckBox::minimumSizeHint() const {
  // A widest word of 60 pixels and an indent of 20 ask for 82, unless the minimum width is larger.
  const int width = std::max(minimumWidth(), TextIndent() + WidestWord(fontMetrics(), text()) + 2);
  return {width, heightForWidth(width)};
}

QSize WrappingCheckBox::sizeHint() const { return minimumSizeHint(); }

void WrappingCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);

  // A copy, because its rectangle shrinks to the indicator while `option` must keep the whole box
  // for the contents query below.
  QStyleOptionButton indicator = option;
  indicator.text.clear();
  indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

  const QRect textArea = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  const int flags = int(Qt::AlignLeft | Qt::AlignVCenter) | kWrapFlags;
  style()->drawItemText(&painter, textArea, flags, option.palette, isEnabled(), text(),
                        QPalette::WindowText);

  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // The frame follows the wrapped text rather than the whole area, one pixel wider at the left
    // and right, and is cut to the widget.
    focus.rect = painter.boundingRect(textArea, flags, text()).adjusted(-1, 0, 1, 0) & rect();
    focus.backgroundColor = option.palette.color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

WrappingPushButton::WrappingPushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
  AskForHeightForWidth(*this);
}

int WrappingPushButton::Margin() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  // The larger inset counts for both sides: 5 and 7 pixels give 7 + 2 = 9, so heightForWidth takes
  // 18 off the width before wrapping.
  return std::max(contents.left(), width() - contents.right() - 1) + 2;
}

bool WrappingPushButton::hasHeightForWidth() const { return true; }

int WrappingPushButton::heightForWidth(int width) const {
  const int text = WrappedHeight(fontMetrics(), this->text(), width - 2 * Margin());
  // The side margin is used above and below the text too. The base class's hint is named
  // explicitly, as our own would call back into this method.
  return std::max({text + 2 * Margin(), minimumHeight(), QPushButton::sizeHint().height()});
}

QSize WrappingPushButton::minimumSizeHint() const {
  const int width = std::max(minimumWidth(), WidestWord(fontMetrics(), text()) + 2 * Margin());
  return {width, heightForWidth(width)};
}

QSize WrappingPushButton::sizeHint() const { return minimumSizeHint(); }

void WrappingPushButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // Kept aside while the style draws the button with an empty text; otherwise the style would
  // paint its own unwrapped caption under the wrapped one.
  const QString caption = option.text;
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);  // face, frame and focus, no caption

  option.text = caption;
  QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  // A pressed button's caption moves by the style's shift, to go along with the drawn face.
  if (isDown()) {
    textArea.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  }
  style()->drawItemText(&painter, textArea, int(Qt::AlignCenter) | kWrapFlags, option.palette,
                        isEnabled(), caption, QPalette::ButtonText);
}

}  // namespace quarzel
