/*
 * Guards the game's map during a build by copying it beside itself, then restoring or dropping
 * that copy. KeepGameCopy must run before the build touches the map; its KeptCopy then goes to
 * PutBackGameCopy or DropKeptCopy. The stamp taken at the start decides whether anything needs
 * restoring.
 */
#include "script/GameCopy.h"

#include "common/Text.h"
#include "script/Preflight.h"

#include <system_error>

namespace quarzel::script {

namespace {

// Two absent files count as the same, one absent and one present do not. Contents are not
// compared.
bool Same(const std::optional<FileStamp>& a, const std::optional<FileStamp>& b) {
  if (!a || !b) return !a && !b;
  return a->written == b->written && a->size == b->size;
}

}  // namespace

Result<std::optional<KeptCopy>> KeepGameCopy(const BuildRecord& record) {
  if (!record.copy) return std::optional<KeptCopy>();
  KeptCopy kept;
  kept.copy = FindWithoutCase(record.gameMapsFolder, record.bspName)
                  .value_or(record.gameMapsFolder / PathFromUtf8(record.bspName));
  kept.before = StampOf(kept.copy);
  // With no earlier file `kept` and `before` stay empty, which later tells PutBackGameCopy to
  // delete what the build made.
  if (!kept.before) return std::optional<KeptCopy>(kept);
  std::filesystem::path aside = kept.copy;
  aside += ".kept-by-quarzel";
  std::error_code ec;
  // Whatever has that name goes first: copy_file would write through a link.
  std::filesystem::remove(aside, ec);
  if (!std::filesystem::copy_file(kept.copy, aside, ec) || ec) {
    // Read before the cleanup below, which overwrites ec.
    const std::string reason = ec.message();
    std::filesystem::remove(aside, ec);
    return Message{"gameCopyNotKept",
                   "The game's %1 could not be kept aside (%2): if this build fails, its copy "
                   "replaces the one the game has. Check that the game's maps folder may be "
                   "written to and has room.",
                   {PathToUtf8(kept.copy), reason}};
  }
  kept.kept = aside;
  return std::optional<KeptCopy>(kept);
}

bool PutBackGameCopy(const KeptCopy& kept) {
  std::error_code ec;
  const std::optional<FileStamp> now = StampOf(kept.copy);
  if (Same(now, kept.before)) {
    DropKeptCopy(kept);
    return false;
  }
  if (!kept.kept) {
    std::filesystem::remove(kept.copy, ec);
    return true;
  }
  // The rename replaces the build's file and uses up the kept one.
  std::filesystem::rename(*kept.kept, kept.copy, ec);
  if (!ec) {
    // The copy's own time again, so that the next build sees it as before.
    std::filesystem::last_write_time(kept.copy, kept.before->written, ec);
  }
  return true;
}

void DropKeptCopy(const KeptCopy& kept) {
  std::error_code ec;
  if (kept.kept) std::filesystem::remove(*kept.kept, ec);
}

}  // namespace quarzel::script
