#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "TempDir.h"

namespace quarzel::test {

// Permissions do not stop root, and CI runs as root: a test of what a user without permission
// meets reruns itself there as the user nobody (setpriv), from a copy of this test program
// (with the language files beside it) in a folder nobody may read.
struct UnprivilegedRun {
  int exitCode = -1;
  std::string output;
};

inline bool RunsAsRoot() { return ::geteuid() == 0; }

// Runs this test program with `arguments` as nobody:nogroup without any groups; only for root.
inline UnprivilegedRun RunThisTestAsNobody(const std::vector<std::string>& arguments) {
  static TempDir copyFolder("quarzel-unprivileged");
  namespace fs = std::filesystem;
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const fs::path copy = copyFolder / self.filename();
  std::error_code error;
  if (!fs::exists(copy)) {
    fs::copy_file(self, copy, error);
    if (fs::is_directory(self.parent_path() / "lang"))
      fs::copy(self.parent_path() / "lang", copyFolder / "lang", fs::copy_options::recursive,
               error);
    // Readable by all, so nobody may run it and read its language files.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(copyFolder.path()))
      ::chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0755);
    ::chmod(copyFolder.path().c_str(), 0755);
  }
  const fs::path log = copyFolder / ("run-" + std::to_string(::getpid()) + ".log");
  std::string command =
      "env -u XDG_RUNTIME_DIR HOME=/tmp setpriv --reuid=nobody --regid=nogroup --clear-groups '" +
      copy.string() + "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " >'" + log.string() + "' 2>&1";
  UnprivilegedRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log, std::ios::binary);
  run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  fs::remove(log, error);
  return run;
}

// For a Qt test: one data row of a test function, rerun as nobody; true when it passed there
// and was not skipped.
inline bool QtRowPassesAsNobody(const std::string& function, const std::string& row,
                                std::string& output) {
  const UnprivilegedRun run = RunThisTestAsNobody({function + ":" + row});
  output = run.output;
  return run.exitCode == 0 && run.output.find(" 0 failed, 0 skipped") != std::string::npos;
}

}  // namespace quarzel::test
