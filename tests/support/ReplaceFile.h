#pragma once

#include <QDir>
#include <QString>

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quarzel::test {

// As an editor saves: `from` renamed over `to` in one step, replacing it. True when done.
inline bool RenameOver(const QString& from, const QString& to) {
  const std::filesystem::path source = QDir(from).filesystemAbsolutePath();
  const std::filesystem::path target = QDir(to).filesystemAbsolutePath();
#ifdef _WIN32
  return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
  std::error_code error;
  std::filesystem::rename(source, target, error);
  return !error;
#endif
}

}  // namespace quarzel::test
