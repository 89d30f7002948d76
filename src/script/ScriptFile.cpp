/*
 * Writes the script one line per call: each call opens the file through the platform's
 * OpenScriptFile, writes the bytes with CR LF and closes it again. The first line has to go
 * through WriteScriptLine, which empties the file, and the later ones through AppendScriptLine.
 */
#include "script/ScriptFile.h"

#include "ScriptFileSystem.h"
#include "common/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quarzel::script {

Message ScriptWriteFailure(const std::filesystem::path& path, const std::string& reason) {
  return {"scriptnotwritten",
          "The build script \"%1\" could not be written: %2. Check that the map source directory "
          "exists and that you may write to it, then build again.",
          {PathToUtf8(path), reason}};
}

namespace {

Message Failure(const std::filesystem::path& path, int error) {
  return ScriptWriteFailure(path, std::strerror(error));
}

Status WriteLine(const std::filesystem::path& path, std::string_view bytes, bool append) {
  // Cleared so that an older error is not reported as this one's; if it is still 0 after a
  // failure, EIO stands in.
  errno = 0;
  std::FILE* file = OpenScriptFile(path, append);
  if (!file) return Failure(path, errno ? errno : EIO);
  std::string line(bytes);
  line += "\r\n";
  const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  // Saved before fclose, which can set errno itself.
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

}  // namespace quarzel::script
