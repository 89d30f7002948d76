#include "script/BuildOutcome.h"

#include "common/Text.h"
#include "script/Preflight.h"
#include "script/ScriptLines.h"

#include <cstdio>
#include <system_error>

namespace quarzel::script {

namespace fs = std::filesystem;

namespace {

// A file system that keeps times in 2-second steps (FAT) may date a fresh file before the
// start; one written more than that before it is an earlier build's.
constexpr auto kClockSlack = std::chrono::seconds(2);

std::optional<FileStamp> StampOfFound(const std::optional<fs::path>& file) {
  if (!file) return std::nullopt;
  return StampOf(*file);
}

bool Differs(const FileStamp& now, const std::optional<FileStamp>& before) {
  return !before || now.written != before->written || now.size != before->size;
}

std::string ExitCodeText(long long code) {
  // Windows ends a process with a status such as 0xC000013A when its window is closed.
  if (code < 0 || code > 0x7FFFFFFF) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08llX", static_cast<unsigned long long>(code) & 0xFFFFFFFF);
    return hex;
  }
  return std::to_string(code);
}

bool EndedAbnormally(const ScriptEnd& end) {
  if (end.kind == ScriptEnd::Kind::Stopped) return true;
  // The statuses Windows gives a process it ended (0xC0000000 and up), not a tool's own code.
  const auto code = static_cast<unsigned long long>(end.code) & 0xFFFFFFFF;
  return end.kind == ScriptEnd::Kind::Exited && code >= 0xC0000000ULL;
}

// The time from the start to a file's last write. A time on a whole second comes from a file
// system or runtime that keeps no finer one (MinGW's gives whole seconds): the start is then
// counted in whole seconds as well, or a build would read up to a second short.
std::chrono::seconds TimeTo(fs::file_time_type written, fs::file_time_type started) {
  using std::chrono::seconds;
  const auto sinceEpoch = written.time_since_epoch();
  if (sinceEpoch % seconds(1) == fs::file_time_type::duration::zero())
    return std::chrono::floor<seconds>(sinceEpoch) -
           std::chrono::floor<seconds>(started.time_since_epoch());
  return std::chrono::round<seconds>(written - started);
}

}  // namespace

std::optional<FileStamp> StampOf(const fs::path& file) {
  std::error_code ec;
  FileStamp stamp;
  stamp.written = fs::last_write_time(file, ec);
  if (ec) return std::nullopt;
  stamp.size = fs::file_size(file, ec);
  if (ec) return std::nullopt;
  return stamp;
}

bool WrittenByBuild(const BuildRecord& record, const std::optional<FileStamp>& bsp) {
  return bsp && Differs(*bsp, record.bspBefore) && bsp->written >= record.started - kClockSlack;
}

std::optional<FileStamp> BspNow(const BuildRecord& record) {
  // Found again without regard to case: the tools may write TEST.BSP for test.map.
  return StampOfFound(FindWithoutCase(record.bsp.parent_path(), record.bspName).value_or(record.bsp));
}

BuildRecord RecordBuildStart(const BuildInputs& inputs, fs::file_time_type now) {
  BuildRecord record;
  record.mapItem = inputs.mapItem;
  record.bspName = CompiledMapName(inputs.mapItem);
  const fs::path sources = PathFromUtf8(inputs.mapSourceDir);
  record.bsp =
      FindWithoutCase(sources, record.bspName).value_or(sources / PathFromUtf8(record.bspName));
  record.bspBefore = StampOf(record.bsp);
  record.copy = IsSet(inputs.copyBsp);
  if (record.copy) {
    record.mapsFolder = MapsFolder(inputs);
    record.mapsFolderShown = MapsFolderShown(inputs);
    record.copyBefore = StampOfFound(FindWithoutCase(record.mapsFolder, record.bspName));
  }
  record.launch = IsSet(inputs.launchGame);
  const std::string linName = record.bspName.substr(0, record.bspName.size() - 3) + "lin";
  record.lin = FindWithoutCase(sources, linName).value_or(sources / PathFromUtf8(linName));
  record.linBefore = StampOf(record.lin);
  record.gameMapsFolder = MapsFolder(inputs);
  record.gameMapsFolderShown = MapsFolderShown(inputs);
  record.started = now;
  return record;
}

