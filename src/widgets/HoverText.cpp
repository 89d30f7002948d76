/*
 * Remakes a widget's tooltip on each tooltip event through an event filter, which is the widget's
 * child and so is deleted with it.
 */
#include "widgets/HoverText.h"

#include <QEvent>
#include <QObject>
#include <QTextDocument>
#include <QWidget>

namespace quarzel::widgets {

namespace {

class HoverText final : public QObject {
 public:
  HoverText(QWidget& widget, std::function<QString()> text)
      : QObject(&widget), m_text(std::move(text)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter runs before the widget's own handling, so the text set here is the one shown.
    if (event->type() == QEvent::ToolTip) static_cast<QWidget*>(watched)->setToolTip(PlainToolTip(m_text()));
    return false;  // the widget shows the tooltip as usual
  }

 private:
  std::function<QString()> m_text;
};

}  // namespace

QString PlainToolTip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  // Rich text would collapse runs of blanks and line breaks; the pre style keeps them.
  return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
         QStringLiteral("</p>");
}

void ShowOnHover(QWidget& widget, std::function<QString()> text) {
  widget.installEventFilter(new HoverText(widget, std::move(text)));
}

}  // namespace quarzel::widgets
