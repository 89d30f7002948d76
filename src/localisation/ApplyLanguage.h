#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/Message.h"
#include "settings/Session.h"

class QWidget;

namespace quarzel::localisation {

// The three windows whose captions the language sets, found by their controls' object names.
struct LanguageForms {
  QWidget* form1 = nullptr;  // main window
  QWidget* form2 = nullptr;  // compile options dialog
  QWidget* form3 = nullptr;  // language chooser
};

// Shown when applying fails; the user then picks a language in the chooser.
inline constexpr char kSetlangErrorMessage[] =
    "error code: 2 You have an error in the function 'setlang' Please select Language";
Message SetlangErrorMessage();

// Sets every caption of the table, in table order, from programFolder/lang/<language>.lang or
// the row's default, and gives how many it set. No language (nothing selected) gives the
// built-in English defaults. Shows no window. Stops at the first row whose control is missing
// or cannot take a caption, with a message that names the row (for the log: the user is shown
// SetlangErrorMessage()); captions set before it keep their new text. A file larger than
// kMaxLanguageFileSize sets no caption and fails. Never throws.
Result<int> ApplyCaptions(const LanguageForms& forms, const std::optional<std::string>& language,
                          const std::filesystem::path& programFolder);

// The same, the language file read once; *textRead (when given) gets its decoded text as
// ReadMessageTexts gives it, for the messages in the same language without a second read.
Result<int> ApplyCaptions(const LanguageForms& forms, const std::optional<std::string>& language,
                          const std::filesystem::path& programFolder,
                          std::optional<std::string>* textRead);

// The whole setlang: ApplyCaptions, and on failure the error 2 path: showMessage with
// kSetlangErrorMessage, the main window disabled and shown, the chooser shown. Always returns
// normally so the caller goes on with its next step. textRead: as for ApplyCaptions.
void setlang(const LanguageForms& forms, const std::optional<std::string>& language,
             const std::filesystem::path& programFolder,
             const std::function<void(const Message&)>& showMessage,
             std::optional<std::string>* textRead = nullptr);

// The window part of langy: the session's languages from DiscoverLanguages (the main window
// shows the hourglass while the folder is listed) and its choice the stored position, or
// Error1Message() through showMessage. Its notices (a file without a language name, a stored
// position past the end) go to showMessage too. A stored choice that selects nothing stays in
// the session until the user picks.
void langy(settings::Session& session, QWidget* form1, const std::filesystem::path& programFolder,
           const std::function<void(const Message&)>& showMessage);

}  // namespace quarzel::localisation
