// The prefix a build runs in: the one that holds the game, found at any depth, in its order
// among Quarzel's setting, $WINEPREFIX and ~/.wine.
#include "FakeWine.h"
#include "TempDir.h"
#include "common/Text.h"
#include "wine/WinePrefix.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quarzel::wine {
namespace {

namespace fs = std::filesystem;
using quarzel::test::MakePrefix;
using quarzel::test::TempDir;

struct HoldingCase {
  const char* gameDir;  // below the temporary folder
  const char* prefix;   // below it too; nullptr for none
};

TEST(PrefixHolding, FindsThePrefixAtAnyDepthTheInnermostFirst) {
  TempDir tmp;
  MakePrefix(tmp / "games/aa");
  // A prefix inside another's drive_c: both hold the game folder below it, and the inner one has
  // to win.
  MakePrefix(tmp / "games/aa/drive_c/launcher/prefix");
  tmp.Folder("games/aa/drive_c/Program Files/EA Games/MOHAA");
  tmp.Folder("games/aa/drive_c/deep/a/b/c/d/e/f");
  tmp.Folder("games/aa/drive_c/launcher/prefix/drive_c/MOHAA");
  tmp.Folder("noreg/drive_c/MOHAA");  // drive_c without system.reg is no prefix
  // The reverse of noreg: system.reg without drive_c does not make a prefix either.
  tmp.File("regonly/system.reg");
  tmp.Folder("regonly/MOHAA");
  tmp.Folder("plain/MOHAA");
  // The link lies outside games/aa, so climbing the parents of link/MOHAA as written would meet no
  // prefix; the link has to be resolved first.
  fs::create_directory_symlink(tmp / "games/aa/drive_c/Program Files/EA Games", tmp / "link");

  // Besides real folders, the rows cover a trailing slash, the prefix folder itself, a last part
  // that does not exist and a ".." after a folder that does not exist.
  const HoldingCase cases[] = {
      {"games/aa/drive_c/Program Files/EA Games/MOHAA", "games/aa"},
      {"games/aa/drive_c/Program Files/EA Games/MOHAA/", "games/aa"},
      {"games/aa/drive_c/deep/a/b/c/d/e/f", "games/aa"},
      {"games/aa/drive_c", "games/aa"},
      {"games/aa", "games/aa"},
      {"games/aa/drive_c/launcher/prefix/drive_c/MOHAA", "games/aa/drive_c/launcher/prefix"},
      {"link/MOHAA", "games/aa"},  // through a link into drive_c
      {"games/aa/drive_c/Program Files/not there yet", "games/aa"},
      {"games/aa/drive_c/x/../Program Files", "games/aa"},
      {"noreg/drive_c/MOHAA", nullptr},
      {"regonly/MOHAA", nullptr},
      {"plain/MOHAA", nullptr},
  };
  for (const HoldingCase& c : cases) {
    const std::optional<fs::path> found = PrefixHolding(tmp / c.gameDir);
    if (c.prefix == nullptr) {
      EXPECT_FALSE(found.has_value()) << c.gameDir << " -> " << found.value_or("");
    } else {
      ASSERT_TRUE(found.has_value()) << c.gameDir;
      // The result is a resolved path, so the expected one is resolved too; otherwise a temporary
      // folder reached through a link would fail the comparison.
      EXPECT_EQ(*found, fs::canonical(tmp / c.prefix)) << c.gameDir;
    }
  }
  EXPECT_FALSE(PrefixHolding("").has_value());
}

struct ChoiceCase {
  const char* name;
  const char* setting;
  const char* gameDir;   // below the temporary folder, "" for none
  const char* env;       // $WINEPREFIX
  const char* expected;  // below the temporary folder, or absolute when it starts with "/"
  PrefixSource source;
};

// Each row takes away the winner of an earlier one, so the next source in the order shows. The
// game counts only when a prefix holds it: outside/MOHAA exists but falls through to the
// environment.
TEST(ChoosePrefix, SettingThenGameThenEnvironmentThenHome) {
  TempDir tmp;
  MakePrefix(tmp / "game-prefix");
  tmp.Folder("game-prefix/drive_c/MOHAA");
  tmp.Folder("outside/MOHAA");
  const std::string t = tmp.text() + "/";
  const ChoiceCase cases[] = {
      {"setting wins", "/chosen/pfx", "game-prefix/drive_c/MOHAA", "/env/pfx", "/chosen/pfx",
       PrefixSource::Setting},
      {"game before environment", "", "game-prefix/drive_c/MOHAA", "/env/pfx", "game-prefix",
       PrefixSource::GameDirectory},
      {"environment for a game outside", "", "outside/MOHAA", "/env/pfx", "/env/pfx",
       PrefixSource::Environment},
      {"home last", "", "outside/MOHAA", "", "/home/me/.wine", PrefixSource::Home},
      {"no game directory", "", "", "", "/home/me/.wine", PrefixSource::Home},
  };
  for (const ChoiceCase& c : cases) {
    // An empty gameDir stays empty; with t in front it would name the temporary folder instead of
    // no game.
    const std::string game = *c.gameDir ? t + c.gameDir : "";
    const PrefixChoice choice = ChoosePrefix(c.setting, game, c.env, "/home/me");
    // Absolute paths are compared as given, since /chosen/pfx and the like need not exist and
    // fs::canonical throws for a missing path.
    const fs::path expected =
        c.expected[0] == '/' ? fs::path(c.expected) : fs::canonical(tmp / c.expected);
    EXPECT_EQ(choice.dir, expected) << c.name;
    EXPECT_EQ(choice.source, c.source) << c.name;
  }
}

TEST(DescribePrefix, SaysWhichPrefixWhyAndWhetherWineMustSetItUp) {
  TempDir tmp;
  MakePrefix(tmp / "pfx");
  // The message key expected for each source; the key has to be the same whether or not the prefix
  // exists yet.
  struct Row {
    PrefixSource source;
    const char* key;
  };
  for (const Row& row : {Row{PrefixSource::Setting, "wineprefix_setting"},
                         Row{PrefixSource::GameDirectory, "wineprefix_game"},
                         Row{PrefixSource::Environment, "wineprefix_env"},
                         Row{PrefixSource::Home, "wineprefix_home"}}) {
    const std::vector<Message> ready = DescribePrefix({tmp / "pfx", row.source});
    // Stops the test on a wrong count, because the next lines index into the vector.
    ASSERT_EQ(ready.size(), 1u) << row.key;
    EXPECT_EQ(ready[0].key, row.key);
    EXPECT_NE(ready[0].Text().find(PathToUtf8(tmp / "pfx")), std::string::npos) << row.key;
    // A prefix that does not exist yet adds a second message, after the one naming the source.
    const std::vector<Message> fresh = DescribePrefix({tmp / "new", row.source});
    ASSERT_EQ(fresh.size(), 2u) << row.key;
    EXPECT_EQ(fresh[1].key, "wineprefix_new");
  }
  // Describing a prefix must not create its folder, even after four calls with it.
  EXPECT_FALSE(fs::exists(tmp / "new"));
}

}  // namespace
}  // namespace quarzel::wine
