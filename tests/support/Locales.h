#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quarzel::test {

// Builds the locale `name` (e.g. "de_DE") with UTF-8 characters into `dir` as
// "<name>.UTF-8", so that LOCPATH=dir makes it installed for this process and its children
// alone; false when localedef cannot (Debian: the package locales).
inline bool MakeUtf8Locale(const std::filesystem::path& dir, const std::string& name) {
  const std::string command = "localedef -i " + name + " -f UTF-8 '" +
                              (dir / (name + ".UTF-8")).string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace quarzel::test
