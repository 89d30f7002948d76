/*
 * Settles which Wine prefix a build runs in and puts that choice into messages. The two-argument
 * ChoosePrefix reads the environment and hands over to the four-argument one, which tries the
 * sources in turn and may walk up from the game directory with PrefixHolding. The PrefixChoice
 * carries its source along with the folder, and DescribePrefix picks its text from that. A chosen
 * prefix need not exist yet.
 */
#include "wine/WinePrefix.h"

#include <cstdlib>
#include <system_error>

#include "common/Text.h"

namespace quarzel::wine {

namespace fs = std::filesystem;

bool IsPrefix(const fs::path& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_directory(dir / "drive_c", ec) &&
         fs::is_regular_file(dir / "system.reg", ec);
}

std::optional<fs::path> PrefixHolding(const fs::path& dir) {
  if (dir.empty()) return std::nullopt;
  std::error_code ec;
  // A game reached through a link to drive_c still lies in the prefix the link leads into.
  fs::path walk = fs::weakly_canonical(fs::absolute(dir, ec), ec);
  if (ec) return std::nullopt;
  // With /p a prefix, /p/drive_c/game is tested first, then /p/drive_c, then /p. The root is
  // tested too, but then the walk must stop: the parent of "/" is "/" again.
  while (true) {
    if (IsPrefix(walk)) return walk;
    if (!walk.has_relative_path()) return std::nullopt;
    walk = walk.parent_path();
  }
}

PrefixChoice ChoosePrefix(std::string_view setting, std::string_view gameDir,
                          std::string_view winePrefixEnv, std::string_view home) {
  // The setting is taken as it stands, even when IsPrefix would say no, so a new prefix can be
  // chosen.
  if (!setting.empty()) return {PathFromUtf8(setting), PrefixSource::Setting};
  if (auto holding = PrefixHolding(PathFromUtf8(gameDir)))
    return {std::move(*holding), PrefixSource::GameDirectory};
  if (!winePrefixEnv.empty()) return {PathFromUtf8(winePrefixEnv), PrefixSource::Environment};
  return {PathFromUtf8(home) / ".wine", PrefixSource::Home};
}

PrefixChoice ChoosePrefix(std::string_view setting, std::string_view gameDir) {
  const char* env = std::getenv("WINEPREFIX");
  const char* home = std::getenv("HOME");
  // A string_view must not be made from a null pointer, so an unset variable becomes "".
  return ChoosePrefix(setting, gameDir, env ? env : "", home ? home : "");
}

std::vector<Message> DescribePrefix(const PrefixChoice& choice) {
  const std::string dir = PathToUtf8(choice.dir);
  std::vector<Message> lines;
  switch (choice.source) {
    case PrefixSource::Setting:
      lines.push_back({"wineprefix_setting",
                       "Builds run in the Wine prefix %1, chosen in the compile options.",
                       {dir}});
      break;
    case PrefixSource::GameDirectory:
      lines.push_back(
          {"wineprefix_game", "Builds run in the Wine prefix %1, which holds the game.", {dir}});
      break;
    case PrefixSource::Environment:
      lines.push_back(
          {"wineprefix_env", "Builds run in the Wine prefix %1 (from WINEPREFIX).", {dir}});
      break;
    case PrefixSource::Home:
      lines.push_back(
          {"wineprefix_home", "Builds run in the Wine prefix %1 (Wine's default).", {dir}});
      break;
  }
  if (!IsPrefix(choice.dir))
    lines.push_back({"wineprefix_new",
                     "It is not set up yet: Wine does that at the first build, which takes a "
                     "while.",
                     {}});
  return lines;
}

}  // namespace quarzel::wine
