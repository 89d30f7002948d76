/*
 * Keeps a record of map builds in an SQLite database, with each build's log as a separate file
 * beside it, and estimates new build times from old ones. Open inspects the file before it writes
 * to it and refuses one that is damaged, foreign or newer. Add makes the row, its log file and the
 * trimming of older logs one transaction, and the queries go through Statement, mostly by way of
 * Select. Database errors come back as Message results. The functions at the end use no database:
 * they turn the stage times of past builds into an estimate and into text for display.
 */
#include "history/BuildHistory.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

#include "common/Text.h"

namespace quarzel::history {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

constexpr const char* kDatabaseName = "history.db";
constexpr const char* kLogFolder = "logs";
// Another Quarzel's write waits this long before ours gives up.
constexpr int kBusyMs = 10000;

// AUTOINCREMENT never gives an id twice, so ids follow the order of adding and a log name made
// from one is not used again. An empty log means that no log file is kept for the build.
constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS builds ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " map TEXT NOT NULL, switches TEXT NOT NULL, started INTEGER NOT NULL,"
    " bsp_ms INTEGER, vis_ms INTEGER, light_ms INTEGER,"
    " verdict_kind TEXT NOT NULL, verdict TEXT NOT NULL, log TEXT NOT NULL DEFAULT '');"
    "CREATE INDEX IF NOT EXISTS builds_by_map ON builds (map, switches, id);";

// Select reads these columns by position, 0 for id up to 9 for log, so a change of order here has
// to be made there too.
constexpr const char* kColumns =
    "SELECT id, map, switches, started, bsp_ms, vis_ms, light_ms, verdict_kind, verdict, log "
    "FROM builds";

std::string PathText(const fs::path& path) { return PathToUtf8(path); }

Message Damaged(const fs::path& file) {
  return {"historyDamaged",
          "The build history \"%1\" cannot be read: the file is damaged or is not a build history "
          "of Quarzel. It is kept as it is, and builds are not added to it. Move the file "
          "elsewhere to start a new history.",
          {PathText(file)}};
}

Message Newer(const fs::path& file) {
  return {"historyNewer",
          "The build history \"%1\" was written by a newer Quarzel. It is kept as it is, and "
          "builds are not added to it. Use the newer Quarzel, or move the file elsewhere to start "
          "a new history.",
          {PathText(file)}};
}

Message Unusable(const fs::path& file, std::string_view why) {
  return {"historyUnusable",
          "The build history \"%1\" could not be used (%2). Builds run as before but are not "
          "kept. Check that the folder may be written to and that the disk has room.",
          {PathText(file), std::string(why)}};
}

// A prepared statement, finalized when it goes.
class Statement {
 public:
  // A failed prepare is remembered in m_status: Bind then does nothing and Step returns that
  // error, so callers need to check only Step.
  Statement(sqlite3* db, const std::string& sql) {
    m_status = sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr);
  }
  ~Statement() { sqlite3_finalize(m_statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return m_status == SQLITE_OK; }
  int status() const { return m_status; }
  sqlite3_stmt* get() const { return m_statement; }
  // Parameters count from 1, while the columns of Text, Number and Time count from 0.
  // SQLITE_TRANSIENT makes SQLite copy the text, so it need not outlive this call.
  void Bind(int index, std::string_view text) {
    if (ok())
      m_status = sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
  }
  void Bind(int index, std::int64_t number) {
    if (ok()) m_status = sqlite3_bind_int64(m_statement, index, number);
  }
  // A stage without a time is stored as NULL, which Time turns back into nullopt; a time of 0 ms
  // stays a real value.
  void Bind(int index, const std::optional<milliseconds>& time) {
    if (!ok()) return;
    m_status = time ? sqlite3_bind_int64(m_statement, index, time->count())
                    : sqlite3_bind_null(m_statement, index);
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return ok() ? sqlite3_step(m_statement) : m_status; }
  std::string Text(int column) const {
    // The text is fetched before its byte count, since the fetch may convert the value. SQLite's
    // pointer lasts only until the next step, hence the copy.
    const auto* text = sqlite3_column_text(m_statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                : std::string();
  }
  std::int64_t Number(int column) const { return sqlite3_column_int64(m_statement, column); }
  std::optional<milliseconds> Time(int column) const {
    if (sqlite3_column_type(m_statement, column) == SQLITE_NULL) return std::nullopt;
    return milliseconds(Number(column));
  }

 private:
  sqlite3_stmt* m_statement = nullptr;
  int m_status = SQLITE_OK;
};

std::string ErrorOf(sqlite3* db) { return sqlite3_errmsg(db); }

bool IsDamage(int status) {
  // Open turns on extended codes, which hold the primary code in the low byte:
  // SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = status & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The value of a pragma that gives one number; none on an error (in `status`).
std::optional<std::int64_t> PragmaNumber(sqlite3* db, const char* sql, int& status) {
  Statement statement(db, sql);
  status = statement.Step();
  if (status != SQLITE_ROW) return std::nullopt;
  const std::int64_t value = statement.Number(0);
  status = SQLITE_OK;
  return value;
}

// The file written whole or not at all.
bool WriteWhole(const fs::path& file, std::string_view text) {
  // The text goes to a neighbour first, such as "12.log.part" for "12.log", so a write that breaks
  // off leaves no half log under the final name.
  fs::path part = file;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the test, because buffered bytes may fail to reach the disk only at this
    // point.
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(part, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(part, file, error);
  if (error) fs::remove(part, error);
  return !error;
}

// The column name is pasted into the SQL, as a placeholder cannot stand for a column. It comes
// from these fixed strings only.
const char* OrderColumn(BuildQuery::Order order) {
  switch (order) {
    case BuildQuery::Order::Newest:
      return "id";
    case BuildQuery::Order::Map:
      return "map";
    case BuildQuery::Order::Switches:
      return "switches";
    case BuildQuery::Order::Started:
      return "started";
    case BuildQuery::Order::Bsp:
      return "bsp_ms";
    case BuildQuery::Order::Vis:
      return "vis_ms";
    case BuildQuery::Order::Light:
      return "light_ms";
    case BuildQuery::Order::Verdict:
      return "verdict_kind";
  }
  return "id";
}

}  // namespace

std::string_view StageName(Stage stage) {
  switch (stage) {
    case Stage::Bsp:
      return "BSP";
    case Stage::Vis:
      return "VIS";
    case Stage::Light:
      return "LIGHT";
  }
  return "";
}

// The match is exact, case included: "VIS" is found, "vis" is not.
std::optional<Stage> StageNamed(std::string_view name) {
  for (const Stage stage : {Stage::Bsp, Stage::Vis, Stage::Light})
    if (StageName(stage) == name) return stage;
  return std::nullopt;
}

// A relative or empty XDG_DATA_HOME is passed over: "data" with a HOME of "/home/u" gives
// "/home/u/.local/share/Quarzel". With neither usable the path is empty, which Open reports as an
// error.
fs::path DataFolderFrom(const std::optional<std::string>& xdgDataHome,
                        const std::optional<std::string>& home) {
  if (xdgDataHome && !xdgDataHome->empty() && fs::path(*xdgDataHome).is_absolute())
    return fs::path(*xdgDataHome) / "Quarzel";
  if (home && !home->empty()) return fs::path(*home) / ".local" / "share" / "Quarzel";
  return {};
}

fs::path DataFolder() {
#ifdef _WIN32
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || *local == L'\0') return {};
  return fs::path(local) / L"Quarzel";
#else
  const auto value = [](const char* name) -> std::optional<std::string> {
    const char* text = std::getenv(name);
    return text ? std::optional<std::string>(text) : std::nullopt;
  };
  return DataFolderFrom(value("XDG_DATA_HOME"), value("HOME"));
#endif
}

namespace {

enum class FileState { Ours, New, Newer, Damaged, Failed };

// What the open file is: ours, new (empty), newer, damaged or someone else's.
FileState Inspect(sqlite3* db) {
  int status = SQLITE_OK;
  const auto damagedOr = [&status] {
    return IsDamage(status) ? FileState::Damaged : FileState::Failed;
  };
  const std::optional<std::int64_t> version = PragmaNumber(db, "PRAGMA user_version", status);
  if (!version) return damagedOr();
  // Tested before the content check, so a newer file is reported as newer whatever that check
  // would say of it.
  if (*version > BuildHistory::kSchema) return FileState::Newer;
  {
    // The argument 1 ends the check at the first problem; a sound file gives the single row "ok".
    Statement check(db, "PRAGMA quick_check(1)");
    status = check.Step();
    if (status != SQLITE_ROW) return damagedOr();
    if (check.Text(0) != "ok") return FileState::Damaged;
  }
  if (*version == BuildHistory::kSchema) return FileState::Ours;
  // The version is below ours here. A file without any schema objects counts as new; one that has
  // some was not made by this code and is left alone.
  const auto tables = PragmaNumber(db, "SELECT count(*) FROM sqlite_schema", status);
  if (!tables) return damagedOr();
  return *tables > 0 ? FileState::Damaged : FileState::New;
}

}  // namespace

// Takes over the connection, which the destructor closes.
BuildHistory::BuildHistory(sqlite3* db, fs::path folder, fs::path file)
    : m_db(db), m_folder(std::move(folder)), m_file(std::move(file)) {}

BuildHistory::~BuildHistory() { sqlite3_close_v2(m_db); }

fs::path BuildHistory::FileIn(const fs::path& folder) { return folder / kDatabaseName; }

Result<std::unique_ptr<BuildHistory>> BuildHistory::Open(const fs::path& folder) {
  const fs::path file = FileIn(folder);
  if (folder.empty()) return Unusable(file, "no folder for it was found");
  std::error_code error;
  fs::create_directories(folder / kLogFolder, error);
  if (error) return Unusable(file, error.message());

  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(PathText(file).c_str(), &raw,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually hands out a connection even when opening fails, and it must be closed too, so
  // it is owned before the status is looked at. The error text is copied before the close.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, &sqlite3_close_v2);
  if (opened != SQLITE_OK) return Unusable(file, raw ? ErrorOf(raw) : "out of memory");
  // Set before the first statement, so that the reads of Inspect wait for another process as well.
  sqlite3_busy_timeout(db.get(), kBusyMs);
  sqlite3_extended_result_codes(db.get(), 1);

  // Read before anything is written, in one transaction (another Quarzel may be making the
  // file): a damaged, foreign or newer file stays as it is.
  if (Exec(db.get(), "BEGIN") != SQLITE_OK) return Unusable(file, ErrorOf(db.get()));
  FileState state = Inspect(db.get());
  // Ends the read before the journal mode is set, as SQLite cannot switch to WAL inside a
  // transaction.
  Exec(db.get(), "COMMIT");
  if (state == FileState::New) {
    {
      Statement wal(db.get(), "PRAGMA journal_mode=WAL");
      if (wal.Step() != SQLITE_ROW) return Unusable(file, ErrorOf(db.get()));
    }
    // Made once, in one write, whoever comes first.
    if (Exec(db.get(), "BEGIN IMMEDIATE") != SQLITE_OK) return Unusable(file, ErrorOf(db.get()));
    // Between the first look and this write lock another process may have made the tables. Then
    // the state is Ours and the commit below ends a transaction that wrote nothing.
    state = Inspect(db.get());
    if (state == FileState::New) {
      // The version is set in the same transaction as the tables. Were it set later, another
      // process could see tables without a version and take the file for a damaged one.
      const std::string make =
          std::string(kSchemaSql) + "PRAGMA user_version=" + std::to_string(kSchema) + ";";
      state = Exec(db.get(), make.c_str()) == SQLITE_OK ? FileState::Ours : FileState::Failed;
    }
    if (state == FileState::Ours && Exec(db.get(), "COMMIT") != SQLITE_OK)
      state = FileState::Failed;
    if (state != FileState::Ours) {
      // Copied first, because the ROLLBACK replaces the connection's error text.
      const std::string why = ErrorOf(db.get());
      Exec(db.get(), "ROLLBACK");
      if (state == FileState::Failed) return Unusable(file, why);
    }
  } else if (state == FileState::Ours) {
    Statement wal(db.get(), "PRAGMA journal_mode=WAL");
    if (wal.Step() != SQLITE_ROW) return Unusable(file, ErrorOf(db.get()));
  }
  // With WAL a killed Quarzel loses nothing; only a power cut may lose the last build.
  if (state == FileState::Ours) Exec(db.get(), "PRAGMA synchronous=NORMAL");
  switch (state) {
    case FileState::Ours:
      break;
    case FileState::Newer:
      return Newer(file);
    case FileState::Damaged:
      return Damaged(file);
    default:
      return Unusable(file, ErrorOf(db.get()));
  }
  // release hands the connection to the new object, so the guard above no longer closes it.
  return std::unique_ptr<BuildHistory>(new BuildHistory(db.release(), folder, file));
}

// The row goes in first because its id names the log file; then the log is written, the row is
// given its name, and older logs of the map are let go. The id is returned once the commit has
// succeeded.
Result<std::int64_t> BuildHistory::Add(BuildEntry entry, std::string_view logText) {
  // The caller's error text is already a copy when ROLLBACK runs, so the message gives the first
  // cause. A failed BEGIN does not come here, as there is nothing to roll back.
  const auto fail = [this](std::string why) -> Result<std::int64_t> {
    Exec(m_db, "ROLLBACK");
    return Unusable(m_file, why);
  };
  if (Exec(m_db, "BEGIN IMMEDIATE") != SQLITE_OK) return Unusable(m_file, ErrorOf(m_db));
  Statement insert(m_db,
                   "INSERT INTO builds (map, switches, started, bsp_ms, vis_ms, light_ms, "
                   "verdict_kind, verdict) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  insert.Bind(1, entry.map);
  insert.Bind(2, entry.switches);
  insert.Bind(3, entry.started);
  // Stage times fill the placeholders from 4 on, so the array has to be in the order of the
  // columns: bsp, vis, light.
  for (std::size_t stage = 0; stage < kStageCount; ++stage)
    insert.Bind(static_cast<int>(4 + stage), entry.stages[stage]);
  insert.Bind(7, entry.verdictKind);
  insert.Bind(8, entry.verdict);
  if (insert.Step() != SQLITE_DONE) return fail(ErrorOf(m_db));
  const std::int64_t id = sqlite3_last_insert_rowid(m_db);

  // The log's name is the build's number alone: no map name reaches a path.
  const std::string logName = std::to_string(id) + ".log";
  // Other connections see the row only at COMMIT, so the log is written before anyone can look it
  // up.
  if (!WriteWhole(m_folder / kLogFolder / logName, logText))
    return fail("its log could not be written to " + PathText(m_folder / kLogFolder));
  Statement setLog(m_db, "UPDATE builds SET log = ? WHERE id = ?");
  setLog.Bind(1, logName);
  setLog.Bind(2, id);
  if (setLog.Step() != SQLITE_DONE) return fail(ErrorOf(m_db));

  // The map's logs beyond the last ones: the rows stay, the files go once this is kept.
  std::vector<std::string> dropped;
  {
    // Newest first, skipping the kLogsPerMap logs to keep; LIMIT -1 means no limit and is there
    // because SQLite takes OFFSET only after LIMIT. If 2 were kept and the logs were those of
    // builds 5, 8 and 9, only 5 would be dropped. The new build counts, as its log name is already
    // set, and builds with other switches share the same allowance.
    Statement old(m_db,
                  "SELECT log FROM builds WHERE map = ? AND log <> '' ORDER BY id DESC "
                  "LIMIT -1 OFFSET ?");
    old.Bind(1, entry.map);
    old.Bind(2, static_cast<std::int64_t>(kLogsPerMap));
    int step;
    while ((step = old.Step()) == SQLITE_ROW) dropped.push_back(old.Text(0));
    if (step != SQLITE_DONE) return fail(ErrorOf(m_db));
  }
  // Runs after the SELECT is finished and finalized, since these updates change the very column it
  // filters on.
  for (const std::string& log : dropped) {
    Statement clear(m_db, "UPDATE builds SET log = '' WHERE log = ?");
    clear.Bind(1, log);
    if (clear.Step() != SQLITE_DONE) return fail(ErrorOf(m_db));
  }
  if (Exec(m_db, "COMMIT") != SQLITE_OK) {
    fs::remove(m_folder / kLogFolder / logName);
    return fail(ErrorOf(m_db));
  }
  // Files go only after the commit: a rollback can bring back a row's log name but not a deleted
  // file. A file that cannot be removed does not fail the call, since its row no longer names it.
  for (const std::string& log : dropped) {
    std::error_code ignored;
    // Only names this store gave: a number and ".log".
    if (log.find_first_of("/\\") == std::string::npos)
      fs::remove(m_folder / kLogFolder / log, ignored);
  }
  return id;
}

// Takes SQL complete up to its ORDER BY, with one placeholder for each of the texts, and adds the
// paging itself. For one map name the parameters are 1 for the map, 2 for the limit and 3 for the
// offset.
Result<std::vector<BuildEntry>> BuildHistory::Select(const std::string& sql,
                                                     const std::vector<std::string>& texts,
                                                     std::size_t limit, std::size_t offset) const {
  Statement select(m_db, sql + " LIMIT ? OFFSET ?");
  int index = 1;
  for (const std::string& text : texts) select.Bind(index++, text);
  // SQLite reads a negative limit as none, so the largest 64-bit size_t, which becomes -1 here,
  // gives all rows.
  select.Bind(index++, static_cast<std::int64_t>(limit));
  select.Bind(index, static_cast<std::int64_t>(offset));
  std::vector<BuildEntry> entries;
  int step;
  while ((step = select.Step()) == SQLITE_ROW) {
    BuildEntry entry;
    entry.id = select.Number(0);
    entry.map = select.Text(1);
    entry.switches = select.Text(2);
    entry.started = select.Number(3);
    for (std::size_t stage = 0; stage < kStageCount; ++stage)
      entry.stages[stage] = select.Time(static_cast<int>(4 + stage));
    entry.verdictKind = select.Text(7);
    entry.verdict = select.Text(8);
    const std::string log = select.Text(9);
    // The table holds the bare file name and the folder is put in front here, so the data folder
    // can be moved. Without a log the path stays as it was.
    if (!log.empty()) entry.log = m_folder / kLogFolder / log;
    entries.push_back(std::move(entry));
  }
  // An error midway gives up the rows read so far instead of passing off a partial list as the
  // whole.
  if (step != SQLITE_DONE) return Unusable(m_file, ErrorOf(m_db));
  return entries;
}

// An empty map name means all maps. Sorting by verdict uses its kind, not its wording, and SQLite
// puts missing stage times first when ascending and last when descending.
Result<std::vector<BuildEntry>> BuildHistory::Builds(const BuildQuery& query) const {
  std::string sql = kColumns;
  std::vector<std::string> texts;
  if (!query.map.empty()) {
    sql += " WHERE map = ?";
    texts.push_back(query.map);
  }
  const char* direction = query.descending ? " DESC" : " ASC";
  // The id settles ties, so rows with equal values keep one order and pages taken with limit and
  // offset do not overlap while the table is unchanged.
  sql += std::string(" ORDER BY ") + OrderColumn(query.order) + direction + ", id" + direction;
  return Select(sql, texts, query.limit, query.offset);
}

// Treats an empty map as Builds does, so the count fits the pages of the same filter.
Result<std::size_t> BuildHistory::Count(std::string_view map) const {
  Statement count(m_db, map.empty() ? "SELECT count(*) FROM builds"
                                    : "SELECT count(*) FROM builds WHERE map = ?");
  if (!map.empty()) count.Bind(1, map);
  if (count.Step() != SQLITE_ROW) return Unusable(m_file, ErrorOf(m_db));
  return static_cast<std::size_t>(count.Number(0));
}

Result<std::vector<std::string>> BuildHistory::Maps() const {
  Statement maps(m_db, "SELECT DISTINCT map FROM builds ORDER BY map");
  std::vector<std::string> names;
  int step;
  while ((step = maps.Step()) == SQLITE_ROW) names.push_back(maps.Text(0));
  if (step != SQLITE_DONE) return Unusable(m_file, ErrorOf(m_db));
  return names;
}

// The newest come first, which matters to EstimateStages: it uses the first times it meets.
Result<std::vector<BuildEntry>> BuildHistory::SameBuilds(std::string_view map,
                                                         std::string_view switches,
                                                         std::size_t limit) const {
  return Select(std::string(kColumns) + " WHERE map = ? AND switches = ? ORDER BY id DESC",
                {std::string(map), std::string(switches)}, limit, 0);
}

Result<std::optional<BuildEntry>> BuildHistory::Last() const {
  Result<std::vector<BuildEntry>> last =
      Select(std::string(kColumns) + " ORDER BY id DESC", {}, 1, 0);
  if (!last.ok()) return last.error();
  // An empty history is a success without an entry, distinct from a failed read.
  if (last.value().empty()) return std::optional<BuildEntry>();
  return std::optional<BuildEntry>(std::move(last.value().front()));
}

// Gives each stage the median of the first three times recorded for it; a stage without times
// stays empty. Stages are taken separately, so a build that lacks one stage still counts for the
// others.
StageTimes EstimateStages(const std::vector<BuildEntry>& sameBuilds) {
  StageTimes estimate{};
  for (std::size_t stage = 0; stage < kStageCount; ++stage) {
    std::vector<milliseconds> times;
    for (const BuildEntry& entry : sameBuilds) {
      if (entry.stages[stage]) times.push_back(*entry.stages[stage]);
      if (times.size() == 3) break;
    }
    if (times.empty()) continue;
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    // Times of 10, 14 and 90 s give 14 s, so one odd build does not spoil the estimate. With only
    // 10 and 14 s it is their mean, 12 s.
    estimate[stage] =
        times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
  }
  return estimate;
}

// Adds up the stages that are known: 2 s and 5 s with the third missing give 7 s. With none known
// the result is empty, not zero.
std::optional<milliseconds> EstimateBuild(const StageTimes& estimate) {
  std::optional<milliseconds> whole;
  for (const auto& stage : estimate)
    if (stage) whole = whole.value_or(milliseconds(0)) + *stage;
  return whole;
}

std::string Clock(milliseconds time) {
  // Parts of a second are cut off and negative times become 0, so 59,999 ms shows as "0:59".
  const long long seconds = std::max<long long>(0, time.count() / 1000);
  char text[32];
  // Hours appear only from 3600 s on: 3599 s is "59:59" and 3725 s is "1:02:05".
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  }
  return text;
}

// For VIS with 65 s elapsed the text is "VIS 1:05", and with an estimate of two minutes "VIS 1:05
// of about 2:00". The two forms have separate message ids because they take different numbers of
// arguments.
Message StageTimeText(Stage stage, milliseconds elapsed, std::optional<milliseconds> estimate) {
  std::vector<std::string> args{std::string(StageName(stage)), Clock(elapsed)};
  if (!estimate) return {"stageTime", "%1 %2", std::move(args)};
  args.push_back(Clock(*estimate));
  return {"stageTimeOfAbout", "%1 %2 of about %3", std::move(args)};
}

}  // namespace quarzel::history
