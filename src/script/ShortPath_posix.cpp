#include "script/Build.h"
#include "script/Platform.h"
#include "wine/WinePaths.h"
#include "wine/WinePrefix.h"

#include <map>
#include <mutex>

namespace quarzel::script {

namespace {

// Wine's short forms learned before a click, by Wine, prefix and DOS path. A DOS path comes
// from the canonical path at the click, so a folder renamed or gone since is simply not found;
// Wine's short form of a name depends on the name alone.
struct LearnedForms {
  std::mutex mutex;
  std::map<std::string, std::string> forms;
};

// Never destroyed: a worker may still be filling it while the program ends.
LearnedForms& Learned() {
  static auto* learned = new LearnedForms;
  return *learned;
}

std::string KeyOf(const ScriptRunner& runner, const std::string& dos) {
  std::string key = runner.prefix.string();
  for (const std::string& part : runner.winepath) key += '\x1f' + part;
  return key + '\x1e' + dos;
}

// The short forms of the DOS paths: the learned ones, the rest from one winepath run, which
// `learn` keeps. Empty when winepath could not be run for any.
std::vector<std::string> FindShortForms(const ScriptRunner& runner,
                                        const std::vector<std::string>& dos, bool learn) {
  std::vector<std::string> forms(dos.size());
  std::vector<std::string> missing;
  std::vector<std::size_t> where;
  {
    LearnedForms& learned = Learned();
    const std::lock_guard lock(learned.mutex);
    for (std::size_t i = 0; i < dos.size(); ++i) {
      const auto found = learned.forms.find(KeyOf(runner, dos[i]));
      if (found != learned.forms.end()) {
        forms[i] = found->second;
      } else {
        missing.push_back(dos[i]);
        where.push_back(i);
      }
    }
  }
  if (missing.empty()) return forms;
  const std::vector<std::string> asked =
      wine::WinepathShortForms(runner.winepath, runner.prefix, missing);
  if (asked.size() != missing.size()) return where.size() == dos.size() ? asked : forms;
  LearnedForms& learned = Learned();
  const std::lock_guard lock(learned.mutex);
  for (std::size_t i = 0; i < missing.size(); ++i) {
    forms[where[i]] = asked[i];
    if (learn) learned.forms[KeyOf(runner, missing[i])] = asked[i];
  }
  return forms;
}

std::vector<std::string> ShortPathsFor(const ScriptRunner& runner,
                                       const std::vector<std::string>& paths, bool learn) {
  // A prefix Wine has not set up yet: winepath would set it up now, while the window waits;
  // the long DOS forms serve, quoted.
  const bool ready = wine::IsPrefix(runner.prefix);
  return wine::ShortPaths(paths, runner.prefix, [&](const std::vector<std::string>& dos) {
    return ready ? FindShortForms(runner, dos, learn) : std::vector<std::string>{};
  });
}

}  // namespace

std::vector<std::string> ShortPaths(const std::vector<std::string>& paths) {
  return wine::ShortPaths(paths, wine::PrefixDir(), [](const std::vector<std::string>& dos) {
    return wine::WinepathShortForms(dos);
  });
}

std::string ShortPath(const std::string& path) { return ShortPaths({path}).front(); }

ScriptPlatform PlatformFor(const ScriptRunner& runner) {
  if (runner.program.empty()) return {&ShortPaths, &EncodeForScript};
  auto shortPaths = [runner](const std::vector<std::string>& paths) {
    return ShortPathsFor(runner, paths, false);
  };
  return {shortPaths, &EncodeForScript};
}

void LearnShortNames(const BuildInputs& inputs, const ScriptRunner& runner) {
  if (runner.program.empty()) return;
  ShortPathsFor(runner, ScriptDirectories(inputs), true);
}

}  // namespace quarzel::script
