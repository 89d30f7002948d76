// Wine's real cmd on the terminal, in the build tree's prefix: its echo and Pause as a build
// shows them, and Stop ending the build's processes but not another program of the prefix.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TempDir.h"
#include "TerminalWaits.h"
#include "Wait.h"
#include "Pump.h"
#include "console/TerminalProcess.h"
#include "console/TerminalText.h"

namespace {

using namespace quarzel::console;
using quarzel::test::WaitUntil;

class WineTerminal : public testing::Test {
 protected:
  void SetUp() override { m_dir = std::make_unique<quarzel::test::TempDir>("console-wine"); }

  // `wine cmd /c <name>` with the script's lines written beside it (CRLF, as build.bat is).
  std::unique_ptr<TerminalProcess> StartScript(const std::string& name,
                                               const std::vector<std::string>& lines) {
    std::ofstream script(m_dir->path() / name, std::ios::binary);
    for (const std::string& line : lines) script << line << "\r\n";
    script.close();
    TerminalCommand command;
    command.argv = {"wine", "cmd", "/c", name};
    command.workingDirectory = m_dir->path();
    command.environment = {{"WINEPREFIX", QUARZEL_TEST_WINEPREFIX},
                           {"WINEDEBUG", "-all"},
                           {"WINEDLLOVERRIDES", "mscoree,mshtml="},
                           {"LANG", "C.UTF-8"}};
    auto started = TerminalProcess::Start(command);
    EXPECT_TRUE(started.ok()) << quarzel::TextOf(started);
    return started.ok() ? std::move(started).value() : nullptr;
  }

  std::unique_ptr<quarzel::test::TempDir> m_dir;
};

// The session's live processes (zombies are ended), from /proc.
std::vector<int> SessionMembers(int session) {
  std::vector<int> members;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0, group = 0, sid = 0;
    if (std::sscanf(text.c_str() + close + 1, " %c %ld %ld %ld", &state, &ppid, &group, &sid) != 4)
      continue;
    if (sid == session && state != 'Z' && state != 'X') members.push_back(std::stoi(name));
  }
  return members;
}

TEST_F(WineTerminal, EchoAndAnsweredPause) {
  // (Not "pause.bat": cmd takes "pause.bat" for its own Pause.)
  auto process = StartScript("answered.bat", {"@echo off", "echo first line", "pause",
                                              "echo after the pause", "exit /b 4"});
  ASSERT_TRUE(process);
  TerminalText text;
  ASSERT_TRUE(WaitFor(*process, text, "Press any key")) << text.Text();
  EXPECT_FALSE(process->Poll().has_value());
  EXPECT_TRUE(process->Write("\r"));
  ASSERT_TRUE(WaitFor(*process, text, "after the pause")) << text.Text();
  EXPECT_TRUE(WaitUntil([&] {
    Pump(*process, text);
    return process->Poll().has_value();
  }));
  EXPECT_EQ(process->Poll(), 4);
  Pump(*process, text);
  const std::vector<std::string> lines = text.Lines();
  ASSERT_GE(lines.size(), 2u) << text.Text();
  EXPECT_EQ(lines[0], "first line");
  EXPECT_EQ(lines[1].rfind("Press any key", 0), 0u) << lines[1];
  // Wine mostly moves to no new line after the key, so the next output follows the prompt; a
  // key that arrives before Wine reads the terminal raw is echoed as a line end instead.
  const bool sameLine = lines.size() == 2 && lines[1] == "Press any key to continue... after the pause";
  const bool nextLine = lines.size() == 3 && lines[1] == "Press any key to continue..." &&
                        lines[2] == "after the pause";
  EXPECT_TRUE(sameLine || nextLine) << text.Text();
}

TEST_F(WineTerminal, StopEndsTheBuildButNotAnotherProgramOfThePrefix) {
  // Both wait for a key that never comes; the other one was started first, as the user's own.
  auto other = StartScript("other.bat", {"@echo off", "echo other waits", "pause"});
  ASSERT_TRUE(other);
  TerminalText otherText;
  ASSERT_TRUE(WaitFor(*other, otherText, "other waits")) << otherText.Text();

  auto build = StartScript("build.bat", {"@echo off", "echo build runs", "cmd /c pause"});
  ASSERT_TRUE(build);
  TerminalText buildText;
  ASSERT_TRUE(WaitFor(*build, buildText, "Press any key")) << buildText.Text();
  const int session = static_cast<int>(build->ProcessId());
  ASSERT_FALSE(SessionMembers(session).empty());

  build->Stop();
  EXPECT_TRUE(build->Poll().has_value());
  EXPECT_EQ(SessionMembers(session), std::vector<int>{});

  // The other program and the prefix's server live on: it still answers its key.
  EXPECT_FALSE(other->Poll().has_value());
  EXPECT_TRUE(other->Write("\r"));
  EXPECT_TRUE(WaitUntil([&] {
    Pump(*other, otherText);
    return other->Poll().has_value();
  })) << otherText.Text();
  EXPECT_EQ(other->Poll(), 0);
}

}  // namespace
