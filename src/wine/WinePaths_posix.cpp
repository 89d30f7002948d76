/*
 * Turns Unix paths into DOS paths that a batch script under Wine can use. ShortPaths drives the
 * work: it reads the prefix's drive links once, resolves the paths, maps them through DosPath and
 * hands those that NeedsWineShortForm picks to the finder in one batch. The finder is a parameter,
 * so WinepathShortForms, which starts a process, can be swapped for another function. Failures
 * appear as empty strings or an empty list, and order is kept throughout because answers are
 * matched to paths by position.
 */
#include "wine/WinePaths.h"
#include "wine/WineProgram.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace quarzel::wine {

namespace fs = std::filesystem;

fs::path PrefixDir() {
  // A variable that is set but empty counts as unset. With neither variable the path is empty,
  // which ReadDriveLinks takes as no prefix.
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) return prefix;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".wine";
  return {};
}

std::optional<std::vector<DriveLink>> ReadDriveLinks(const fs::path& prefix) {
  std::error_code ec;
  const fs::path devices = prefix / "dosdevices";
  if (prefix.empty() || !fs::is_directory(devices, ec)) return std::nullopt;
  std::vector<DriveLink> drives;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const fs::path link = devices / (std::string(1, letter) + ":");
    // canonical() follows the link, relative targets from dosdevices/ as Wine does.
    fs::path target = fs::canonical(link, ec);
    // Each canonical() call sets ec afresh, so a missing letter does not affect the next one. A
    // link to something other than a folder, such as a device, is no drive here.
    if (ec || !fs::is_directory(target, ec)) continue;
    drives.push_back({static_cast<char>(letter - 'a' + 'A'), std::move(target)});
  }
  return drives;
}

// With C: at /w/drive_c and Z: at /, the path /w/drive_c/maps/a.map matches both. C: has three
// components ("/", "w", "drive_c") against one for Z:, so the result is C:\maps\a.map.
std::string DosPath(const fs::path& canonical,
                    const std::optional<std::vector<DriveLink>>& drives) {
  const std::vector<DriveLink> noPrefix{{'Z', fs::path("/")}};
  const std::vector<DriveLink>& links = drives ? *drives : noPrefix;

  const DriveLink* best = nullptr;
  std::size_t bestLength = 0;
  for (const DriveLink& drive : links) {
    const auto length =
        static_cast<std::size_t>(std::distance(drive.target.begin(), drive.target.end()));
    const auto [t, p] =
        std::mismatch(drive.target.begin(), drive.target.end(), canonical.begin(), canonical.end());
    if (t != drive.target.end()) continue;  // not a component-wise prefix
    // Strictly longer, so of two letters with the same target the first in the list wins.
    if (!best || length > bestLength) {
      best = &drive;
      bestLength = length;
    }
  }
  if (!best) return {};

  std::string dos{best->letter, ':'};
  auto rest = canonical.begin();
  std::advance(rest, static_cast<std::ptrdiff_t>(bestLength));
  for (; rest != canonical.end(); ++rest) {
    if (rest->empty()) continue;  // a trailing separator
    dos += '\\';
    dos += rest->string();
  }
  // Still just "X:" means the path is the drive's own root; without the backslash it would name
  // the current folder of that drive.
  if (dos.size() == 2) dos += '\\';
  return dos;
}

bool NeedsWineShortForm(std::string_view dosPath) {
  return std::any_of(dosPath.begin(), dosPath.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80 ||
           std::string_view(" &|<>^,;=()").find(c) != std::string_view::npos;
  });
}

std::vector<std::string> WinepathShortForms(const std::vector<std::string>& dosPaths) {
  return WinepathShortForms({"winepath"}, {}, dosPaths);
}

std::vector<std::string> WinepathShortForms(const std::vector<std::string>& winepath,
                                            const fs::path& prefix,
                                            const std::vector<std::string>& dosPaths) {
  if (dosPaths.empty() || winepath.empty()) return {};
  std::vector<std::string> args = winepath;
  args.emplace_back("-s");
  args.insert(args.end(), dosPaths.begin(), dosPaths.end());
  // UTF-8 arguments and answers whatever our locale.
  std::vector<std::string> env;
  for (std::string& entry : WineEnvironment(prefix))
    if (!entry.starts_with("LC_ALL=")) env.push_back(std::move(entry));
  env.emplace_back("LC_ALL=C.UTF-8");
  // A generous limit: Wine may be slow on a busy machine, but a build must not hang on it.
  const ChildOutput answer = RunAndRead(args, env, 60000);
  if (answer.spawnError != 0 || answer.timedOut || answer.overflowed) return {};
  const std::string& text = answer.out;

  // One answer per line, with a trailing CR removed. The newline after the last answer adds no
  // entry, while an empty line in between is kept so that later answers stay in place.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  // A different count means answers can no longer be paired with their paths, so none is used.
  if (lines.size() != dosPaths.size()) return {};
  return lines;
}

std::vector<std::string> ShortPaths(const std::vector<std::string>& paths, const fs::path& prefix,
                                    const ShortFormFinder& findShortForms) {
  const auto drives = ReadDriveLinks(prefix);
  std::vector<std::string> result;
  std::vector<std::size_t> needWine;
  for (const std::string& path : paths) {
    std::error_code ec;
    const fs::path canonical = path.empty() ? fs::path() : fs::canonical(path, ec);
    // An unresolvable path still gets its "" entry, which keeps the result as long as the input;
    // "" needs no short form, so it does not reach the finder.
    result.push_back(canonical.empty() || ec ? std::string() : DosPath(canonical, drives));
    if (NeedsWineShortForm(result.back())) needWine.push_back(result.size() - 1);
  }
  if (needWine.empty()) return result;

  std::vector<std::string> dosForms;
  for (std::size_t i : needWine) dosForms.push_back(result[i]);
  const std::vector<std::string> shortForms = findShortForms(dosForms);
  // Without an answer from Wine the long DOS form stays: the script quotes it.
  if (shortForms.size() != needWine.size()) return result;
  // needWine[k] is the place in result that the k-th answer belongs to. An empty answer leaves the
  // long form.
  for (std::size_t k = 0; k < needWine.size(); ++k)
    if (!shortForms[k].empty()) result[needWine[k]] = shortForms[k];
  return result;
}

}  // namespace quarzel::wine
