/*
 * Joins the game's maps folder as plain text and checks folders a user types. GameMapsFolder never
 * touches the disk, while TypedFolder cleans its text first and then tests it through LocalFolder.
 * The local path serves only for the tests: what comes back is the cleaned text, so a Wine path
 * stays a Wine path.
 */
#include "script/MapsFolder.h"

#include <system_error>

#include "common/Text.h"
#include "script/ScriptLines.h"

namespace quarzel::script {

std::string GameMapsFolder(const std::string& gameDir, std::optional<Expansion> expansion,
                           std::optional<GameType> gameType) {
  if (gameDir.empty()) return {};
  // The last separator wins: "C:/Games\MOHAA" is continued with "\", "C:/MOHAA" with "/".
  const std::size_t last = gameDir.find_last_of("/\\");
  const char separator = last == std::string::npos ? '\\' : gameDir[last];
  std::string folder =
      std::string(DataFolder(expansion)) + "\\maps" + std::string(MapsSubfolder(gameType));
  for (char& c : folder)
    if (c == '\\') c = separator;
  std::string base = gameDir;
  // `folder` already begins with a separator, so "C:\" would otherwise get two in a row.
  if (base.back() == separator) base.pop_back();  // a drive root
  return base + folder;
}

namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "file:///home/x/My%20Maps" as "/home/x/My Maps"; "file:///C:/Maps" as "C:/Maps".
std::string PathOfFileUrl(const std::string& url) {
  std::string path;
  for (std::size_t i = 7; i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 &&
        HexValue(url[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
      i += 2;
    } else {
      path += url[i];
    }
  }
  if (path.size() >= 3 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
  return path;
}

}  // namespace

Result<std::string> TypedFolder(const std::string& text) {
  std::string folder = Trimmed(text);
  // The length test keeps a lone quote from counting as both ends.
  if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
    folder = Trimmed(folder.substr(1, folder.size() - 2));
  // Comes after the quotes are off, so that a quoted URL is recognised too.
  if (folder.rfind("file://", 0) == 0) folder = PathOfFileUrl(folder);
  if (folder.empty()) return std::string();
  std::error_code error;
  const std::filesystem::path local = LocalFolder(folder);
  // On POSIX a drive path whose drive leads nowhere stays relative and is refused here.
  if (!local.is_absolute())
    return Message{"typedfoldernotfull",
                   "\"%1\" is no full path of a folder (it would depend on where Quarzel was "
                   "started). Type or paste the whole path, or choose the folder with the button "
                   "beside the field; the field keeps what it held.",
                   {folder}};
  // With an error code these calls give false instead of throwing, so a path that cannot be
  // examined ends in the last message.
  if (std::filesystem::is_directory(local, error)) return folder;
  if (std::filesystem::exists(local, error))
    return Message{"typedfolderfile",
                   "\"%1\" is a file, not a folder. Type or paste the path of a folder, or choose "
                   "one with the button beside the field; the field keeps what it held.",
                   {folder}};
  return Message{"typedfoldermissing",
                 "There is no folder \"%1\". Type or paste the path of a folder that exists, or "
                 "choose one with the button beside the field; the field keeps what it held.",
                 {folder}};
}

}  // namespace quarzel::script
