/*
 * Detects Wine by an export of its ntdll and then selects Qt's FreeType font engine, unless
 * QT_QPA_PLATFORM is set, even to an empty value.
 */
#include "app/FontEngine.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quarzel {

bool RunsUnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
  return false;
#endif
}

void ChooseFontEngine() {
  if (RunsUnderWine() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=freetype"));
}

}  // namespace quarzel
