#include "common/Text.h"
#include "script/Build.h"
#include "script/ScriptStays.h"
#include "script/Win32Text.h"

namespace quarzel::script {

namespace {

// The started interpreter, by its process handle. Closing the handle ends nothing.
class InterpreterProcess final : public ScriptProcess {
 public:
  explicit InterpreterProcess(HANDLE process) : m_process(process) {}
  ~InterpreterProcess() override { CloseHandle(m_process); }
  InterpreterProcess(const InterpreterProcess&) = delete;
  InterpreterProcess& operator=(const InterpreterProcess&) = delete;

  std::optional<ScriptEnd> Poll() override {
    const DWORD state = WaitForSingleObject(m_process, 0);
    if (state == WAIT_TIMEOUT) return std::nullopt;
    DWORD code = 0;
    if (state != WAIT_OBJECT_0 || !GetExitCodeProcess(m_process, &code)) return ScriptEnd{};
    return ScriptEnd{ScriptEnd::Kind::Exited, static_cast<long long>(code)};
  }

 private:
  HANDLE m_process;
};

}  // namespace

Result<std::unique_ptr<ScriptProcess>> StartScript(const std::filesystem::path& script) {
  wchar_t system[MAX_PATH];
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return ScriptStaysAt(script,
                         {"startNoSystemFolder",
                          "build.bat could not be started: the Windows system folder was not "
                          "found (%1).",
                          {SystemMessage(GetLastError())}});
  // The interpreter by its full path, so no cmd.exe of the current folder is taken instead.
  const std::wstring interpreter = std::wstring(system, length) + L"\\cmd.exe";
  // Started in the script's folder with the script's name alone (see CallFor): cmd expands a
  // %NAME% of the folder on its command line, even inside quotes.
  const ScriptCall call = CallFor(script);
  std::wstring directory = call.directory.wstring();
  std::wstring commandLine;
  if (IsNetworkFolder(call.directory)) {
    if (const std::optional<Message> refused = NetworkFolderRefusal(script))
      return ScriptStaysAt(script, *refused);
    // /c ""<script>"": cmd takes off the outer quotes and runs the quoted path whole, so a
    // folder with blanks cannot start a program named after its first word.
    commandLine = L"cmd.exe /c \"\"" + script.wstring() + L"\"\"";
    directory.clear();
  } else {
    // A working directory must be shorter than MAX_PATH; the short form serves where the long
    // one is not.
    if (directory.size() >= MAX_PATH - 2) {
      std::wstring shortForm(MAX_PATH, L'\0');
      const DWORD shortLength = GetShortPathNameW(directory.c_str(), shortForm.data(), MAX_PATH);
      if (shortLength > 0 && shortLength < MAX_PATH) directory.assign(shortForm.data(), shortLength);
    }
    commandLine = L"cmd.exe /c " + WideFromUtf8(call.command);
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMINIMIZED;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE, nullptr, directory.empty() ? nullptr : directory.c_str(),
                      &startup, &process))
    return ScriptStaysAt(script,
                         {"startInterpreterNotStarted",
                          "build.bat could not be started: %1. Check that %2 exists and that "
                          "the map source directory may be read, then build again.",
                          {SystemMessage(GetLastError()), Utf8FromWide(interpreter)}});
  CloseHandle(process.hThread);
  return std::unique_ptr<ScriptProcess>(std::make_unique<InterpreterProcess>(process.hProcess));
}

}  // namespace quarzel::script
