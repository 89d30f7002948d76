/*
 * Checks the profile functions with GoogleTest, without a settings store behind them: switches put
 * into a session and read back, names judged, lists changed, and lists turned into text and parsed
 * again. The operations on a profile list return the changed list, so a test assigns the result
 * and works on from there. Tables of rows drive the parameterized tests. Busy,
 * ExpectOnlyProfilePartChanged and Compose work together in ProfileSwitchTest: a session with
 * everything set, a check of what must stay, and the option strings that result.
 */
#include "settings/Profiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "options/OptionStrings.h"

namespace quarzel::settings {
namespace {

// Gathers a profile's six parts into the two groups ComposeOptionStrings takes, switches first and
// own texts second, both in the order BSP, VIS, LIGHT. Swapping two own texts would still compile,
// as all three are strings.
options::OptionStrings Compose(const ProfileSwitches& s) {
  return options::ComposeOptionStrings({s.bsp, s.vis, s.light},
                                       {s.bspOwnText, s.visOwnText, s.lightOwnText});
}

// The shipped profiles build as named: the option strings each gives the three stages.
TEST(ShippedProfiles, GiveTheOptionStringsTheyAreNamedFor) {
  const struct {
    std::string_view name;
    options::OptionStrings strings;
  } rows[] = {
      {kQuickTest, {"", " -fast", " -fast"}},
      {kLightingPreview, {"", "", " -vertex"}},
      {kFinal, {"", "", " -extra -final"}},
  };
  const ProfileList shipped = ShippedProfiles();
  ASSERT_EQ(shipped.size(), std::size(rows));
  for (std::size_t i = 0; i < shipped.size(); ++i) {
    SCOPED_TRACE(std::string(rows[i].name));
    EXPECT_EQ(shipped[i].name, rows[i].name);
    EXPECT_TRUE(IsShipped(shipped[i].name));
    EXPECT_EQ(Compose(shipped[i].switches), rows[i].strings);
  }
  EXPECT_FALSE(IsShipped("quick test"));  // the name exactly
}

// A session whose every field holds something other than the default, so that a field a
// profile change touched by mistake shows.
Session Busy() {
  Session session;
  session.wineProgram = "/opt/wine";
  session.winePrefix = "/p";
  session.ownConsole = CheckValue::Ticked;
  session.toolsDir = "C:\\T";
  session.gameDir = "C:\\G";
  session.mapSourceDir = "C:\\M";
  session.pauseAfterBsp = session.pauseAfterVis = session.pauseAfterLight =
      session.pauseAfterCompile = session.copyBsp = session.launchGame = CheckValue::Ticked;
  session.gameType = GameType::Objective;
  session.expansion = Expansion::Spearhead;
  session.selectedMap = "a.map";
  session.outputShown = CheckValue::Unticked;
  session.outputHeight = 123;
  session.bspOptions = " -v";
  session.visOptions = " -fast";
  session.lightOptions = " -extra";
  session.language = "1";
  session.languageNames = {"Deutsch", "English"};
  session.activeProfile = "Final";
  session.buildOnSave = CheckValue::Ticked;
  // Grey and "old" instead of blank values: ApplySwitches has to replace each of them, so one left
  // standing differs from a profile that holds ticked and unticked switches alone.
  session.bspSwitches.fill(CheckValue::Grey);
  session.visSwitches.fill(CheckValue::Grey);
  session.lightSwitches.fill(CheckValue::Grey);
  session.bspOwnText = session.visOwnText = session.lightOwnText = "old";
  return session;
}

// Everything but the profile's own part, compared field by field.
void ExpectOnlyProfilePartChanged(const Session& before, const Session& after) {
  // A field added to Session has to be set in Busy() and compared here, or a change to it goes
  // unnoticed. The switches and own texts are left to the caller, which compares them through
  // SwitchesOf.
  EXPECT_EQ(after.wineProgram, before.wineProgram);
  EXPECT_EQ(after.winePrefix, before.winePrefix);
  EXPECT_EQ(after.ownConsole, before.ownConsole);
  EXPECT_EQ(after.toolsDir, before.toolsDir);
  EXPECT_EQ(after.gameDir, before.gameDir);
  EXPECT_EQ(after.mapSourceDir, before.mapSourceDir);
  EXPECT_EQ(after.pauseAfterBsp, before.pauseAfterBsp);
  EXPECT_EQ(after.pauseAfterVis, before.pauseAfterVis);
  EXPECT_EQ(after.pauseAfterLight, before.pauseAfterLight);
  EXPECT_EQ(after.pauseAfterCompile, before.pauseAfterCompile);
  EXPECT_EQ(after.copyBsp, before.copyBsp);
  EXPECT_EQ(after.launchGame, before.launchGame);
  EXPECT_EQ(after.gameType, before.gameType);
  EXPECT_EQ(after.expansion, before.expansion);
  EXPECT_EQ(after.selectedMap, before.selectedMap);
  EXPECT_EQ(after.outputShown, before.outputShown);
  EXPECT_EQ(after.outputHeight, before.outputHeight);
  EXPECT_EQ(after.bspOptions, before.bspOptions);
  EXPECT_EQ(after.visOptions, before.visOptions);
  EXPECT_EQ(after.lightOptions, before.lightOptions);
  EXPECT_EQ(after.language, before.language);
  EXPECT_EQ(after.languageNames, before.languageNames);
  EXPECT_EQ(after.activeProfile, before.activeProfile);
  EXPECT_EQ(after.buildOnSave, before.buildOnSave);
}

// One row per switch and own text: a profile holding only that one, put into a busy session,
// sets exactly it (every other switch unticked, every other text empty) and nothing else; its
// option strings hold only that switch, in its own stage.
struct OneSwitch {
  std::string name;
  int stage;   // 0 BSP, 1 VIS, 2 LIGHT
  int index;   // the switch; -1 for the own text
  std::string inItsStage;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OneSwitch. Without it a failing row is printed as raw bytes.
void PrintTo(const OneSwitch& row, std::ostream* os) { *os << row.name; }

class ProfileSwitchTest : public testing::TestWithParam<OneSwitch> {};

TEST_P(ProfileSwitchTest, ChangesOnlyWhatItShould) {
  const OneSwitch& row = GetParam();
  ProfileSwitches only;
  if (row.index >= 0) {
    const auto i = static_cast<std::size_t>(row.index);
    if (row.stage == 0) only.bsp[i] = CheckValue::Ticked;
    if (row.stage == 1) only.vis[i] = CheckValue::Ticked;
    if (row.stage == 2) only.light[i] = CheckValue::Ticked;
  } else {
    (row.stage == 0 ? only.bspOwnText : row.stage == 1 ? only.visOwnText : only.lightOwnText) =
        "-own";
  }
  const Session before = Busy();
  Session after = before;
  ApplySwitches(after, only);
  ExpectOnlyProfilePartChanged(before, after);
  // Reading the switches back must give the very profile that was put in, so a Grey switch or an
  // "old" text left over from Busy() fails here.
  EXPECT_EQ(SwitchesOf(after), only);

  const options::OptionStrings strings = Compose(SwitchesOf(after));
  // The order follows the stage numbers of OneSwitch, so the loop can compare by index. For
  // vis_fast the three are "", " -fast" and "": a switch that leaked into another stage shows as a
  // non-empty neighbour.
  const std::string stages[] = {strings.bsp, strings.vis, strings.light};
  for (int stage = 0; stage < 3; ++stage)
    EXPECT_EQ(stages[stage], stage == row.stage ? row.inItsStage : "") << "stage " << stage;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EverySwitch, ProfileSwitchTest, testing::Values(
    OneSwitch{"bsp_v",          0, 0, " -v"},
    OneSwitch{"bsp_nocurves",   0, 1, " -nocurves"},
    OneSwitch{"bsp_nohint",     0, 2, " -nohint"},
    OneSwitch{"bsp_nodetail",   0, 3, " -nodetail"},
    OneSwitch{"bsp_fulldetail", 0, 4, " -fulldetail"},
    OneSwitch{"bsp_onlyents",   0, 5, " -onlyents"},
    OneSwitch{"vis_fast",       1, 0, " -fast"},
    OneSwitch{"vis_verbos",     1, 1, " -verbos"},
    OneSwitch{"light_verbose",  2, 0, " -verbose"},
    OneSwitch{"light_extra",    2, 1, " -extra"},
    OneSwitch{"light_final",    2, 2, " -final"},
    OneSwitch{"light_fast",     2, 3, " -fast"},
    OneSwitch{"light_notrace",  2, 4, " -notrace"},
    OneSwitch{"light_vertex",   2, 5, " -vertex"},
    OneSwitch{"bsp_own",        0, -1, " -own"},
    OneSwitch{"vis_own",        1, -1, " -own"},
    OneSwitch{"light_own",      2, -1, " -own"}),
    [](const testing::TestParamInfo<OneSwitch>& info) { return info.param.name; });
// clang-format on

TEST(ActiveProfile, IsTheStoredNameOnlyWhileItsSwitchesAreInUse) {
  const ProfileList list = ShippedProfiles();
  Session session;
  ApplySwitches(session, list[2].switches);
  EXPECT_EQ(ActiveProfile(list, "Final", session), "Final");
  // An old Quarzel stores no name: the switches are "(custom)", even when a profile has them.
  EXPECT_EQ(ActiveProfile(list, "", session), std::nullopt);
  // It changed the switches since: "(custom)" again.
  session.visSwitches[1] = CheckValue::Ticked;
  // The name Final is still in the list, but the added tick makes the session differ from its
  // switches, so the name alone does not count.
  EXPECT_EQ(ActiveProfile(list, "Final", session), std::nullopt);
  EXPECT_EQ(ActiveProfile(list, "Gone", session), std::nullopt);
}

// One typed name and what CheckProfileName makes of it. The field kept holds the name as it comes
// back, with the blanks at its ends gone; messageKey is compared in refused rows alone, hence
// empty in the others.
struct NameCase {
  std::string name;
  std::string typed;
  std::optional<std::string> kept;  // none: refused
  std::string messageKey;
};

void PrintTo(const NameCase& row, std::ostream* os) { *os << row.name; }

class ProfileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ProfileNameTest, IsKeptOrRefusedWithAReason) {
  const NameCase& row = GetParam();
  ProfileList list = ShippedProfiles();
  // A profile beside the shipped ones whose name has a letter outside ASCII: the row typing über
  // "ALLES" must clash with it, which a comparison folding just A to Z would miss.
  list.push_back({"Über \"alles\"", {}});
  // The last argument lists names under which shipped profiles are shown. They are taken as well,
  // in any letter case: "schnelltest" is refused although no profile in the list is called that.
  const Result<std::string> checked = CheckProfileName(list, row.typed, std::nullopt, {"Schnelltest"});
  if (row.kept) {
    ASSERT_TRUE(checked.ok()) << checked.error().Text();
    EXPECT_EQ(checked.value(), *row.kept);
  } else {
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error().key, row.messageKey);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ProfileNameTest, testing::Values(
    NameCase{"plain",                 "Night lights",        "Night lights", ""},
    NameCase{"blanks_at_ends_dropped", "  My map  ",         "My map", ""},
    NameCase{"quotes_and_blanks",     "\"quoted\" 'too' & x", "\"quoted\" 'too' & x", ""},
    NameCase{"non_ascii",             "Ünïcödé ✓ 夜",         "Ünïcödé ✓ 夜", ""},
    NameCase{"empty",                 "",                    std::nullopt, "profileNameEmpty"},
    NameCase{"only_blanks",           "   ",                 std::nullopt, "profileNameEmpty"},
    NameCase{"line_break",            "a\nb",                std::nullopt, "profileNameControl"},
    NameCase{"tab",                   "a\tb",                std::nullopt, "profileNameControl"},
    NameCase{"not_text",              "a\xFF",               std::nullopt, "profileNameNotText"},
    NameCase{"too_long",              std::string(81, 'x'),  std::nullopt, "profileNameTooLong"},
    NameCase{"longest",               std::string(80, 'x'),  std::string(80, 'x'), ""},
    NameCase{"taken",                 "Final",               std::nullopt, "profileNameTaken"},
    NameCase{"taken_in_other_case",   "QUICK TEST",          std::nullopt, "profileNameTaken"},
    NameCase{"taken_non_ascii_case",  "über \"ALLES\"",      std::nullopt, "profileNameTaken"},
    NameCase{"taken_with_blanks",     " Final ",             std::nullopt, "profileNameTaken"},
    NameCase{"shown_name_of_shipped", "schnelltest",         std::nullopt, "profileNameTaken"}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });
// clang-format on

TEST(ProfileOperations, ShippedOnesCanBeResetNeverLost) {
  ProfileList list = ShippedProfiles();
  ProfileSwitches mine;
  mine.bsp[2] = CheckValue::Ticked;
  list = UpdateProfile(list, "Final", mine).value();
  EXPECT_EQ(list[2].switches, mine);
  EXPECT_EQ(RenameProfile(list, "Final", "Mine").error().key, "profileShippedRename");

  list = DeleteProfile(list, "Final").value();  // a reset
  EXPECT_EQ(list, ShippedProfiles());

  // A stored list that lost one (written by hand) gets it back, in its place.
  ProfileList lost = {{"Mine", mine}, ShippedProfiles()[0]};
  // Mine and Quick test are there, Lighting preview and Final are missing, so four profiles
  // result. The two restored ones must land at index 1 and 2, where ShippedProfiles() has them.
  lost = WithShipped(lost);
  ASSERT_EQ(lost.size(), 4u);
  EXPECT_EQ(lost[1].name, kLightingPreview);
  EXPECT_EQ(lost[2].name, kFinal);
}

TEST(ProfileOperations, SaveRenameDuplicateDelete) {
  ProfileSwitches mine;
  mine.light[4] = CheckValue::Ticked;
  mine.bspOwnText = "-meta";
  // The blanks around the typed name are dropped before saving, and the new profile goes to the
  // end of the list, which back() relies on below.
  ProfileList list = SaveProfileAs(ShippedProfiles(), " Mine ", mine).value();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.back(), (Profile{"Mine", mine}));
  EXPECT_EQ(SaveProfileAs(list, "mine", {}).error().key, "profileNameTaken");

