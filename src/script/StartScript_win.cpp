#include "common/Text.h"
#include "script/Build.h"
#include "script/Win32Text.h"

namespace quarzel::script {

StartResult StartScript(const std::filesystem::path& script) {
  StartResult result;
  const std::string where = " The script stays at \"" + PathToUtf8(script) + "\".";

  wchar_t system[MAX_PATH];
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    result.error = "build.bat could not be started: the Windows system folder was not found (" +
                   SystemMessage(GetLastError()) + ")." + where;
    return result;
  }
  // The interpreter by its full path, so no cmd.exe of the current folder is taken instead.
  const std::wstring interpreter = std::wstring(system, length) + L"\\cmd.exe";
  // /c ""<script>"": cmd takes off the outer quotes and runs the quoted path whole, so a folder
  // with blanks cannot start a program named after its first word.
  std::wstring commandLine = L"cmd.exe /c \"\"" + script.wstring() + L"\"\"";

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMINIMIZED;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &process)) {
    result.error = "build.bat could not be started: " + SystemMessage(GetLastError()) +
                   ". Check that " + Utf8FromWide(interpreter) +
                   " exists and that the map source directory may be read, then build again." +
                   where;
    return result;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

}  // namespace quarzel::script
