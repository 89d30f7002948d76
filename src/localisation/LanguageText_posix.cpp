#include "localisation/LanguageText.h"

namespace quarzel::localisation {

// Windows-1252 is the ANSI code page of the Western locales the program's users run.
std::string DecodeAnsi(std::string_view bytes) { return DecodeWindows1252(bytes); }

}  // namespace quarzel::localisation
