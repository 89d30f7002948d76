#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace quarzel::paths {

// A file as seen at one moment: its size and its last write time.
struct FileStamp {
  std::uintmax_t size = 0;
  std::int64_t written = 0;  // the file clock's ticks
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Tells when an editor has finished saving a file: the file's stamp differs from the one of the
// last save (or of the start), and it has stayed the same for `quiet`, whether the editor wrote a
// temporary file and renamed it or wrote the file in place in pieces. A missing file (between an
// editor's delete and its rename) is no save.
class SaveSettle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit SaveSettle(std::chrono::milliseconds quiet = std::chrono::milliseconds(1000))
      : m_quiet(quiet) {}

  // The file as it is now, before any save: what a save must differ from.
  void Start(std::optional<FileStamp> stamp);
  // One look at the file; true once: when a save has settled at this look.
  bool Look(std::optional<FileStamp> stamp, Clock::time_point now);
  // Whether a change is seen that has not settled yet (keep looking).
  bool Changing() const { return m_changing; }

 private:
  std::chrono::milliseconds m_quiet;
  std::optional<FileStamp> m_saved;  // the last settled stamp
  std::optional<FileStamp> m_last;   // the stamp of the last look
  Clock::time_point m_since{};       // when the last look's stamp was first seen
  bool m_changing = false;
};

}  // namespace quarzel::paths
