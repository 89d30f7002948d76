// The Windows parts, run under Wine by the cross build: short paths, the OEM code page and the
// script start through cmd.exe.
#include "common/Text.h"
#include "script/Build.h"
#include "script/Platform.h"
#include "script/Win32Text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quarzel::script {
namespace {

namespace fs = std::filesystem;

// Makes the path absolute by text alone, without looking at the disk. The returned count leaves
// out the terminating null only if the result fits, so paths given here must stay below 4096
// characters.
std::wstring FullPath(const std::wstring& path) {
  wchar_t buffer[4096];
  const DWORD n = GetFullPathNameW(path.c_str(), 4096, buffer, nullptr);
  return std::wstring(buffer, n);
}

// Expands short components such as MYMAPS~1 to their long names. Windows looks these up on disk,
// so the path must exist; on failure the count is 0 and the result is empty.
std::wstring LongPath(const std::wstring& path) {
  wchar_t buffer[4096];
  const DWORD n = GetLongPathNameW(path.c_str(), buffer, 4096);
  return std::wstring(buffer, n);
}

// Compares without regard to case, as Windows does for file names, and independently of the user's
// language. TRUE is the ignore-case argument.
bool SameText(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The test for the invalid value must be there: it has all bits set, so a missing path would
// otherwise pass as a directory.
bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A fresh folder in the Windows temp folder, removed afterwards.
class WinTemp : public testing::Test {
 protected:
  // The process id and tick count keep runs apart. The blanks in the folder name mean that each
  // path below it needs quoting or shortening, even where a test adds no blank itself.
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    m_root = fs::path(temp) / (L"quarzel win " + std::to_wstring(GetCurrentProcessId()) + L" " +
                               std::to_wstring(GetTickCount64()));
    fs::create_directories(m_root);
  }
  // The error_code form does not throw, so a file still held open by a child process leaves the
  // folder behind instead of failing the test.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }
  fs::path m_root;
};

// Checks the short form by a round trip: it must name an existing folder, and expanding it again
// must give back the path it came from.
TEST_F(WinTemp, ShortPathNamesTheSameFolderWithoutBlanks) {
  for (const wchar_t* name : {L"My Maps", L"Übung Karten"}) {
    const fs::path dir = m_root / name;
    fs::create_directories(dir);
    const std::string shortForm = ShortPath(PathToUtf8(dir));
    SCOPED_TRACE(shortForm);
    // Stops here on an empty result, which would otherwise pass the check for blanks without
    // having shown anything.
    ASSERT_FALSE(shortForm.empty());
    EXPECT_EQ(shortForm.find(' '), std::string::npos);
    const std::wstring wide = WideFromUtf8(shortForm);
    EXPECT_TRUE(IsDirectory(wide));
    EXPECT_TRUE(SameText(LongPath(wide), FullPath(dir.wstring())));
  }
}

// A path that cannot be resolved gives an empty string and not the input back. A trailing
// backslash survives the conversion, and a drive root is its own short form.
TEST_F(WinTemp, ShortPathEdgeCases) {
  fs::create_directories(m_root / "plain");
  const std::string plain = ShortPath(PathToUtf8(m_root / "plain"));
  ASSERT_FALSE(plain.empty());
  const std::string trailing = ShortPath(PathToUtf8(m_root / "plain") + "\\");
  EXPECT_EQ(trailing, plain + "\\");
  EXPECT_EQ(ShortPath(PathToUtf8(m_root / "missing")), "");
  EXPECT_EQ(ShortPath(""), "");
  EXPECT_EQ(ShortPath("C:\\"), "C:\\");
  // The list keeps its positions: a path that fails leaves an empty entry, so results can be
  // matched to inputs by index.
  EXPECT_EQ(ShortPaths({"C:\\", "", PathToUtf8(m_root / "missing")}),
            (std::vector<std::string>{"C:\\", "", ""}));
}

TEST_F(WinTemp, ShortPathLongerThanMaxPathIsWhole) {
  // Components of 8 characters have no other short form, so the result is as long as the path.
  std::wstring deep = L"\\\\?\\" + FullPath(m_root.wstring());
  while (deep.size() < 400) {
    deep += L"\\abcdefgh";
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  }
  const std::string shortForm = ShortPath(Utf8FromWide(deep));
  EXPECT_GT(shortForm.size(), static_cast<std::size_t>(MAX_PATH));
  // The length alone would not show a damaged tail; the last two components must have come through
  // as well.
  EXPECT_TRUE(shortForm.ends_with("\\abcdefgh\\abcdefgh")) << shortForm;
  EXPECT_TRUE(IsDirectory(WideFromUtf8(shortForm)));
}

TEST(WinEncoding, OemCodePageWithRefusals) {
  // The expected bytes below hold only for code page 437, so on other systems the test is skipped
  // and not failed.
  if (GetOEMCP() != 437) GTEST_SKIP() << "expects code page 437, this system has " << GetOEMCP();
  EXPECT_EQ(ScriptCodePage(), 437u);
  EncodedText umlaut = EncodeForScript("Übung.map");
  ASSERT_TRUE(umlaut.ok()) << TextOf(umlaut.error);
  // In code page 437 Ü is the single byte 9A. The literal is split because a hex escape takes all
  // the hex digits that follow, and the b of "bung" is one.
  EXPECT_EQ(umlaut.bytes, std::string("\x9A"
                                      "bung.map"));
  const std::string ascii = "\"C:\\MOHAA\\MOHAA.exe\" +devmap test";
  // ASCII text has the same bytes in this code page, so an ordinary command line must come through
  // unchanged.
  EXPECT_EQ(EncodeForScript(ascii).bytes, ascii);
  EXPECT_TRUE(EncodeForScript("").ok());

  // Code page 437 has no Cyrillic letters. The message has to name the character, its code point
  // and the code page, so that the user can find what to rename.
  const EncodedText cyrillic = EncodeForScript("C:\\MAPS\\Жук.map");
  EXPECT_FALSE(cyrillic.ok());
  EXPECT_NE(TextOf(cyrillic.error).find("\"Ж\" (U+0416)"), std::string::npos)
      << TextOf(cyrillic.error);
  EXPECT_NE(TextOf(cyrillic.error).find("code page 437"), std::string::npos)
      << TextOf(cyrillic.error);
  // Best fit would turn this into a plain 'A' without a word; it must refuse instead.
  EXPECT_FALSE(EncodeForScript("\xC4\x80").ok());  // U+0100
  // The byte FF occurs nowhere in valid UTF-8, so this is refused as malformed text, not as a
  // character the code page lacks.
  EXPECT_FALSE(EncodeForScript("bad \xFF").ok());
}

// Polls, generously: Wine may be slow on a busy machine. Not a measure of speed.
bool WaitUntil(const std::function<bool()>& done) {
  // A steady clock, so that a change of the system time can neither cut the wait short nor prolong
  // it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // The condition is tested before the deadline, so it runs at least once. It runs again about
  // every 100 milliseconds and may have effects, as the callers that store the result of Poll()
  // rely on.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// Gives an empty string when the file does not exist yet, so callers can poll a record before the
// first tool has written it. Binary mode keeps line ends as they were written, which the searches
// for "arg=first\n" need.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies of a recorder program stand in for the real tools and write their arguments to a file,
// from which the test reads what cmd really started. The second call waits for go.flag, which
// gives the test a moment at which the script is certain to be still running.
TEST_F(WinTemp, StartScriptRunsTheQuotedScriptAndDoesNotWait) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The recorder is expected next to the test program, wherever that was built.
  const fs::path recorder = fs::path(self).parent_path() / "quarzel_standin_recorder.exe";
  ASSERT_TRUE(fs::exists(recorder)) << recorder.string();

  // The classic fault would start "<root>\My.exe" with "Maps\build.bat" as its argument.
  fs::copy_file(recorder, m_root / "My.exe");
  fs::create_directories(m_root / "My Maps");
  fs::create_directories(m_root / "tools");
  fs::copy_file(recorder, m_root / "tools" / "Q3map.exe");
  const fs::path record = m_root / "record.txt";
  const fs::path go = m_root / "go.flag";
  // Child processes inherit this variable, so it must be set before the script starts. It belongs
  // to the whole test process and is therefore cleared at the end.
  SetEnvironmentVariableW(L"QUARZEL_STANDIN_RECORD", record.wstring().c_str());

  const std::string tool = "\"" + PathToUtf8(m_root / "tools" / "Q3map.exe") + "\"";
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before it is started. The test presses no key, so the second call is reached only if
  // Pause returns by itself.
  std::ofstream(m_root / "My Maps" / "build.bat", std::ios::binary)
      << tool << " first\r\nPause\r\n"
      << tool << " --wait-for \"" << PathToUtf8(go) << "\" second\r\n";

  auto started = StartScript(m_root / "My Maps" / "build.bat");
  ASSERT_TRUE(started.ok()) << started.error().Text();
  const std::unique_ptr<ScriptProcess> process = std::move(started).value();
  // Returned while the script cannot have ended: its last line waits for go.flag.
  ASSERT_TRUE(WaitUntil([&] {
    // Waits for either outcome, so that starting the wrong program fails at once and not after the
    // full two minutes.
    const std::string text = ReadAll(record);
    return text.find("arg=first\n") != std::string::npos ||
           text.find("My.exe") != std::string::npos;
  }));
  ASSERT_EQ(ReadAll(record).find("My.exe"), std::string::npos) << ReadAll(record);
  EXPECT_EQ(ReadAll(record).find("arg=second"), std::string::npos);
  EXPECT_FALSE(process->Poll().has_value());  // still at its last line
  // Creates the file the last line waits for, which lets the script finish.
  std::ofstream(go) << "go";
  ASSERT_TRUE(WaitUntil([&] { return ReadAll(record).find("arg=second\n") != std::string::npos; }))
      << ReadAll(record);
  EXPECT_EQ(ReadAll(record).find("My.exe"), std::string::npos) << ReadAll(record);
  // The interpreter's end, with the last line's exit code.
  std::optional<ScriptEnd> end;
  // The assignment inside the condition keeps the result: the first answer that holds a value ends
  // the wait, and Poll() is not called again.
  ASSERT_TRUE(WaitUntil([&] { return (end = process->Poll()).has_value(); }));
  EXPECT_EQ(end->kind, ScriptEnd::Kind::Exited);
  EXPECT_EQ(end->code, 0);
  SetEnvironmentVariableW(L"QUARZEL_STANDIN_RECORD", nullptr);
}

// cmd expands a folder's %OS% on its command line, inside quotes too: the script starts in
// its folder with its name alone, and runs there.
TEST_F(WinTemp, StartScriptRunsAScriptInAFolderCmdWouldExpand) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const fs::path recorder = fs::path(self).parent_path() / "quarzel_standin_recorder.exe";
  fs::create_directories(m_root / "tools");
  fs::copy_file(recorder, m_root / "tools" / "Q3map.exe");
  const fs::path record = m_root / "record.txt";
  SetEnvironmentVariableW(L"QUARZEL_STANDIN_RECORD", record.wstring().c_str());
  // Windows defines OS as Windows_NT, so an expanded "m%OS%" would point to a folder "mWindows_NT"
  // that does not exist. The names with exclamation marks cover delayed expansion, which uses that
  // sign.
  for (const wchar_t* folder : {L"m%OS%", L"m!OS!x", L"m%OS% !a b!"}) {
    SCOPED_TRACE(Utf8FromWide(folder));
    const fs::path dir = m_root / folder;
    fs::create_directories(dir);
    std::ofstream(dir / "build.bat", std::ios::binary)
        << "\"" << PathToUtf8(m_root / "tools" / "Q3map.exe") << "\" first\r\n";
    // Removes the previous round's record, which already holds "arg=first" and would let this
    // round pass without running.
    fs::remove(record);
    auto started = StartScript(dir / "build.bat");
    ASSERT_TRUE(started.ok()) << started.error().Text();
    const std::unique_ptr<ScriptProcess> process = std::move(started).value();
    std::optional<ScriptEnd> end;
    ASSERT_TRUE(WaitUntil([&] { return (end = process->Poll()).has_value(); }));
    EXPECT_EQ(end->code, 0);
    const std::string text = ReadAll(record);
    EXPECT_NE(text.find("arg=first\n"), std::string::npos) << text;
    // The line end after the folder name makes sure that it closes the path, so a script running
    // in some deeper or longer-named folder does not match.
    EXPECT_NE(text.find(Utf8FromWide(folder) + "\n"), std::string::npos) << text;  // its cwd
  }
  SetEnvironmentVariableW(L"QUARZEL_STANDIN_RECORD", nullptr);
}

