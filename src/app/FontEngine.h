#pragma once

namespace quarzel {

// True when the program runs under Wine (its ntdll exports wine_get_version).
bool RunsUnderWine();

// Before the QApplication: under Wine the windows platform draws with FreeType, since Qt's GDI
// font engine there leaves letters out (a capital "I" in the 8-point window font). Real Windows
// keeps Qt's own choice; a platform named by the user (QT_QPA_PLATFORM, -platform) wins.
void ChooseFontEngine();

}  // namespace quarzel
