#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/Captions.h"
#include "common/Message.h"
#include "settings/Session.h"

class QWidget;

namespace quarzel::localisation {

// Shown when applying fails; the user then picks a language in the chooser.
inline constexpr char kSetlangErrorMessage[] =
    "error code: 2 You have an error in the function 'setlang' Please select Language";
Message SetlangErrorMessage();

// The whole setlang but the showing: the captions of the language (ReadCaptions), for the
// windows to show; on failure the error 2 path: showMessage with kSetlangErrorMessage, the main
// window disabled and shown, showChooser called, and no captions, so every window keeps what
// it shows. Always returns normally so the caller goes on with its next step. textRead: as for
// ReadCaptions.
std::optional<Captions> setlang(const std::optional<std::string>& language,
                                const std::filesystem::path& programFolder, QWidget* form1,
                                const std::function<void()>& showChooser,
                                const std::function<void(const Message&)>& showMessage,
                                std::optional<std::string>* textRead = nullptr);

// The window part of langy: the session's languages from DiscoverLanguages (the main window
// shows the hourglass, when on screen, while the folder is listed) and its choice the stored position, or
// Error1Message() through showMessage. Its notices (a file without a language name, a stored
// position past the end) go to showMessage too. A stored choice that selects nothing stays in
// the session until the user picks.
void langy(settings::Session& session, QWidget* form1, const std::filesystem::path& programFolder,
           const std::function<void(const Message&)>& showMessage);

}  // namespace quarzel::localisation
