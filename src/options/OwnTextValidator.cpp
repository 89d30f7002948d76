#include "options/OwnTextValidator.h"

namespace quarzel::options {

QValidator::State OwnTextValidator::validate(QString& input, int& /*position*/) const {
  // Same length, so the cursor stays where it was.
  for (QChar& c : input)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
  return Acceptable;
}

}  // namespace quarzel::options