  list = RenameProfile(list, "Mine", "Mine").value();  // its own name is no clash
  list = RenameProfile(list, "Mine", "Dächer").value();
  EXPECT_EQ(list.back().name, "Dächer");
  EXPECT_EQ(RenameProfile(list, "Dächer", "final").error().key, "profileNameTaken");
  // A profile that is not in the list cannot be renamed, and the caller learns so by the key
  // profileGone; DeleteProfile below takes the same situation as done.
  EXPECT_EQ(RenameProfile(list, "Nobody", "x").error().key, "profileGone");

  std::string copy;
  list = DuplicateProfile(list, "Dächer", &copy).value();
  EXPECT_EQ(copy, "Dächer (copy)");
  // "Dächer (copy)" is in use by now, so a number comes on top of it. The new copy goes in
  // directly below Dächer, which is at index 3: it takes index 4 and pushes the first copy to 5,
  // the one whose switches are checked next.
  list = DuplicateProfile(list, "Dächer", &copy).value();
  EXPECT_EQ(copy, "Dächer (copy) (2)");
  EXPECT_EQ(list[5].switches, mine);
  EXPECT_EQ(list[4].name, "Dächer (copy) (2)");  // right below its original

  list = DeleteProfile(list, "Dächer (copy)").value();
  list = DeleteProfile(list, "Dächer (copy)").value();  // gone already: no harm
  EXPECT_EQ(list.size(), 5u);
}

TEST(ProfileOperations, AFreeNameFitsTheLimit) {
  const std::string longest(kMostNameBytes, 'x');
  const ProfileList list = {{longest, {}}};
  // The suffix " (2)" takes four bytes, so the name is cut by four to stay within kMostNameBytes;
  // with a limit of 80, 76 bytes of the name remain.
  const std::string free = FreeName(list, longest);
  EXPECT_EQ(free.size(), kMostNameBytes);
  EXPECT_TRUE(free.ends_with(" (2)"));
  // Cut on a whole character: the "ä" would be split by the room the suffix leaves.
  const std::string umlaut = std::string(kMostNameBytes - 5, 'x') + "ä" + "xxx";
  // Holds where "ä" is two bytes, so the source has to be read as UTF-8: (limit - 5) + 2 + 3 gives
  // the limit.
  ASSERT_EQ(umlaut.size(), kMostNameBytes);
  // The suffix leaves room for limit - 4 bytes, which would end in the middle of the "ä". The cut
  // therefore moves back before it, and the result is one byte shorter than the limit.
  EXPECT_EQ(FreeName({{umlaut, {}}}, umlaut), std::string(kMostNameBytes - 5, 'x') + " (2)");
}

TEST(ProfileFile, KeepsEveryNameAndSwitchWhole) {
  ProfileSwitches odd;
  odd.bsp = {CheckValue::Ticked, CheckValue::Unticked, CheckValue::Grey, CheckValue::Ticked,
             CheckValue::Unticked, CheckValue::Ticked};
  odd.vis[1] = CheckValue::Ticked;
  odd.light[5] = CheckValue::Ticked;
  odd.bspOwnText = "-samplesize 8 = \"x\"";
  // Content that looks like the format itself: this text reads like the line that opens a profile,
  // the names below like a key with a value and like a comment line. All must come back as plain
  // content.
  odd.lightOwnText = "[profile]";
  const ProfileList profiles = {{"Name with = and [brackets]", odd},
                                {"\"Quotes\" 'and' ünïcödé 夜", {}},
                                {"#not a comment", odd}};
  const std::string text = ProfileFileText(profiles);
  EXPECT_TRUE(text.starts_with("Quarzel profiles 1\n"));
  const Result<ProfileList> back = ParseProfileFile(text, "x");
  ASSERT_TRUE(back.ok()) << back.error().Text();
  EXPECT_EQ(back.value(), profiles);
}

TEST(ProfileFile, ReadsWhatAnotherEditorMadeOfIt) {
  // A byte-order mark, CR LF, blank and comment lines, a key of a later Quarzel, and two
  // profiles of one name (the second comes in under a free one).
  const std::string text =
      "\xEF\xBB\xBF\r\nQuarzel profiles 1\r\n# shared by the team\r\n[profile]\r\nname=Team\r\n"
      "bsp=000000\r\nvis=10\r\nlight=000001\r\nlater=whatever\r\n\r\n[profile]\r\nname=Team\r\n"
      "bsp=100000\r\nvis=00\r\nlight=000000\r\n";
  // Neither profile gives an own text and one holds an unknown key, yet both are read: such lines
  // may be absent or unknown, while a missing light line is refused in BadProfileFileTest.
  const Result<ProfileList> read = ParseProfileFile(text, "team.qprofile");
  ASSERT_TRUE(read.ok()) << read.error().Text();
  ASSERT_EQ(read.value().size(), 2u);
  EXPECT_EQ(read.value()[0].name, "Team");
  // Each digit stands for the switch of the same index: in 000001 the sixth digit ticks light[5],
  // in 100000 the first ticks bsp[0].
  EXPECT_EQ(read.value()[0].switches.light[5], CheckValue::Ticked);
  EXPECT_EQ(read.value()[1].name, "Team (2)");
  EXPECT_EQ(read.value()[1].switches.bsp[0], CheckValue::Ticked);
}

// A text ParseProfileFile must refuse, with the key of the message and a piece of its wording. The
// wording is needed because several rows share profileFileDamaged and differ in the line it points
// to.
struct BadFile {
  std::string name;
  std::string text;
  std::string messageKey;
  std::string inMessage;
};

void PrintTo(const BadFile& row, std::ostream* os) { *os << row.name; }

class BadProfileFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(BadProfileFileTest, SaysWhyAndTakesNothing) {
  const BadFile& row = GetParam();
  const Result<ProfileList> read = ParseProfileFile(row.text, "/home/u/p.qprofile");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().key, row.messageKey);
  EXPECT_NE(read.error().Text().find("/home/u/p.qprofile"), std::string::npos);
  EXPECT_NE(read.error().Text().find(row.inMessage), std::string::npos) << read.error().Text();
}

