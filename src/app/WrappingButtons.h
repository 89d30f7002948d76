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

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
};

// A push button whose caption wraps at blanks when it is wider than the button.
class WrappingPushButton final : public QPushButton {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(WrappingPushButton)

 public:
  explicit WrappingPushButton(const QString& text, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quarzel
