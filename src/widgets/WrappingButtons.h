#pragma once

#include <QCheckBox>
#include <QPushButton>

class QPaintEvent;
class QString;
class QWidget;

namespace quarzel::widgets {

// What both wrapping buttons share: the caption wraps at blanks, so the height follows the
// width (as high as the caption wrapped into it needs), and the button is at least as wide as
// its widest word and its minimum width.
template <typename Button>
class WrappingCaption : public Button {
 public:
  WrappingCaption(const QString& text, QWidget* parent);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override { return minimumSizeHint(); }

 protected:
  // Pixels across the button that are not the caption's.
  virtual int CaptionIndent() const = 0;
  // The same at the narrowest width.
  virtual int NarrowestIndent() const { return CaptionIndent(); }
  // The button's height around a caption of this height.
  virtual int HeightAround(int captionHeight) const = 0;
};

extern template class WrappingCaption<QCheckBox>;
extern template class WrappingCaption<QPushButton>;

// A check box whose caption wraps over the height of the box, as the designer's check boxes
// do. The whole box is clickable; setText changes it like any check box.
class WrappingCheckBox final : public WrappingCaption<QCheckBox> {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(WrappingCheckBox)

 public:
  explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
  // The indicator and its spacing.
  int CaptionIndent() const override;
  int NarrowestIndent() const override { return CaptionIndent() + 2; }
  int HeightAround(int captionHeight) const override;
};

// A push button whose caption wraps when it is wider than the button.
class WrappingPushButton final : public WrappingCaption<QPushButton> {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(WrappingPushButton)

 public:
  explicit WrappingPushButton(const QString& text, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The face's margin on each side; at least the minimum height.
  int CaptionIndent() const override;
  int HeightAround(int captionHeight) const override;

 private:
  // Pixels between the face's edge and the caption, on each side.
  int Margin() const;
};

}  // namespace quarzel::widgets
