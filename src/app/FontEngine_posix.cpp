#include "app/Program.h"

namespace quarzel {

// Qt's own font engine draws every letter here.
void ChooseFontEngine() {}

}  // namespace quarzel
