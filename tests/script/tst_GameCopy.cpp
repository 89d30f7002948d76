// The game's copy of the map, kept aside while a build runs: put back after a failed build that
// changed it, gone after a good one, and a clear message where it cannot be kept.
#include "MessageTexts.h"
#include "TempDir.h"
#include "common/Text.h"
#include "script/GameCopy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quarzel::script {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quarzel::test::TempDir;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

BuildRecord RecordIn(const TempDir& root) {
  BuildRecord record;
  record.copy = true;
  record.bspName = "test.bsp";
  record.gameMapsFolder = root / "maps";
  return record;
}

TEST(GameCopy, AFailedBuildGivesTheGameItsCopyBack) {
  TempDir root;
  const fs::path copy = root.Write("maps/test.bsp", "lit by hours of LIGHT");
  const auto before = fs::last_write_time(copy) - 1h;
  fs::last_write_time(copy, before);
  const Result<std::optional<KeptCopy>> kept = KeepGameCopy(RecordIn(root));
  ASSERT_TRUE(kept.ok());
  ASSERT_TRUE(kept.value().has_value());
  // The failed build copied its unlit .bsp over it.
  root.Write("maps/test.bsp", "unlit");
  EXPECT_TRUE(PutBackGameCopy(*kept.value()));
  EXPECT_EQ(Read(copy), "lit by hours of LIGHT");
  EXPECT_EQ(fs::last_write_time(copy), before);
  EXPECT_FALSE(fs::exists(root / "maps" / "test.bsp.kept-by-quarzel"));
}

TEST(GameCopy, WhatTheBuildLeftAloneStaysAndNothingIsLeftBeside) {
  TempDir root;
  root.Write("maps/test.bsp", "lit");
  const Result<std::optional<KeptCopy>> kept = KeepGameCopy(RecordIn(root));
  ASSERT_TRUE(kept.ok() && kept.value());
  EXPECT_FALSE(PutBackGameCopy(*kept.value()));
  EXPECT_EQ(Read(root / "maps" / "test.bsp"), "lit");
  EXPECT_FALSE(fs::exists(root / "maps" / "test.bsp.kept-by-quarzel"));
  // A good build: the kept copy goes, the new one stays.
  const Result<std::optional<KeptCopy>> again = KeepGameCopy(RecordIn(root));
  ASSERT_TRUE(again.ok() && again.value());
  root.Write("maps/test.bsp", "lit anew");
  DropKeptCopy(*again.value());
  EXPECT_EQ(Read(root / "maps" / "test.bsp"), "lit anew");
  EXPECT_FALSE(fs::exists(root / "maps" / "test.bsp.kept-by-quarzel"));
}

TEST(GameCopy, ACopyAFailedBuildMadeWhereThereWasNoneGoes) {
  TempDir root;
  root.Folder("maps");
  const Result<std::optional<KeptCopy>> kept = KeepGameCopy(RecordIn(root));
  ASSERT_TRUE(kept.ok() && kept.value());
  root.Write("maps/test.bsp", "unlit");
  EXPECT_TRUE(PutBackGameCopy(*kept.value()));
  EXPECT_FALSE(fs::exists(root / "maps" / "test.bsp"));
}

TEST(GameCopy, NothingToKeepWhenTheBuildCopiesNothing) {
  TempDir root;
  root.Write("maps/test.bsp", "lit");
  BuildRecord record = RecordIn(root);
  record.copy = false;
  const Result<std::optional<KeptCopy>> kept = KeepGameCopy(record);
  ASSERT_TRUE(kept.ok());
  EXPECT_FALSE(kept.value().has_value());
}

// A folder of that name in the way: the build is told, and nothing of the game's is touched.
TEST(GameCopy, ACopyThatCannotBeKeptIsSaid) {
  TempDir root;
  root.Write("maps/test.bsp", "lit");
  root.File("maps/test.bsp.kept-by-quarzel/inside");
  const Result<std::optional<KeptCopy>> kept = KeepGameCopy(RecordIn(root));
  ASSERT_FALSE(kept.ok());
  EXPECT_EQ(kept.error().key, "gameCopyNotKept");
  EXPECT_NE(kept.error().Text().find(PathToUtf8(root / "maps" / "test.bsp")), std::string::npos);
  quarzel::test::ExpectShipped(kept.error());
  EXPECT_EQ(Read(root / "maps" / "test.bsp"), "lit");
  EXPECT_TRUE(fs::exists(root / "maps" / "test.bsp.kept-by-quarzel" / "inside"));
}

}  // namespace
}  // namespace quarzel::script