// The script's exit code is its last line's: a tool that fails last is told.
TEST_F(WinTemp, StartScriptTellsTheExitCodeOfTheLastLine) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const fs::path recorder = fs::path(self).parent_path() / "quarzel_standin_recorder.exe";
  fs::create_directories(m_root / "tools");
  fs::copy_file(recorder, m_root / "tools" / "MOHlight.exe");
  std::ofstream(m_root / "tools" / "MOHlight.exe.behaviour") << "exit 7";
  SetEnvironmentVariableW(L"QUARZEL_STANDIN_RECORD", (m_root / "record.txt").wstring().c_str());
  std::ofstream(m_root / "build.bat", std::ios::binary)
      << "\"" << PathToUtf8(m_root / "tools" / "MOHlight.exe") << "\" x\r\n";

  auto started = StartScript(m_root / "build.bat");
  ASSERT_TRUE(started.ok()) << started.error().Text();
  const std::unique_ptr<ScriptProcess> process = std::move(started).value();
  std::optional<ScriptEnd> end;
  ASSERT_TRUE(WaitUntil([&] { return (end = process->Poll()).has_value(); }));
  // A failing tool is still an ordinary end of the script: the kind stays Exited, and only the
  // code tells of the failure.
  EXPECT_EQ(end->kind, ScriptEnd::Kind::Exited);
  EXPECT_EQ(end->code, 7);
  SetEnvironmentVariableW(L"QUARZEL_STANDIN_RECORD", nullptr);
}

}  // namespace
}  // namespace quarzel::script
