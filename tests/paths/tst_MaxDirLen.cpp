/*
 * Checks how long directory paths are shortened for display and how stage captions are built from
 * them. A path longer than MaxSize keeps its first three characters, then "...", then the tail
 * from the first separator at or after a computed position; without such a separator the tail is
 * dropped. Lengths count characters, not UTF-8 bytes.
 */
#include "paths/MaxDirLen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/TextCase.h"

namespace quarzel::paths {
namespace {

struct Row {
  const char* path;
  std::int16_t maxSize;
  const char* shortened;
};

TEST(MaxDirLenTest, ShortensByTheRule) {
  // With 24 characters and MaxSize 20 the search starts at character 24 - 20 + 6 = 10, the "\"
  // before "Quellen", so the tail begins there. MaxSize 0 gives the same result as 20.
  const Row rows[] = {
      {"D:\\Karten\\Quellen\\Wueste", 0, "D:\\...\\Quellen\\Wueste"},
      {"D:\\Karten\\Quellen\\Wueste", 20, "D:\\...\\Quellen\\Wueste"},
      {"D:\\Karten\\Quellen\\Wueste", 30, "D:\\Karten\\Quellen\\Wueste"},
      {"D:\\Karten\\Quellen\\Wueste", 24, "D:\\Karten\\Quellen\\Wueste"},  // exactly MaxSize
      {"D:\\Karten\\Quellen\\Wueste", 23, "D:\\...\\Quellen\\Wueste"},
      {"C:\\abcdefghijklmnopqrstuvwxyz", 20, "C:\\..."},  // 29 chars, no "\" after the 3rd
      {"", 0, ""},
      {"", 30, ""},
      // The search starts at length - MaxSize + 6: a "\" right there is kept.
      {"C:\\aaaaaaaaaaa\\bbbbbbbbbbbbbb", 20, "C:\\...\\bbbbbbbbbbbbbb"},
      {"C:\\aaaaaaaaaa\\bbbbbbbbbbbbbbb", 20, "C:\\..."},  // one before it is not
      {"C:\\Programme\\EA Games\\MOHAA\\Tools", 30, "C:\\...\\EA Games\\MOHAA\\Tools"},
      {"ab\\cdefghij", 5, "ab\\..."},  // the search would start past the end
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MaxDirLen(row.path, row.maxSize), row.shortened)
        << "path " << row.path << ", MaxSize " << row.maxSize;
  }
}

TEST(MaxDirLenTest, CountsCharactersNotBytes) {
  const Row rows[] = {
      // 24 characters, 28 bytes: not longer than 24, so unchanged.
      {"D:\\Kärten\\Quällen\\Wüstö", 24, "D:\\Kärten\\Quällen\\Wüstö"},
      {"D:\\Kärten\\Quällen\\Wüstö", 20, "D:\\...\\Quällen\\Wüstö"},
      {"Ä:\\Übung\\Straße\\Ölfeld\\Wüste", 20, "Ä:\\...\\Ölfeld\\Wüste"},
  };
  for (const Row& row : rows) {
    const std::string shortened = MaxDirLen(row.path, row.maxSize);
    EXPECT_EQ(shortened, row.shortened) << row.path;
    // One over MaxSize is allowed: a tail found right at the start position has MaxSize - 5
    // characters, and the kept head and dots add 6.
    EXPECT_LE(CharacterStarts(shortened).size(), static_cast<std::size_t>(row.maxSize) + 1);
  }
}

#ifndef _WIN32
TEST(MaxDirLenTest, SlashIsASeparatorOnPosix) {
  // The first three characters are kept even where they are no drive: "/ho". At 20 the search
  // starts at 31 - 20 + 6 = 17, the "/" before "quellen".
  const Row rows[] = {
      {"/home/kai/karten/quellen/wueste", 20, "/ho.../quellen/wueste"},
      {"/home/kai/karten/quellen/wueste", 30, "/ho.../karten/quellen/wueste"},
      {"/opt/mohaa-tools", 30, "/opt/mohaa-tools"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(MaxDirLen(row.path, row.maxSize), row.shortened) << row.path;
}
#endif

// The stage captions read in one form: the separator the tools directory uses, else the
// platform's own.
TEST(ToolCaptionTest, OneSeparatorForm) {
#ifdef _WIN32
  const std::string own = "\\";
#else
  const std::string own = "/";
#endif
  // A root already ends in its separator and gets no second one. The long directory has 34
  // characters and reads as the rule shortens it at 30, with the tool name whole behind it.
  const struct {
    const char* tools;
    std::string caption;
  } rows[] = {
      {"", own + "q3map.exe"},
      {"C:\\MOHAA\\Tools", "C:\\MOHAA\\Tools\\q3map.exe"},
      {"C:\\", "C:\\q3map.exe"},
      {"/", "/q3map.exe"},
      {"/opt/mohaa-tools", "/opt/mohaa-tools/q3map.exe"},
      {"D:\\Spiele\\EA Games\\MOHAA Tools\\bin", "D:\\...\\EA Games\\MOHAA Tools\\bin\\q3map.exe"},
      {"tools", "tools" + own + "q3map.exe"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ToolCaption(row.tools, "q3map.exe"), row.caption) << row.tools;
}

}  // namespace
}  // namespace quarzel::paths
