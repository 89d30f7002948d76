#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quarzel::widgets {

// A tooltip that shows this text as it is: Qt reads a tooltip as rich text when it looks like
// markup (a folder "<u>Lv" would show underlined "Lv"), so such a text is escaped.
QString PlainToolTip(const QString& text);

// Gives the widget a tooltip whose text is made when it is about to show, so it always tells
// the state of that moment (a disabled field shows it as well).
void ShowOnHover(QWidget& widget, std::function<QString()> text);

}  // namespace quarzel::widgets
