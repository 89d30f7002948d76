// The shell's folder browser, driven by callbacks in front of BrowseCallback (under Wine and
// Xvfb in the cross build).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "paths/ShellBrowseForFolder.h"
#include "common/WideText.h"

namespace quarzel::paths {
namespace {

using quarzel::test::TempDir;

// What the test callbacks saw, for the checks after the browser has closed.
struct BrowseLog {
  std::vector<std::wstring> statusTexts;
  bool initialised = false;
};
BrowseLog g_log;

// The status line: the browser's static control whose text begins with "Auswahl: ".
BOOL CALLBACK CollectStatus(HWND child, LPARAM) {
  wchar_t text[512] = {};
  GetWindowTextW(child, text, 512);
  if (std::wstring(text).rfind(L"Auswahl: ", 0) == 0) g_log.statusTexts.push_back(text);
  return TRUE;
}

int CALLBACK CancelWhenOpen(HWND dialog, UINT message, LPARAM param, LPARAM data) {
  const int result = BrowseCallback(dialog, message, param, data);
  if (message == BFFM_INITIALIZED) {
    g_log.initialised = true;
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  }
  return result;
}

int CALLBACK ConfirmWhenOpen(HWND dialog, UINT message, LPARAM param, LPARAM data) {
  const int result = BrowseCallback(dialog, message, param, data);
  if (message == BFFM_SELCHANGED) EnumChildWindows(dialog, CollectStatus, 0);
  if (message == BFFM_INITIALIZED) {
    g_log.initialised = true;
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }
  return result;
}

TEST(ShellBrowseForFolderWinTest, CancelReturnsNothing) {
  g_log = {};
  TempDir dir;
  EXPECT_EQ(ShellBrowseForFolder(std::string("Bitte Kartenverzeichnis wählen"), dir.text(), nullptr,
                                 CancelWhenOpen),
            "");
  EXPECT_TRUE(g_log.initialised);
}

TEST(ShellBrowseForFolderWinTest, ConfirmingReturnsTheStartFolderAndShowsItInTheStatusLine) {
  const struct {
    const char* folder;
    bool compacted;
  } rows[] = {
      {"Karten", false},
      {"Quellen der Karten/Die Wueste am Fluss/Nordafrika und Italien/Kampagne 1943/Hof", true},
  };
  for (const auto& row : rows) {
    g_log = {};
    TempDir dir;
    const std::wstring start = dir.Folder(row.folder).make_preferred().wstring();
    EXPECT_EQ(
        ShellBrowseForFolder(L"Bitte Kartenverzeichnis wählen", start, nullptr, ConfirmWhenOpen),
        start);
    ASSERT_FALSE(g_log.statusTexts.empty()) << row.folder;
    const std::wstring& status = g_log.statusTexts.back();
    const std::wstring name = start.substr(start.rfind(L'\\') + 1);
    EXPECT_EQ(status.substr(status.size() - name.size()), name) << Utf8FromWide(status);
    EXPECT_EQ(status == L"Auswahl: " + start, !row.compacted) << Utf8FromWide(status);
    EXPECT_EQ(status.find(L"...") != std::wstring::npos, row.compacted) << Utf8FromWide(status);
  }
}

TEST(ShellBrowseForFolderWinTest, UnknownStartFolderGivesNoItemList) {
  EXPECT_EQ(PathToItemList(L"Q:\\does\\not\\exist"), nullptr);
  EXPECT_EQ(PathToItemList(L""), nullptr);
  PIDLIST_ABSOLUTE item = PathToItemList(L"C:\\");
  EXPECT_NE(item, nullptr);
  CoTaskMemFree(item);
}

}  // namespace
}  // namespace quarzel::paths
