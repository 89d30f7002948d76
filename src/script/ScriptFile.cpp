#include "script/ScriptFile.h"

#include "common/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace quarzel::script {

namespace {

std::FILE* Open(const std::filesystem::path& path, bool append) {
#ifdef _WIN32
  // The wide call, so a path outside the ANSI code page opens too.
  return _wfopen(path.c_str(), append ? L"ab" : L"wb");
#else
  // A symbolic link planted under the name would redirect the script anywhere the user may
  // write, and a FIFO would hold the window until someone reads it.
  const int flags =
      O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, append ? "ab" : "wb");
  if (!file) ::close(fd);
  return file;
#endif
}

Message WriteFailure(const std::filesystem::path& path, const std::string& reason) {
  return {"scriptnotwritten",
          "The build script \"%1\" could not be written: %2. Check that the map source directory "
          "exists and that you may write to it, then build again.",
          {PathToUtf8(path), reason}};
}

Message Failure(const std::filesystem::path& path, int error) {
  return WriteFailure(path, std::strerror(error));
}

Status WriteLine(const std::filesystem::path& path, std::string_view bytes, bool append) {
  errno = 0;
  std::FILE* file = Open(path, append);
  if (!file) return Failure(path, errno ? errno : EIO);
  std::string line(bytes);
  line += "\r\n";
  const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  const int writeError = errno;
  // A full disk may only show when the buffer is flushed.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) return Failure(path, writeError ? writeError : (errno ? errno : EIO));
  return {};
}

}  // namespace

Status WriteScriptLine(const std::filesystem::path& path, std::string_view bytes) {
  return WriteLine(path, bytes, false);
}

Status AppendScriptLine(const std::filesystem::path& path, std::string_view bytes) {
  return WriteLine(path, bytes, true);
}

Result<std::filesystem::path> NewScriptBeside(const std::filesystem::path& script) {
#ifdef _WIN32
  for (unsigned n = 0; n < 1000; ++n) {
    std::filesystem::path name = script;
    name += L".new-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(n);
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return name;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
      return WriteFailure(script, std::system_category().message(static_cast<int>(GetLastError())));
  }
  return WriteFailure(script, "no free name for a new file beside it");
#else
  std::string pattern = script.string() + ".new-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return WriteFailure(script, std::strerror(errno));
  ::close(fd);
  return std::filesystem::path(pattern);
#endif
}

Status ReplaceScript(const std::filesystem::path& written, const std::filesystem::path& script) {
#ifdef _WIN32
  // Replaces a link by the new file, as rename does on POSIX.
  if (MoveFileExW(written.c_str(), script.c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
  const std::string reason = std::system_category().message(static_cast<int>(GetLastError()));
#else
  if (::rename(written.c_str(), script.c_str()) == 0) return {};
  const std::string reason = std::strerror(errno);
#endif
  std::error_code ignored;
  std::filesystem::remove(written, ignored);
  return WriteFailure(script, reason);
}

}  // namespace quarzel::script
