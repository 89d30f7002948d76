#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

#include <span>

namespace quarzel::test {

// A caption as it reads, without its Alt+letter mark ("&&" is a plain "&").
inline QString Unmarked(const QString& caption) {
  QString plain;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}

// The text a control shows as its caption (without its Alt+letter mark); "" for a control
// without one.
inline QString CaptionOf(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
    return Unmarked(button->text());
  if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) return Unmarked(frame->title());
  if (const auto* label = qobject_cast<const QLabel*>(widget))
    return label->buddy() ? Unmarked(label->text()) : label->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  return QString();
}

// What a label, message box or tooltip shows of a text in this format: rich text (which Qt
// takes for AutoText when it looks like markup) is read as the user sees it.
inline QString ShownText(const QString& text, Qt::TextFormat format = Qt::AutoText) {
  const bool rich =
      format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
  if (!rich) return text;
  QTextDocument document;
  document.setHtml(text);
  return document.toPlainText();
}

// Clicks the box or circle itself: a short caption leaves the middle of the control empty.
inline void ClickIndicator(QAbstractButton* button) {
  const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
  const int width = button->style()->pixelMetric(
      radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, button);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(width / 2 + 1, button->height() / 2));
}

// One control as the designer placed it. The rectangle is there for orientation: the layouts
// keep the designer's order and neighbours, not the pixels.
struct PlacedControl {
  const char* name;
  const char* parent;
  QRect rect;
  const char* caption;
};

// The data of a layout test: the columns name, parent and caption, a row per control.
inline void AddPlacedControlRows(std::span<const PlacedControl> rows) {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QString>("caption");
  for (const PlacedControl& row : rows) {
    QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromLatin1(row.parent)
                            << QString::fromUtf8(row.caption);
  }
}

// One row of that data: a single control of the name in the window, in that parent, with that
// caption, and nothing of it cut off at the parent's edge.
inline void CheckPlacedControl(const QWidget& window) {
  QFETCH(QString, name);
  QFETCH(QString, parent);
  QFETCH(QString, caption);
  const auto matches = window.findChildren<QWidget*>(name);
  QCOMPARE(matches.size(), 1);
  const QWidget* widget = matches.front();
  QCOMPARE(widget->parentWidget()->objectName(), parent);
  QCOMPARE(CaptionOf(widget), caption);
  QVERIFY(widget->parentWidget()->rect().contains(widget->geometry()));
}

}  // namespace quarzel::test
