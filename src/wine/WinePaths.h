#pragma once

// How a Unix path looks to Wine's cmd, and the code page it reads batch files in (POSIX only).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarzel::wine {

// One drive of a Wine prefix: dosdevices/x: and the folder it leads to (resolved, canonical).
struct DriveLink {
  char letter;  // upper case
  std::filesystem::path target;
};

// $WINEPREFIX, else ~/.wine.
std::filesystem::path PrefixDir();

// The drive links of a prefix, by letter; nullopt when the prefix has no dosdevices folder
// (then Wine would make one with Z: = /). Links that lead nowhere are left out.
std::optional<std::vector<DriveLink>> ReadDriveLinks(const std::filesystem::path& prefix);

// The DOS form of a canonical absolute path: the drive whose target is the longest
// component-wise prefix of it, "\" separators, a drive root as "X:\". Without a prefix Z: is /.
// "" when no drive covers the path.
std::string DosPath(const std::filesystem::path& canonical,
                    const std::optional<std::vector<DriveLink>>& drives);

// Whether a DOS path holds what only Wine's short form avoids: a blank, a non-ASCII letter, or
// a character cmd would need quoted.
bool NeedsWineShortForm(std::string_view dosPath);

// Wine's short forms of DOS paths, one per path ("" where it has none), or an empty list when
// winepath could not be run.
using ShortFormFinder = std::function<std::vector<std::string>(const std::vector<std::string>&)>;

// The real finder: one `winepath -s` for all paths, run without a shell.
std::vector<std::string> WinepathShortForms(const std::vector<std::string>& dosPaths);
// The same with this winepath command (a program, or wine and "winepath") in this prefix
// ("" keeps the environment's).
std::vector<std::string> WinepathShortForms(const std::vector<std::string>& winepath,
                                            const std::filesystem::path& prefix,
                                            const std::vector<std::string>& dosPaths);

// ShortPaths against the given prefix and short-form finder.
std::vector<std::string> ShortPaths(const std::vector<std::string>& paths,
                                    const std::filesystem::path& prefix,
                                    const ShortFormFinder& findShortForms);

// The locale that decides Wine's code pages, found as Wine finds it: the first set of LC_ALL,
// LC_CTYPE, LANG when the environment's locales are all installed, else (and for "C") the
// variable LC_ALL; "" when that is not set either.
std::string LocaleFromEnvironment();

// The OEM code page Wine's cmd uses for a locale name such as "de_DE.UTF-8"; 437 for C, POSIX,
// English and any locale the table does not know.
unsigned OemCodePageForLocale(std::string_view locale);

// The LC_ALL that Wine's programs on Quarzel's terminal get so that they write UTF-8 there:
// "C.UTF-8" when this environment's characters are not UTF-8 (the C locale's Wine writes only
// ASCII) and C.UTF-8 gives the same OEM code page, which build.bat was written in; else nothing
// (the environment stays as it is).
std::optional<std::string> TerminalLocale();

}  // namespace quarzel::wine
