#include "script/Build.h"
#include "script/Platform.h"
#include "wine/WinePaths.h"
#include "wine/WinePrefix.h"

namespace quarzel::script {

std::vector<std::string> ShortPaths(const std::vector<std::string>& paths) {
  return wine::ShortPaths(paths, wine::PrefixDir(), [](const std::vector<std::string>& dos) {
    return wine::WinepathShortForms(dos);
  });
}

std::string ShortPath(const std::string& path) { return ShortPaths({path}).front(); }

ScriptPlatform PlatformFor(const ScriptRunner& runner) {
  if (runner.program.empty()) return {&ShortPaths, &EncodeForScript};
  auto shortPaths = [runner](const std::vector<std::string>& paths) {
    // A prefix Wine has not set up yet: winepath would set it up now, while the window waits;
    // the long DOS forms serve, quoted.
    const bool ready = wine::IsPrefix(runner.prefix);
    return wine::ShortPaths(paths, runner.prefix, [&](const std::vector<std::string>& dos) {
      return ready ? wine::WinepathShortForms(runner.winepath, runner.prefix, dos)
                   : std::vector<std::string>{};
    });
  };
  return {shortPaths, &EncodeForScript};
}

}  // namespace quarzel::script
