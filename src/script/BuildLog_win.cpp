/*
 * Creates the log under a scratch name built from the process id and a counter, then moves it over
 * the wanted path while the handle stays open. WinLogFile takes over the handle, writes through it
 * and closes it.
 */
#include "script/BuildLog.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <system_error>

namespace quarzel::script {

namespace {

std::string LastError() {
  return std::system_category().message(static_cast<int>(GetLastError()));
}

class WinLogFile final : public LogFile {
 public:
  explicit WinLogFile(HANDLE file) : m_file(file) {}
  ~WinLogFile() override { CloseHandle(m_file); }
  bool Write(std::string_view bytes, std::string& reason) override {
    while (!bytes.empty()) {
      DWORD written = 0;
      // WriteFile takes a 32-bit size, so the text goes out in pieces of at most 1 MiB; 2.5 MiB
      // takes three calls if each writes its whole piece.
      const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
      if (!WriteFile(m_file, bytes.data(), size, &written, nullptr) || written == 0) {
        reason = LastError();
        return false;
      }
      bytes.remove_prefix(written);
    }
    return true;
  }

 private:
  HANDLE m_file;
};

}  // namespace

Result<std::unique_ptr<LogFile>> LogFile::CreateInPlaceOf(const std::filesystem::path& path) {
  for (unsigned n = 0; n < 1000; ++n) {
    std::filesystem::path scratch = path;
    scratch += L".new-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(n);
    // CREATE_NEW: nothing planted under the name is opened. Shared for deleting, so that it can
    // be renamed while it is open, and for reading, so that the log can be read as it grows.
    const HANDLE file =
        CreateFileW(scratch.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      // The name is taken: the next number is tried. Another error would not go away with a new
      // name.
      if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
      return BuildLogFailure(path, LastError());
    }
    if (!MoveFileExW(scratch.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      // Read first, as the cleanup calls below may replace the thread's last error.
      const std::string reason = LastError();
      // Marks the scratch file for deletion, which happens once the handle is closed; the DELETE
      // access asked for above allows it.
      FILE_DISPOSITION_INFO remove{TRUE};
      SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
      CloseHandle(file);
      return BuildLogFailure(path, reason);
    }
    return std::unique_ptr<LogFile>(std::make_unique<WinLogFile>(file));
  }
  return BuildLogFailure(path, "no free name for a new file beside it");
}

}  // namespace quarzel::script
