#pragma once

class QLineEdit;

namespace quarzel::options {

// Keeps control characters out of what the user types or pastes into an own command line: each
// becomes a blank. A line break there would end the script's line and run the rest as a command.
// Text set by the program (a stored value) is left as it is, so the build can refuse it with a
// message instead of changing it unseen.
void KeepControlCharactersOut(QLineEdit& field);

}  // namespace quarzel::options
