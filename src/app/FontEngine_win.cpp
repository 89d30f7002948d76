/*
 * Under Wine, selects Qt's FreeType font engine through QT_QPA_PLATFORM; a variable that is set
 * but empty counts as unset.
 */
#include "app/Program.h"

#include <QtGlobal>

#include <windows.h>

namespace quarzel {

void ChooseFontEngine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const bool wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  if (wine && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
}

}  // namespace quarzel
