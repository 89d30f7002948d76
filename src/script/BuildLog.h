#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/Message.h"

namespace quarzel::script {

// The platform half: a new file of this process's own beside `path`, put in its place at once
// (whatever had the name, a file, a link or a FIFO, is replaced, never written through or
// waited on) and kept open for writing.
class LogFile {
 public:
  virtual ~LogFile() = default;
  // Writes all of `bytes`; false with the reason when it cannot.
  virtual bool Write(std::string_view bytes, std::string& reason) = 0;
  static Result<std::unique_ptr<LogFile>> CreateInPlaceOf(const std::filesystem::path& path);
};

// build.log as the build runs: written in pieces as the output comes, up to a limit past which
// it says that it was cut (the end, with the stages and the outcome, is written whatever the
// limit). A failed write is said once (Problem) and nothing more is tried.
class BuildLog {
 public:
  static constexpr std::uintmax_t kLimit = std::uintmax_t{512} << 20;

  // The message names the log and why it cannot be written. `mapLog`, when given, gets the
  // same text: the log of this map, which the next map's build in the folder leaves alone.
  static Result<std::unique_ptr<BuildLog>> Create(const std::filesystem::path& path,
                                                   std::uintmax_t limit = kLimit,
                                                   const std::filesystem::path& mapLog = {});

  // Text of the log's own (its head, a stage's mark).
  void Append(std::string_view text);
  // One line of the output.
  void Line(std::string_view line);
  // Writes what is held; called now and then while the build runs.
  void Flush();
  // The end of the log; then it is closed.
  void Finish(std::string_view end);

  // What went wrong with the first write that failed, if one did.
  const std::optional<Message>& Problem() const { return m_problem; }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  BuildLog(std::filesystem::path path, std::unique_ptr<LogFile> file, std::uintmax_t limit,
           std::unique_ptr<LogFile> mapFile);
  void Write(std::string_view bytes);

  std::filesystem::path m_path;
  std::unique_ptr<LogFile> m_file;
  std::unique_ptr<LogFile> m_mapFile;
  std::uintmax_t m_limit;
  std::uintmax_t m_written = 0;  // the output's bytes so far, held ones included
  std::uint64_t m_cutLines = 0;
  std::string m_held;
  std::optional<Message> m_problem;
};

// Why build.log could not be written, and what to do.
Message BuildLogFailure(const std::filesystem::path& path, const std::string& reason);

}  // namespace quarzel::script