std::string Duration(std::chrono::seconds elapsed) {
  const long long total = elapsed.count() < 0 ? 0 : elapsed.count();
  if (total < 60) return std::to_string(total) + " s";
  if (total < 3600) return std::to_string(total / 60) + " min " + std::to_string(total % 60) + " s";
  return std::to_string(total / 3600) + " h " + std::to_string(total % 3600 / 60) + " min";
}

Message BuildingMessage(const BuildRecord& record, std::chrono::seconds elapsed) {
  return {"statusBuilding", "Building %1\xE2\x80\xA6 %2", {record.mapItem, Duration(elapsed)}};
}

BuildOutcome JudgeBuild(const BuildRecord& record, const ScriptEnd& end) {
  const std::optional<FileStamp> bsp = BspNow(record);
  const bool fresh = WrittenByBuild(record, bsp);

  if (!fresh) {
    if (EndedAbnormally(end)) {
      const std::string how = end.kind == ScriptEnd::Kind::Stopped
                                  ? "signal " + std::to_string(end.code)
                                  : "exit code " + ExitCodeText(end.code);
      return {BuildOutcome::Kind::ScriptFailed,
              {"statusScriptStopped",
               "build.bat was stopped (%2) before BSP wrote %1 \xE2\x80\x94 build again",
               {record.bspName, how}}};
    }
    if (end.kind == ScriptEnd::Kind::Exited && end.code != 0)
      return {BuildOutcome::Kind::NoBsp,
              {"statusNoBspExitCode",
               "build.bat ended with exit code %2 and BSP wrote no %1 \xE2\x80\x94 tick "
               "'%{pausbsp:pause after BSP}' to read its output",
               {record.bspName, ExitCodeText(end.code)}}};
    return {BuildOutcome::Kind::NoBsp,
            {"statusNoBsp",
             "BSP wrote no %1: the compile failed \xE2\x80\x94 tick '%{pausbsp:pause after BSP}' "
             "to read its output",
             {record.bspName}}};
  }

  // The last write of the .bsp (LIGHT's) ends the compile; a game started after it does not
  // count towards the build's time.
  const std::string took = Duration(TimeTo(bsp->written, record.started));
  if (record.copy) {
    const std::optional<FileStamp> copy =
        StampOfFound(FindWithoutCase(record.mapsFolder, record.bspName));
    if (!copy || copy->size != bsp->size || !Differs(*copy, record.copyBefore))
      return {BuildOutcome::Kind::CopyMissing,
              {"statusNotCopied",
               "%1 built in %2, but %3 was not copied to %4 \xE2\x80\x94 tick "
               "'%{pauscom:pause after compile}' to read why",
               {record.mapItem, took, record.bspName, record.mapsFolderShown}}};
    if (record.launch)
      return {BuildOutcome::Kind::Built,
              {"statusBuiltCopiedLaunched",
               "%1 built in %2: %3 copied to %4, game started",
               {record.mapItem, took, record.bspName, record.mapsFolderShown}}};
    return {BuildOutcome::Kind::Built,
            {"statusBuiltCopied",
             "%1 built in %2: %3 copied to %4",
             {record.mapItem, took, record.bspName, record.mapsFolderShown}}};
  }
  if (record.launch)
    return {BuildOutcome::Kind::Built,
            {"statusBuiltLaunched",
             "%1 built in %2: %3 written, game started",
             {record.mapItem, took, record.bspName}}};
  return {BuildOutcome::Kind::Built,
          {"statusBuilt", "%1 built in %2: %3 written", {record.mapItem, took, record.bspName}}};
}

}  // namespace quarzel::script
