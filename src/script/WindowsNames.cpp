/*
 * Refuses build inputs that Windows, cmd or the tools would take for something else, each refusal
 * being a message with its own key. CheckWindowsNames and CheckOwnCommandLines need nothing but
 * the inputs, so they can run before any short form is known. CheckScriptPaths needs the short
 * forms and therefore comes later. Each check stops at the first problem it meets, so the order of
 * the tables and tests decides which one the user hears about; an empty Status means that none was
 * found.
 */
#include "script/WindowsNames.h"

#include "common/TextCase.h"

#include <array>
#include <string>
#include <vector>

namespace quarzel::script {

namespace {

// The three directories with the keys of their messages.
struct DirectoryField {
  // Refers to a string of the inputs, so a table of these fields must not outlive them.
  const std::string& value;
  // Null in the table of CheckWindowsNames, which does not read it; CheckScriptPaths dereferences
  // it and must set it.
  const std::string* shortForm;
  // Each table fills only the pair of texts its own check uses, the ends pair or the noDos pair,
  // and leaves the other null.
  const char* endsKey;
  const char* endsEnglish;
  const char* noDosKey;
  const char* noDosEnglish;
};

// Continues endsEnglish, which already holds "%1" for the whole directory; so the folder name is
// "%2" here.
constexpr const char* kEndsTail =
    " holds the folder \"%2\", whose name ends in a blank or a dot. Windows drops such endings, "
    "so the tools would use another folder. Rename the folder or choose another, then build "
    "again.";

// "Lpt1.x.map" gives "Lpt1". Without a dot find returns npos, and substr then takes the whole
// name.
std::string CutAtFirstDot(std::string_view name) {
  return std::string(name.substr(0, name.find('.')));
}

bool EndsInBlankOrDot(std::string_view name) {
  return !name.empty() && (name.back() == ' ' || name.back() == '.');
}

// The folder names of a path, split at both separators; "." and ".." are steps, not names.
std::vector<std::string_view> FolderNames(std::string_view path) {
  // The views point into the text behind path, which must outlive the result.
  std::vector<std::string_view> names;
  std::size_t start = 0;
  // "C:\maps/dm" gives "C:", "maps" and "dm". The last name ends at path.size(), which puts start
  // one past it and ends the loop. An empty path takes one round and adds nothing.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(start, end - start);
    if (!name.empty() && name != "." && name != "..") names.push_back(name);
    start = end + 1;
  }
  return names;
}

// Paths are UTF-8, where one character may take several bytes, so size() of the text itself would
// overstate the length.
std::size_t Characters(std::string_view text) { return CharacterStarts(text).size(); }

}  // namespace

