/*
 * Cleans a field after each user edit, replacing characters one for one.
 */
#include "options/OwnTextFilter.h"

#include <QLineEdit>
#include <QString>

namespace quarzel::options {

void KeepControlCharactersOut(QLineEdit& field) {
  // textEdited stays silent on setText, so the correction below does not call this handler again.
  QObject::connect(&field, &QLineEdit::textEdited, &field, [&field](const QString& text) {
    QString clean = text;
    for (QChar& c : clean)
      if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
    if (clean == text) return;
    const int cursor = field.cursorPosition();  // same length, so it stays where it was
    field.setText(clean);
    field.setCursorPosition(cursor);
  });
}

}  // namespace quarzel::options
