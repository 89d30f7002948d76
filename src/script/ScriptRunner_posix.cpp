#include "common/Text.h"
#include "script/Build.h"
#include "wine/PeHeader.h"
#include "script/ScriptLines.h"
#include "wine/WinePaths.h"
#include "wine/WinePrefix.h"
#include "wine/WineProgram.h"

#include <system_error>

#include "common/TextCase.h"

namespace quarzel::script {

namespace fs = std::filesystem;

namespace {

// A file of this name in the folder, found as Wine finds it: regardless of letter case.
fs::path FindInFolder(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  if (fs::exists(dir / PathFromUtf8(name), ec)) return dir / PathFromUtf8(name);
  const std::string wanted = ToUpper(name);
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    if (ToUpper(PathToUtf8(it->path().filename())) == wanted) return it->path();
  return {};
}

// The names of the Windows programs the script starts that are 32-bit.
std::vector<std::string> ThirtyTwoBitPrograms(const BuildInputs& inputs) {
  struct Program {
    std::string dir;
    std::string name;
  };
  std::vector<Program> programs{{inputs.toolsDir, "Q3map.exe"}, {inputs.toolsDir, "MOHlight.exe"}};
  if (IsSet(inputs.launchGame) && inputs.expansion)
    programs.push_back({inputs.gameDir, std::string(GameExecutable(inputs.expansion).substr(1))});
  std::vector<std::string> found;
  for (const Program& program : programs) {
    if (program.dir.empty()) continue;
    const fs::path file = FindInFolder(PathFromUtf8(program.dir), program.name);
    if (!file.empty() && ReadPeKind(file) == PeKind::X86) found.push_back(program.name);
  }
  return found;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

Result<ScriptRunner> PrepareRunner(const BuildInputs& inputs) {
  if (!CheckBuildInputs(inputs).ok()) return ScriptRunner{};

  Result<wine::WineProgram> program = wine::FindWineProgram(inputs.wineProgram);
  if (!program.ok()) return program.error();
  if (Status works = wine::CheckWineAnswers(program.value()); !works.ok()) return works.error();

  // Wine takes WINEPREFIX as it stands: a relative one would be a folder below wherever the
  // script runs, set up anew and then failing as a compile failure.
  if (!inputs.winePrefix.empty() && !PathFromUtf8(inputs.winePrefix).is_absolute())
    return Message{"wineprefix_relative",
                   "The Wine prefix \"%1\" chosen in the compile options is not a full path. "
                   "Wine needs the whole path of the prefix folder, from /. Choose the folder "
                   "with its button, or clear the field, then build again.",
                   {inputs.winePrefix}};
  const wine::PrefixChoice prefix = wine::ChoosePrefix(inputs.winePrefix, inputs.gameDir);
  const bool ready = wine::IsPrefix(prefix.dir);
  std::error_code ec;
  if (prefix.source == wine::PrefixSource::Setting && !ready && fs::exists(prefix.dir, ec) &&
      (!fs::is_directory(prefix.dir, ec) || !fs::is_empty(prefix.dir, ec)))
    return Message{"wineprefix_not_prefix",
                   "The Wine prefix \"%1\" chosen in the compile options is not a Wine prefix: "
                   "it holds no drive_c and no system.reg. Choose the prefix folder itself (the "
                   "one that holds drive_c), an empty folder for a new prefix, or clear the field, "
                   "then build again.",
                   {PathToUtf8(prefix.dir)}};

  if (const std::vector<std::string> programs = ThirtyTwoBitPrograms(inputs);
      !programs.empty() && wine::Runs32BitPrograms(program.value().wine) == wine::Support::No)
    return Message{"wine_no_32bit",
                   "%1: 32-bit programs, but this Wine (%2) has no 32-bit part. Install it:\n  "
                   "sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get "
                   "install wine32:i386\nor choose a Wine with WoW64 in the compile options, "
                   "then build again.",
                   {Joined(programs), program.value().wine}};

  // A prefix Wine has not set up yet gets C: and Z: = / from it; that reaches every folder.
  if (ready) {
    const auto drives = wine::ReadDriveLinks(prefix.dir);
    for (const std::string& dir : {inputs.toolsDir, inputs.gameDir, inputs.mapSourceDir}) {
      const fs::path canonical = dir.empty() ? fs::path() : fs::canonical(PathFromUtf8(dir), ec);
      if (canonical.empty() || ec) continue;  // a missing folder: the line says so, as always
      if (wine::DosPath(canonical, drives).empty())
        return Message{"wineprefix_no_drive",
                       "No drive of the Wine prefix %2 leads to the folder \"%1\", so the build "
                       "cannot name it. Add a drive for it with winecfg (Drives), choose another "
                       "prefix in the compile options, or move the folder, then build again.",
                       {dir, PathToUtf8(prefix.dir)}};
    }
  }

  ScriptRunner runner{program.value().wine, program.value().winepath, prefix.dir, {}};
  // Wine makes a prefix where nothing or an empty folder is; anything else it refuses itself,
  // and the build's outcome says so.
  const bool willSetUp =
      !ready && (!fs::exists(prefix.dir, ec) ||
                 (fs::is_directory(prefix.dir, ec) && fs::is_empty(prefix.dir, ec)));
  if (willSetUp)
    runner.notices.push_back({"wineprefix_setup",
                              "Wine sets up the prefix %1 first, since it does not exist yet. "
                              "This takes a while (up to a minute); the build runs when it is "
                              "ready.",
                              {PathToUtf8(prefix.dir)}});
  return runner;
}

std::vector<Message> DescribeRunner(const BuildInputs& inputs) {
  return wine::DescribePrefix(wine::ChoosePrefix(inputs.winePrefix, inputs.gameDir));
}

}  // namespace quarzel::script
