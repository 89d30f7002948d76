#pragma once

#include <string>
#include <string_view>

namespace quarzel::localisation {

// The text of a language file as UTF-8: after a UTF-16 byte-order mark (either order) the rest
// is UTF-16; a leading UTF-8 byte-order mark is dropped; the rest is taken as UTF-8 when all of
// it is valid UTF-8, otherwise as the ANSI code page (DecodeAnsi).
std::string DecodeLanguageText(std::string_view bytes);

// Windows-1252 to UTF-8. Every byte maps to one code point; the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value.
std::string DecodeWindows1252(std::string_view bytes);

// The system's ANSI code page to UTF-8: CP_ACP on Windows, Windows-1252 elsewhere.
std::string DecodeAnsi(std::string_view bytes);

}  // namespace quarzel::localisation