const std::string kGood = "[profile]\nname=A\nbsp=000000\nvis=00\nlight=000000\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BadProfileFileTest, testing::Values(
    BadFile{"empty",             "",                                "profileFileEmpty",    "empty"},
    BadFile{"only_blank_lines",  "\n\n  \n",                        "profileFileEmpty",    "empty"},
    BadFile{"not_ours",          "[Form1]\nfile=Datei\n",            "profileFileNotOurs",  "no Quarzel profile file"},
    BadFile{"newer",             "Quarzel profiles 2\n" + kGood,     "profileFileNewer",    "format 2"},
    BadFile{"version_not_number", "Quarzel profiles one\n" + kGood,  "profileFileDamaged",  "line 1"},
    BadFile{"key_before_profile", "Quarzel profiles 1\nname=A\n",     "profileFileDamaged",  "line 2"},
    BadFile{"line_without_equals", "Quarzel profiles 1\n" + kGood + "garbage\n", "profileFileDamaged", "line 7"},
    BadFile{"switch_too_short",  "Quarzel profiles 1\n[profile]\nname=A\nbsp=00000\nvis=00\nlight=000000\n", "profileFileDamaged", "line 4"},
    BadFile{"switch_not_a_state", "Quarzel profiles 1\n[profile]\nname=A\nbsp=000000\nvis=0x\nlight=000000\n", "profileFileDamaged", "line 5"},
    BadFile{"stage_missing",     "Quarzel profiles 1\n[profile]\nname=A\nbsp=000000\nvis=00\n", "profileFileDamaged", "cannot be read"},
    BadFile{"name_empty",        "Quarzel profiles 1\n[profile]\nname= \nbsp=000000\nvis=00\nlight=000000\n", "profileFileDamaged", "cannot be read"},
    BadFile{"cut_short",         ("Quarzel profiles 1\n" + kGood).substr(0, 40), "profileFileDamaged", "cannot be read"},
    BadFile{"not_text",          "Quarzel profiles 1\n[profile]\nname=\xC3\n", "profileFileDamaged", "line 1"},
    BadFile{"huge",              "Quarzel profiles 1\n" + std::string(kMostProfileFileBytes, '#'), "profileFileTooLarge", "1024 KB"}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });
