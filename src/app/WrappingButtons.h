#pragma once

#include <QCheckBox>
#include <QPushButton>

class QPaintEvent;

namespace quarzel {

// A check box whose caption wraps at blanks over the height of the box, as the designer's
// check boxes do. The whole box is clickable; setText changes it like any check box.
class WrappingCheckBox final : public QCheckBox {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(WrappingCheckBox)

 public:
  explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

  // As high as the caption wrapped into the width needs; at least as wide as its widest word
  // and its minimum width.
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  // Pixels of the box that are not the caption's (the indicator and its spacing).
  int TextIndent() const;
};

// A push button whose caption wraps at blanks when it is wider than the button.
class WrappingPushButton final : public QPushButton {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(WrappingPushButton)

 public:
  explicit WrappingPushButton(const QString& text, QWidget* parent = nullptr);

  // As high as the caption wrapped into the width needs (and at least its minimum height); at
  // least as wide as its widest word and its minimum width.
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Pixels between the face's edge and the caption, on each side.
  int Margin() const;
};

}  // namespace quarzel
