/*
 * Measures and paints check boxes and push buttons with word-wrapped captions. The shared template
 * turns a width into a height: it takes off CaptionIndent(), measures the caption wrapped into the
 * rest and lets HeightAround() add what the button needs. The subclasses answer from the current
 * style, and their paint code uses the same wrap flags as the measuring, so the two must change
 * together.
 */
#include "widgets/WrappingButtons.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace quarzel::widgets {

namespace {

constexpr int kWrapFlags = Qt::TextWordWrap | Qt::TextShowMnemonic;

// The widest word of a caption: a wrapping caption needs at least that much room.
int WidestWord(const QFontMetrics& metrics, const QString& text) {
  // An ampersand that marks a shortcut is counted too, so the result can be a little wide.
  int widest = 0;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    widest = std::max(widest, metrics.horizontalAdvance(word));
  return widest;
}

// Height of the caption wrapped into `width` pixels.
int WrappedHeight(const QFontMetrics& metrics, const QString& text, int width) {
  // A width below 1, left when the indent takes up the whole button, counts as 1; the 10000 leaves
  // the text room to grow downwards.
  return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 10000), kWrapFlags, text).height();
}

}  // namespace

template <typename Button>
WrappingCaption<Button>::WrappingCaption(const QString& text, QWidget* parent)
    : Button(text, parent) {
  QSizePolicy policy = this->sizePolicy();
  policy.setHeightForWidth(true);
  this->setSizePolicy(policy);
}

template <typename Button>
int WrappingCaption<Button>::heightForWidth(int width) const {
  return HeightAround(WrappedHeight(this->fontMetrics(), this->text(), width - CaptionIndent()));
}

template <typename Button>
QSize WrappingCaption<Button>::minimumSizeHint() const {
  // With a minimum width of 80, an indent of 20 and a widest word of 70 the width is 90, and the
  // height is the one for 90.
  const int width = std::max(this->minimumWidth(),
                             NarrowestIndent() + WidestWord(this->fontMetrics(), this->text()));
  return {width, heightForWidth(width)};
}

// The member definitions are in this file alone, so a further button type needs its own
// instantiation here.
template class WrappingCaption<QCheckBox>;
template class WrappingCaption<QPushButton>;

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent)
    : WrappingCaption(text, parent) {}

int WrappingCheckBox::CaptionIndent() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  // right() is the last pixel inside: contents from 20 to 99 in a width of 100 give 20 + 0.
  return contents.left() + (width() - contents.right() - 1);
}

int WrappingCheckBox::HeightAround(int captionHeight) const {
  const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
  // The base class is named on purpose: the virtual sizeHint() would come back here through
  // heightForWidth() without end.
  return std::max({indicator, captionHeight + 2, QCheckBox::sizeHint().height()});
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);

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
    // The focus frame hugs the wrapped text, one pixel wider on each side, but stays inside the
    // widget.
    focus.rect = painter.boundingRect(textArea, flags, text()).adjusted(-1, 0, 1, 0) & rect();
    focus.backgroundColor = option.palette.color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

WrappingPushButton::WrappingPushButton(const QString& text, QWidget* parent)
    : WrappingCaption(text, parent) {}

int WrappingPushButton::Margin() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  // The larger side counts for both, as the caption is centred: contents from 4 to 94 in a width
  // of 100 leave 4 and 5, so the margin is 7.
  return std::max(contents.left(), width() - contents.right() - 1) + 2;
}

int WrappingPushButton::CaptionIndent() const { return 2 * Margin(); }

int WrappingPushButton::HeightAround(int captionHeight) const {
  return std::max(
      {captionHeight + 2 * Margin(), minimumHeight(), QPushButton::sizeHint().height()});
}

void WrappingPushButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);  // face, frame and focus, no caption

  // The caption goes back first, so that the style is asked for the contents with the same text as
  // in Margin().
  option.text = caption;
  QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  if (isDown()) {
    textArea.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  }
  style()->drawItemText(&painter, textArea, int(Qt::AlignCenter) | kWrapFlags, option.palette,
                        isEnabled(), caption, QPalette::ButtonText);
}

}  // namespace quarzel::widgets
