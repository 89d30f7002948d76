/*
 * Collects a build's output in memory and writes it in blocks to build.log and, when asked, to a
 * second log for the map. Line counts against the size limit, Append does not. Finish adds the
 * closing text and closes both files; a failed write to either file ends that file alone.
 */
#include "script/BuildLog.h"

#include "common/Text.h"

namespace quarzel::script {

namespace {

constexpr std::size_t kHeldBytes = 256 * 1024;

}  // namespace

Message BuildLogFailure(const std::filesystem::path& path, const std::string& reason) {
  return {"buildLogNotWritten",
          "The build log could not be written to \"%1\": %2. Check that the map source directory "
          "may be written to and that build.log there is a file, not a folder.",
          {PathToUtf8(path), reason}};
}

Result<std::unique_ptr<BuildLog>> BuildLog::Create(const std::filesystem::path& path,
                                                   std::uintmax_t limit,
                                                   const std::filesystem::path& mapLog) {
  Result<std::unique_ptr<LogFile>> file = LogFile::CreateInPlaceOf(path);
  if (!file.ok()) return file.error();
  std::unique_ptr<LogFile> mapFile;
  if (!mapLog.empty()) {
    // The map's own log is a copy: when it cannot be made, build.log still is.
    Result<std::unique_ptr<LogFile>> made = LogFile::CreateInPlaceOf(mapLog);
    if (made.ok()) mapFile = std::move(made).value();
  }
  return std::unique_ptr<BuildLog>(
      new BuildLog(path, std::move(file).value(), limit, std::move(mapFile)));
}

BuildLog::BuildLog(std::filesystem::path path, std::unique_ptr<LogFile> file, std::uintmax_t limit,
                   std::unique_ptr<LogFile> mapFile)
    : m_path(std::move(path)), m_file(std::move(file)), m_mapFile(std::move(mapFile)), m_limit(limit) {}

// Losing the map's log is not reported; losing the main one is kept in m_problem and closes it, so
// later writes skip it.
void BuildLog::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  std::string reason;
  if (m_mapFile && !m_mapFile->Write(bytes, reason)) m_mapFile.reset();
  if (!m_file) return;
  if (m_file->Write(bytes, reason)) return;
  m_problem = BuildLogFailure(m_path, reason);
  m_file.reset();
}

void BuildLog::Append(std::string_view text) {
  m_held.append(text);
  if (m_held.size() >= kHeldBytes) Flush();
}

void BuildLog::Line(std::string_view line) {
  // The 1 is the newline. With a limit of 10, two lines of 4 characters use 5 each and fill it; a
  // third would reach 15, so it is only counted.
  if (m_written + line.size() + 1 > m_limit) {
    ++m_cutLines;
    return;
  }
  m_written += line.size() + 1;
  m_held.append(line);
  m_held += '\n';
  if (m_held.size() >= kHeldBytes) Flush();
}

void BuildLog::Flush() {
  Write(m_held);
  // Cleared even when the write failed, so the held text cannot pile up.
  m_held.clear();
}

void BuildLog::Finish(std::string_view end) {
  // The note and the closing text are not counted against the limit, so a cut log still says how
  // the build ended.
  if (m_cutLines > 0)
    m_held += "(The log was cut here at " + std::to_string(m_limit >> 20) + " MB: " +
              std::to_string(m_cutLines) + " more lines of output were not written.)\n";
  m_held.append(end);
  Flush();
  m_file.reset();
  m_mapFile.reset();
}

}  // namespace quarzel::script