// clang-format on

TEST(ProfileImport, LeavesOutWhatIsThereAndRenamesWhatClashes) {
  ProfileSwitches other;
  other.vis[0] = CheckValue::Ticked;
  const ProfileList list = SaveProfileAs(ShippedProfiles(), "Team", other).value();
  const ProfileList file = {{"team", other},                   // the same: left out
                            {"Final", other},                  // a shipped name, other switches
                            {"Schnelltest", {}},               // a shipped one's shown name
                            {"New", {}}};
  std::vector<std::string> added;
  // The entry "team" matches Team in all but letter case and has the same switches, so it brings
  // nothing new. The other three are appended in the order of the file, the two clashing ones
  // under a free name, which makes 4 + 3 = 7 profiles.
  const ProfileList merged = ImportProfiles(list, file, &added, {"Schnelltest"});
  EXPECT_EQ(added, (std::vector<std::string>{"Final (2)", "Schnelltest (2)", "New"}));
  ASSERT_EQ(merged.size(), 7u);
  EXPECT_EQ(merged[4].switches, other);
  EXPECT_EQ(merged[2], ShippedProfiles()[2]);  // the shipped one untouched
}

TEST(MapProfiles, RememberTheLastProfileOfEachMap) {
  MapProfiles maps;
  RememberProfileForMap(maps, "/maps/a.map", "Final");
  RememberProfileForMap(maps, "/maps/b b.map", "Über \"x\"");
  RememberProfileForMap(maps, "/maps/a.map", "Quick test");
  RememberProfileForMap(maps, "/maps/c.map", "");           // forgets nothing it never had
  RememberProfileForMap(maps, "/maps/d\tx.map", "Final");   // cannot be stored: left out
  // Writes the remembered maps, adds a line without a tab and one with nothing around its tab, and
  // parses the whole. Equality with maps shows that both bad lines are skipped and that the map
  // with a tab in its path was not remembered.
  const MapProfiles back = ParseMapProfiles(MapProfilesText(maps) + "broken line\n\t\n");
  EXPECT_EQ(back, maps);
  EXPECT_EQ(ProfileForMap(back, "/maps/a.map"), "Quick test");
  EXPECT_EQ(ProfileForMap(back, "/maps/b b.map"), "Über \"x\"");
  EXPECT_EQ(ProfileForMap(back, "/maps/c.map"), std::nullopt);
  // The oldest go first past the limit.
  for (int i = 0; i < 600; ++i) RememberProfileForMap(maps, "/m/" + std::to_string(i), "Final");
  // Two older maps and 600 new ones make 602; the limit of 500 drops a.map, b b.map and /m/0 to
  // /m/99, and keeps /m/100 to /m/599.
  EXPECT_EQ(maps.size(), 500u);
  EXPECT_EQ(ProfileForMap(maps, "/maps/a.map"), std::nullopt);
  EXPECT_EQ(ProfileForMap(maps, "/m/599"), "Final");
}

}  // namespace
}  // namespace quarzel::settings
