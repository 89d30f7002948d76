#include "script/Preflight.h"

#include "common/Text.h"
#include "common/TextCase.h"
#include "script/Build.h"
#include "script/ScriptLines.h"

#include <system_error>
#include <vector>

namespace quarzel::script {

namespace fs = std::filesystem;

namespace {

// The fields, named by the captions the window shows them with in the language in use.
constexpr const char* kToolsField = "'%{MOHAATOOL:MOHAA-Tools}'";
constexpr const char* kGameField = "'%{MOHASource:MOHAA Game Directory}'";

struct Lookup {
  std::optional<fs::path> found;
  std::error_code error;  // set when the folder could not be read
};

Lookup FindEntry(const fs::path& dir, std::string_view name) {
  Lookup lookup;
  std::error_code ec;
  const fs::path exact = dir / PathFromUtf8(name);
  if (fs::exists(exact, ec)) {
    lookup.found = exact;
    return lookup;
  }
  const std::string wanted = ToUpper(name);
  fs::directory_iterator it(dir, ec);
  if (ec) {
    lookup.error = ec;
    return lookup;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) {
      lookup.error = ec;
      return lookup;
    }
    std::error_code ignored;
    if (ToUpper(PathToUtf8(it->path().filename())) == wanted && fs::exists(it->path(), ignored)) {
      lookup.found = it->path();
      return lookup;
    }
  }
  return lookup;
}

// The entry Wine and Windows take for the name: the exact name when it exists, else the first
// entry of the folder that matches without regard to case. `programs`: when that entry is a
// folder nothing is found, since a folder named Q3map.exe runs nothing, even with a file
// q3map.exe beside it.
Lookup Find(const fs::path& dir, std::string_view name, bool programs = false) {
  Lookup lookup = FindEntry(dir, name);
  std::error_code ec;
  if (programs && lookup.found && fs::is_directory(*lookup.found, ec)) lookup.found.reset();
  return lookup;
}

bool IsFolder(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_directory(PathFromUtf8(dir), ec);
}

// "\main" -> "main"; the script's parts begin with a separator.
std::string_view Part(std::string_view withSeparator) {
  return withSeparator.empty() ? withSeparator : withSeparator.substr(1);
}

std::vector<std::string> MapsFolderParts(const BuildInputs& inputs) {
  std::vector<std::string> parts;
  if (const std::string_view data = Part(DataFolder(inputs.expansion)); !data.empty())
    parts.emplace_back(data);
  parts.emplace_back("maps");
  if (const std::string_view sub = Part(MapsSubfolder(inputs.gameType)); !sub.empty())
    parts.emplace_back(sub);
  return parts;
}

Status CheckTool(const BuildInputs& inputs, const char* tool, const char* stages) {
  const Lookup lookup = Find(PathFromUtf8(inputs.toolsDir), tool, true);
  if (lookup.found) return {};
  if (lookup.error)
    return Message{"preflightToolsUnreadable",
                   "The " + std::string(kToolsField) +
                       " directory \"%1\" could not be read (%2). Check that you may open it, "
                       "or choose another one with its '%{chg:change}' button.",
                   {inputs.toolsDir, lookup.error.message()}};
  return Message{"preflightToolMissing",
                 std::string("%1 is not in the ") + kToolsField +
                     " directory \"%2\", but %3 need it. Choose the folder that holds "
                     "Q3map.exe and MOHlight.exe with its '%{chg:change}' button.",
                 {tool, inputs.toolsDir, stages}};
}

// What stands where the maps folder or one of its parts belongs and keeps it from being
// made: a file, or a link to something that is not there.
Status CheckMapsFolder(const BuildInputs& inputs) {
  if (!IsSet(inputs.copyBsp)) return {};
  std::error_code ec;
  fs::path part = MapsFolder(inputs);
  for (std::size_t i = 0; i < MapsFolderParts(inputs).size(); ++i, part = part.parent_path()) {
    const fs::file_status own = fs::symlink_status(part, ec);
    if (fs::is_symlink(own) && !fs::exists(part, ec))
      return Message{"preflightMapsFolderDanglingLink",
                     "\"%1\" is a link to something that is not there, where the maps folder "
                     "belongs. Remove the link or let it lead to a folder, or untick "
                     "'%{copy:Copy BSP to map directory (set by gametype)}', then build again.",
                     {PathToUtf8(part)}};
    if (fs::exists(part, ec) && !fs::is_directory(part, ec))
      return Message{"preflightMapsFolderIsFile",
                     "\"%1\" is a file where the maps folder belongs (an earlier build's Copy "
                     "may have made it). Move it away, or untick '%{copy:Copy BSP to map directory (set by gametype)}', "
                     "then build again.",
                     {PathToUtf8(part)}};
  }
  return {};
}

// The map as the list shows it, gone bad since: a link to nothing, or no file.
Status CheckMapFile(const BuildInputs& inputs) {
  if (inputs.mapItem.empty()) return {};
  const fs::path map = PathFromUtf8(inputs.mapSourceDir) / PathFromUtf8(inputs.mapItem);
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(map, ec);
  if (ec || !fs::exists(own)) return {};  // gone: the tools say so
  if (fs::is_symlink(own) && !fs::exists(map, ec))
    return Message{"preflightMapDanglingLink",
                   "The map \"%1\" is a link to a file that is not there. Choose another map, "
                   "or let the link lead to the map file, then build again.",
                   {inputs.mapItem}};
  if (!fs::is_regular_file(map, ec))
    return Message{"preflightMapNoFile",
                   "The map \"%1\" is no file the tools can read. Choose another map, then "
                   "build again.",
                   {inputs.mapItem}};
  return {};
}

}  // namespace

