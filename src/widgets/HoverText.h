#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quarzel::widgets {

// Gives the widget a tooltip whose text is made when it is about to show, so it always tells
// the state of that moment (a disabled field shows it as well).
void ShowOnHover(QWidget& widget, std::function<QString()> text);

}  // namespace quarzel::widgets