bool IsDosDeviceName(std::string_view fileName) {
  // Windows also drops blanks before the dot: "CON .map" is CON too.
  std::string stem = ToUpper(CutAtFirstDot(fileName));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  static const std::array<std::string_view, 6> fixed = {"CON", "PRN",    "AUX",
                                                        "NUL", "CONIN$", "CONOUT$"};
  for (std::string_view device : fixed)
    if (stem == device) return true;
  // The size is tested first, so stem[3] exists. "COM1" matches; "COM0" fails on the digit and
  // "COM10" on the size.
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

// The directories come before the map name, and within a path the leftmost bad folder is the one
// reported.
Status CheckWindowsNames(const BuildInputs& inputs) {
  const DirectoryField fields[] = {
      {inputs.mapSourceDir, nullptr, "mapSourceDirEndsInBlankOrDot",
       "The map source directory \"%1\"", nullptr, nullptr},
      {inputs.toolsDir, nullptr, "toolsDirEndsInBlankOrDot", "The '%{MOHAATOOL:MOHAA-Tools}' directory \"%1\"",
       nullptr, nullptr},
      {inputs.gameDir, nullptr, "gameDirEndsInBlankOrDot", "The game directory \"%1\"", nullptr,
       nullptr},
  };
  for (const DirectoryField& field : fields)
    for (std::string_view name : FolderNames(field.value))
      if (EndsInBlankOrDot(name))
        return Message{field.endsKey,
                       std::string(field.endsEnglish) + kEndsTail,
                       {field.value, std::string(name)}};

  // The ending before the extension is what counts here, so the test takes the name from
  // LaunchMapName and not mapItem itself.
  const std::string launchName = LaunchMapName(inputs.mapItem);
  if (EndsInBlankOrDot(launchName))
    return Message{"mapNameEndsInBlankOrDot",
                   "The map name \"%1\" ends in a blank or a dot before its extension. Windows "
                   "drops such endings, so the tools and the game would take another map. Rename "
                   "the map file, then build again.",
                   {inputs.mapItem}};
  if (IsDosDeviceName(inputs.mapItem))
    return Message{"mapNameIsDevice",
                   "The map name \"%1\" is the name of a Windows device (%2), which the tools "
                   "cannot open as a file: they would wait on the device for good. Rename the map "
                   "file, then build again.",
                   {inputs.mapItem, ToUpper(CutAtFirstDot(inputs.mapItem))}};
  return {};
}

Status CheckOwnCommandLines(const BuildInputs& inputs) {
  // Pointers to the option strings, paired with the stage name that fills %1; nothing is copied.
  const std::array<std::pair<const std::string*, const char*>, 3> options = {
      {{&inputs.bspOptions, "BSP"}, {&inputs.visOptions, "VIS"}, {&inputs.lightOptions, "LIGHT"}}};
  for (const auto& [text, stage] : options)
    for (char c : *text) {
      // Where char is signed, the bytes of a non-ASCII character are negative and would pass for
      // control characters below 0x20.
      const auto u = static_cast<unsigned char>(c);
      // Tab is refused as well as the line ends; 0x7F is DEL. The message gives the code in
      // decimal, so a line feed shows as 10.
      if (u < 0x20 || u == 0x7F)
        return Message{"ownCommandLineControlCharacter",
                       "The command line of the %1 stage holds a control character (code %2), "
                       "which would end the build script's line and run the rest as a command of "
                       "its own. Remove it from the own command line in the compile options, then "
                       "build again.",
                       {stage, std::to_string(u)}};
    }
  return {};
}

Status CheckScriptPaths(const BuildInputs& inputs, const ShortDirs& dirs,
                        bool (*exists)(std::string_view directory)) {
  const DirectoryField fields[] = {
      {inputs.toolsDir, &dirs.tools, nullptr, nullptr, "toolsDirWithoutDosForm",
       "The '%{MOHAATOOL:MOHAA-Tools}' directory \"%1\" has no form the Windows tools can use: no Wine drive "
       "leads to it. Choose a folder that a Wine drive reaches (Z: is the whole file system "
       "unless the Wine prefix removed it), then build again."},
      {inputs.gameDir, &dirs.game, nullptr, nullptr, "gameDirWithoutDosForm",
       "The game directory \"%1\" has no form the Windows tools can use: no Wine drive leads to "
       "it. Choose a folder that a Wine drive reaches (Z: is the whole file system unless the "
       "Wine prefix removed it), then build again."},
      {inputs.mapSourceDir, &dirs.mapSource, nullptr, nullptr, "mapSourceDirWithoutDosForm",
       "The map source directory \"%1\" has no form the Windows tools can use: no Wine drive "
       "leads to it. Choose a folder that a Wine drive reaches (Z: is the whole file system "
       "unless the Wine prefix removed it), then build again."},
  };
  // The disk is asked only about a directory that is set but got no short form. One that does not
  // exist is let through here, as the message about Wine drives would mislead.
  for (const DirectoryField& field : fields)
    if (!field.value.empty() && field.shortForm->empty() && exists(field.value))
      return Message{field.noDosKey, field.noDosEnglish, {field.value}};

  // Every path a tool, cmd or the game opens, in its longest form.
  std::vector<std::string> paths = {
      dirs.tools + "\\MOHlight.exe",
      dirs.game,
      dirs.mapSource + "\\" + inputs.mapItem,
      dirs.mapSource + "\\build.bat",
  };
  // The copied map and the game's program count only when this build uses them; otherwise a long
  // path there must not stop it.
  if (IsSet(inputs.copyBsp))
    paths.push_back(dirs.game + std::string(DataFolder(inputs.expansion)) + "\\maps" +
                    std::string(MapsSubfolder(inputs.gameType)) + "\\" +
                    CompiledMapName(inputs.mapItem));
  if (IsSet(inputs.launchGame))
    paths.push_back(dirs.game + std::string(GameExecutable(inputs.expansion)));
  // Exactly 259 characters still pass. With "\build.bat" adding 10, a map source directory may
  // have 249; with "\MOHlight.exe" adding 13, the tools directory may have 246.
  for (const std::string& path : paths)
    if (const std::size_t length = Characters(path); length > kMaxToolPath)
      return Message{"scriptPathTooLong",
                     "The path \"%1\" of the build script is %2 characters long even in its short "
                     "form; the Windows tools cannot open a path longer than %3 characters. Move "
                     "the folders nearer the top of the drive or give them shorter names, then "
                     "build again.",
                     {path, std::to_string(length), std::to_string(kMaxToolPath)}};
  return {};
}

}  // namespace quarzel::script
