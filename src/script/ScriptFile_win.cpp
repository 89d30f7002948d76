/*
 * The Windows side of replacing the script: NewScriptBeside reserves an empty file in the script's
 * own folder, OpenScriptFile opens a file to be filled, and ReplaceScript moves the finished one
 * over the old script.
 */
#include "script/ScriptFile.h"

#include <windows.h>

#include <system_error>

#include "ScriptFileSystem.h"

namespace quarzel::script {

std::FILE* OpenScriptFile(const std::filesystem::path& path, bool append) {
  // The wide call, so a path outside the ANSI code page opens too.
  return _wfopen(path.c_str(), append ? L"ab" : L"wb");
}

Result<std::filesystem::path> NewScriptBeside(const std::filesystem::path& script) {
  for (unsigned n = 0; n < 1000; ++n) {
    std::filesystem::path name = script;
    name += L".new-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(n);
    // CREATE_NEW fails when the name is taken, so a file that is already there is never reused and
    // the loop tries the next number.
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return name;
    }
    // Any other error would come back for every number, so it ends the search.
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
      return ScriptWriteFailure(script, std::system_category().message(static_cast<int>(GetLastError())));
  }
  return ScriptWriteFailure(script, "no free name for a new file beside it");
}

Status ReplaceScript(const std::filesystem::path& written, const std::filesystem::path& script) {
  // Replaces a link by the new file, as rename does on POSIX.
  if (MoveFileExW(written.c_str(), script.c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
  // Read before the remove below, which can change the last error.
  const std::string reason = std::system_category().message(static_cast<int>(GetLastError()));
  std::error_code ignored;
  std::filesystem::remove(written, ignored);
  return ScriptWriteFailure(script, reason);
}

}  // namespace quarzel::script
