#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Message.h"

struct sqlite3;

namespace quarzel::history {

// The stages whose time is kept, in build order.
enum class Stage { Bsp, Vis, Light };
inline constexpr std::size_t kStageCount = 3;
// "BSP", "VIS", "LIGHT".
std::string_view StageName(Stage stage);
// The stage of a name as StageName gives it; none for any other.
std::optional<Stage> StageNamed(std::string_view name);

// Each stage's time (pauses not counted); none for a stage that did not run.
using StageTimes = std::array<std::optional<std::chrono::milliseconds>, kStageCount>;

// One build as the history keeps it.
struct BuildEntry {
  std::int64_t id = 0;       // given by the store, grows with every build
  std::string map;           // "obj_bridge.map"
  std::string switches;      // the stages' option strings (or the profile), as one text
  std::int64_t started = 0;  // seconds since 1970 (UTC) on the wall clock; for showing only
  StageTimes stages{};
  std::string verdictKind;    // "Built", "StageFailed", … (BuildOutcome's kinds)
  std::string verdict;        // the status line's words
  std::filesystem::path log;  // the kept log; empty once dropped or when none was kept

  bool operator==(const BuildEntry&) const = default;
};

// Which builds a list shows: one map or all, in which order, which part of them.
struct BuildQuery {
  enum class Order { Newest, Map, Switches, Started, Bsp, Vis, Light, Verdict };
  std::string map;  // "" for every map
  Order order = Order::Newest;
  bool descending = true;
  std::size_t offset = 0;
  std::size_t limit = 200;
};

// The folder the history lives in: $XDG_DATA_HOME/Quarzel (~/.local/share when that is unset,
// empty or relative), %LOCALAPPDATA%\Quarzel on Windows. Empty when neither can be found.
std::filesystem::path DataFolder();
// The same rule from the environment's values (none: unset).
std::filesystem::path DataFolderFrom(const std::optional<std::string>& xdgDataHome,
                                     const std::optional<std::string>& home);

// The builds of every map in one SQLite file (WAL, waiting for another Quarzel's write) and the
// last logs of each map in a folder beside it ("logs"). A file that is damaged, is no history
// or was written by a newer Quarzel is refused and kept as it is.
class BuildHistory {
 public:
  // The logs kept per map; older builds keep their row, not their log.
  static constexpr std::size_t kLogsPerMap = 20;
  // The schema this Quarzel writes (the database's user_version).
  static constexpr int kSchema = 1;

  // The database file of the history in `folder`.
  static std::filesystem::path FileIn(const std::filesystem::path& folder);
  // Opens the history in `folder` (history.db), making both when missing.
  static Result<std::unique_ptr<BuildHistory>> Open(const std::filesystem::path& folder);
  ~BuildHistory();
  BuildHistory(const BuildHistory&) = delete;
  BuildHistory& operator=(const BuildHistory&) = delete;

  const std::filesystem::path& DatabaseFile() const { return m_file; }

  // Adds a build that ended and keeps `logText` as its log (entry.id and entry.log are set
  // here); drops the logs of the map's builds beyond the last kLogsPerMap. Returns the id.
  Result<std::int64_t> Add(BuildEntry entry, std::string_view logText);
  // The builds the query asks for.
  Result<std::vector<BuildEntry>> Builds(const BuildQuery& query) const;
  // How many builds of `map` ("" for all).
  Result<std::size_t> Count(std::string_view map) const;
  // Every map built, by name.
  Result<std::vector<std::string>> Maps() const;
  // The last builds of this map with these switches, newest first: what an estimate reads.
  Result<std::vector<BuildEntry>> SameBuilds(std::string_view map, std::string_view switches,
                                             std::size_t limit) const;
  // The newest build of all, none when there is none.
  Result<std::optional<BuildEntry>> Last() const;

 private:
  BuildHistory(sqlite3* db, std::filesystem::path folder, std::filesystem::path file);
  Result<std::vector<BuildEntry>> Select(const std::string& sql,
                                         const std::vector<std::string>& texts, std::size_t limit,
                                         std::size_t offset) const;

  sqlite3* m_db;
  std::filesystem::path m_folder;
  std::filesystem::path m_file;
};

// Per stage, the median of its times in the given builds (newest first; the first three that
// ran it count); none for a stage none of them ran.
StageTimes EstimateStages(const std::vector<BuildEntry>& sameBuilds);
// The whole build: the sum of the stages that have an estimate; none when none has.
std::optional<std::chrono::milliseconds> EstimateBuild(const StageTimes& estimate);
// "2:10", "1:02:03".
std::string Clock(std::chrono::milliseconds time);
// "LIGHT 2:10 of about 4:00", or "LIGHT 2:10" without an estimate.
Message StageTimeText(Stage stage, std::chrono::milliseconds elapsed,
                      std::optional<std::chrono::milliseconds> estimate);

}  // namespace quarzel::history