std::optional<fs::path> FindWithoutCase(const fs::path& dir, std::string_view name) {
  return Find(dir, name).found;
}

Status CheckBeforeScript(const BuildInputs& inputs) {
  if (inputs.toolsDir.empty())
    return Message{"preflightToolsEmpty",
                   std::string("Choose the ") + kToolsField +
                       " directory first (its '%{chg:change}' button): it holds Q3map.exe and "
                       "MOHlight.exe, which compile the map.",
                   {}};
  if (!IsFolder(inputs.toolsDir))
    return Message{"preflightToolsMissing",
                   "The " + std::string(kToolsField) +
                       " directory \"%1\" does not exist. Choose the folder that holds "
                       "Q3map.exe and MOHlight.exe with its '%{chg:change}' button.",
                   {inputs.toolsDir}};
  if (Status bsp = CheckTool(inputs, "Q3map.exe", "BSP and VIS"); !bsp.ok()) return bsp;
  if (Status light = CheckTool(inputs, "MOHlight.exe", "LIGHT"); !light.ok()) return light;

  if (inputs.gameDir.empty())
    return Message{"preflightGameEmpty",
                   std::string("Choose the ") + kGameField +
                       " first (its '%{chg:change}' button): every compile stage is given it with "
                       "-gamedir.",
                   {}};
  if (!IsFolder(inputs.gameDir))
    return Message{"preflightGameMissing",
                   "The " + std::string(kGameField) +
                       " \"%1\" does not exist. Choose the game's main folder with its "
                       "'%{chg:change}' button.",
                   {inputs.gameDir}};

  if (IsSet(inputs.launchGame)) {
    const std::string_view exe = Part(GameExecutable(inputs.expansion));
    if (exe.empty())
      return Message{"preflightNoExpansion",
                     "'%{startm:Launch MOH after compile}' is ticked, but no expansion is chosen: choose "
                     "Allied Assault, Spearhead or Breakthrough, or untick it.",
                     {}};
    const Lookup lookup = Find(PathFromUtf8(inputs.gameDir), exe, true);
    if (!lookup.found)
      return Message{"preflightGameExeMissing",
                     std::string("%1 is not in the ") + kGameField +
                         " \"%2\", so the game cannot be started after the build. Choose the "
                         "folder that holds it, choose the expansion you have, or untick "
                         "'%{startm:Launch MOH after compile}'.",
                     {std::string(exe), inputs.gameDir}};
  }
  if (Status map = CheckMapFile(inputs); !map.ok()) return map;
  // Before build.bat is written: a refusal keeps the old script.
  return CheckMapsFolder(inputs);
}

Status CheckBuild(const BuildInputs& inputs) {
  // An empty directory first: with nothing set yet the list has no maps, and "no map is
  // selected" would send the user to the wrong place.
  if (inputs.toolsDir.empty() || inputs.gameDir.empty())
    if (Status directories = CheckBeforeScript(inputs); !directories.ok()) return directories;
  if (Status script = CheckScriptInputs(inputs); !script.ok()) return script;
  return CheckBeforeScript(inputs);
}

fs::path MapsFolder(const BuildInputs& inputs) {
  fs::path folder = PathFromUtf8(inputs.gameDir);
  bool onDisk = true;
  for (const std::string& part : MapsFolderParts(inputs)) {
    std::optional<fs::path> found;
    if (onDisk) found = FindWithoutCase(folder, part);
    onDisk = found.has_value();
    folder = found ? *found : folder / PathFromUtf8(part);
  }
  return folder;
}

std::string MapsFolderShown(const BuildInputs& inputs) {
  std::string shown;
  for (const std::string& part : MapsFolderParts(inputs)) {
    if (!shown.empty()) shown += '\\';
    shown += part;
  }
  return shown;
}

Status PrepareMapsFolder(const BuildInputs& inputs) {
  if (!IsSet(inputs.copyBsp)) return {};
  // Asked again: it may have changed while the script was written.
  if (Status blocked = CheckMapsFolder(inputs); !blocked.ok()) return blocked;
  const fs::path folder = MapsFolder(inputs);
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return {};
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec))
    return Message{"preflightMapsFolderNotMade",
                   "The maps folder \"%1\" could not be created (%2), so the copy of the map "
                   "would go nowhere. Check that you may write to the game directory, or untick "
                   "'%{copy:Copy BSP to map directory (set by gametype)}'.",
                   {PathToUtf8(folder), ec ? ec.message() : "it is still missing"}};
  return {};
}

}  // namespace quarzel::script
