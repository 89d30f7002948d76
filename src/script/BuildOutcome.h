#pragma once

#include "common/Message.h"
#include "script/BuildInputs.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace quarzel::script {

// How a started script ended, as its process tells it.
struct ScriptEnd {
  enum class Kind {
    Exited,   // ran to its end; `code` is its exit code (the last line's)
    Stopped,  // ended by a signal (`code`) before its end
    Unknown,  // its end could not be learned; only the files tell
  };
  Kind kind = Kind::Unknown;
  long long code = 0;
};

// A file's state before the build, to tell a file the build wrote from one it found.
struct FileStamp {
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
};

// What Quarzel notes when it starts a build, to judge it by what the script leaves on disk.
struct BuildRecord {
  std::string mapItem;                      // test.map
  std::string bspName;                      // test.bsp
  std::filesystem::path bsp;                // beside the map
  std::optional<FileStamp> bspBefore;       // the .bsp an earlier build left, if any
  bool copy = false;                        // Check5
  std::filesystem::path mapsFolder;         // where the copy goes
  std::string mapsFolderShown;              // main\maps\dm
  std::optional<FileStamp> copyBefore;      // the copy an earlier build left, if any
  bool launch = false;                      // Check6
  std::filesystem::path lin;                // the leak file BSP writes beside the map
  std::optional<FileStamp> linBefore;       // the leak file an earlier build left, if any
  std::filesystem::path gameMapsFolder;     // where the copy goes, ticked or not
  std::string gameMapsFolderShown;          // main\maps\dm
  std::filesystem::file_time_type started;  // on the files' clock
};

// The record of a build of these inputs starting now (`now` on the files' clock).
BuildRecord RecordBuildStart(const BuildInputs& inputs, std::filesystem::file_time_type now);

// "12 s", "1 min 12 s", "1 h 2 min".
std::string Duration(std::chrono::seconds elapsed);

// The status line while the script runs: "Building test.map… 12 s".
Message BuildingMessage(const BuildRecord& record, std::chrono::seconds elapsed);

// How a build ended, judged from the files: a .bsp newer than the start and, when asked for,
// its copy in the maps folder; the script's exit code counts only when no .bsp came of it.
struct BuildOutcome {
  enum class Kind { Built, CopyMissing, NoBsp, ScriptFailed, StageFailed, Leak, Stopped, NothingRan };
  Kind kind;
  Message message;              // the status line
  std::optional<Message> note = std::nullopt;  // said after it: the map the game runs then
};

// A file's stamp now; none when it is not there.
std::optional<FileStamp> StampOf(const std::filesystem::path& file);
// Whether the build wrote this .bsp: another than before, and not older than the start.
bool WrittenByBuild(const BuildRecord& record, const std::optional<FileStamp>& bsp);
// The .bsp beside the map as it is now, found without regard to case.
std::optional<FileStamp> BspNow(const BuildRecord& record);

BuildOutcome JudgeBuild(const BuildRecord& record, const ScriptEnd& end);

}  // namespace quarzel::script
