#include "script/Platform.h"
#include "script/WinePaths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

extern char** environ;

namespace quarzel::script {

namespace fs = std::filesystem;

namespace wine {

fs::path PrefixDir() {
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
    if (ec || !fs::is_directory(target, ec)) continue;
    drives.push_back({static_cast<char>(letter - 'a' + 'A'), std::move(target)});
  }
  return drives;
}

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
  if (dos.size() == 2) dos += '\\';
  return dos;
}

bool NeedsWineShortForm(std::string_view dosPath) {
  return std::any_of(dosPath.begin(), dosPath.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80 ||
           std::string_view(" &|<>^,;=()").find(c) != std::string_view::npos;
  });
}

namespace {

// The environment for winepath: ours, with UTF-8 arguments whatever our locale, and Wine
// quiet if it has to make the prefix first.
std::vector<std::string> WinepathEnvironment() {
  std::vector<std::string> env;
  bool debug = false;
  bool overrides = false;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    if (entry.starts_with("LC_ALL=")) continue;
    debug = debug || entry.starts_with("WINEDEBUG=");
    overrides = overrides || entry.starts_with("WINEDLLOVERRIDES=");
    env.emplace_back(entry);
  }
  env.emplace_back("LC_ALL=C.UTF-8");
  if (!debug) env.emplace_back("WINEDEBUG=-all");
  if (!overrides) env.emplace_back("WINEDLLOVERRIDES=mscoree,mshtml=");
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::vector<std::string> WinepathShortForms(const std::vector<std::string>& dosPaths) {
  if (dosPaths.empty()) return {};
  std::vector<std::string> args{"winepath", "-s"};
  args.insert(args.end(), dosPaths.begin(), dosPaths.end());
  std::vector<std::string> env = WinepathEnvironment();
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "winepath", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return {};
  }

  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }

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
    result.push_back(canonical.empty() || ec ? std::string() : DosPath(canonical, drives));
    if (NeedsWineShortForm(result.back())) needWine.push_back(result.size() - 1);
  }
  if (needWine.empty()) return result;

  std::vector<std::string> dosForms;
  for (std::size_t i : needWine) dosForms.push_back(result[i]);
  const std::vector<std::string> shortForms = findShortForms(dosForms);
  // Without an answer from Wine the long DOS form stays: the script quotes it.
  if (shortForms.size() != needWine.size()) return result;
  for (std::size_t k = 0; k < needWine.size(); ++k)
    if (!shortForms[k].empty()) result[needWine[k]] = shortForms[k];
  return result;
}

}  // namespace wine

std::vector<std::string> ShortPaths(const std::vector<std::string>& paths) {
  return wine::ShortPaths(paths, wine::PrefixDir(), &wine::WinepathShortForms);
}

std::string ShortPath(const std::string& path) { return ShortPaths({path}).front(); }

}  // namespace quarzel::script
