#pragma once

#include <QValidator>

namespace quarzel::options {

// Keeps control characters out of an own command line as it is typed or pasted: each becomes a
// blank. A line break there would end the script's line and run the rest as a command.
class OwnTextValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override;
};

}  // namespace quarzel::options
