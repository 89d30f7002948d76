#pragma once

#include <QStringList>

namespace quarzel {

class Services;

// Before the application object: under Wine the Windows platform draws with Qt's own FreeType
// engine. Wine's GDI drew Liberation Sans (Wine's recommended fonts) at 8 pt without its "I" and
// "!"; FreeType draws every letter of DejaVu and Liberation alike. A -platform argument or
// QT_QPA_PLATFORM set by the caller still wins; elsewhere this does nothing.
void ChooseFontEngine();

// The application's title, version and icon; the program ends only by the main window's
// close (which saves) or File > Close, never because its last visible window went away.
void PrepareApplication();

// Creates the main window, runs its start-up, opens the map a first argument names (quarzel
// path/to/some.map), shows it centred and runs the event loop until the program ends. Returns
// the exit code of the loop.
int RunProgram(Services& services, const QStringList& arguments = {});

// The map the command line names: the first argument after the program's own, "" for none.
QString MapArgument(const QStringList& arguments);

}  // namespace quarzel
