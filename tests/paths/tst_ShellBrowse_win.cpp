// The shell's folder browser, driven by callbacks in front of BrowseCallback (under Wine and
// Xvfb in the cross build).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "paths/PickFolder.h"
#include "paths/ShellBrowseForFolder.h"
#include "common/WideText.h"

namespace quarzel::paths {
namespace {

using quarzel::test::TempDir;

// What the test callbacks saw, for the checks after the browser has closed.
struct BrowseLog {
  std::wstring prefix;  // the status prefix the browser was given
  std::vector<std::wstring> statusTexts;
  bool initialised = false;
};
BrowseLog g_log;

// The status line: the browser's static control whose text begins with the status prefix.
BOOL CALLBACK CollectStatus(HWND child, LPARAM) {
  wchar_t text[512] = {};
  GetWindowTextW(child, text, 512);
  if (std::wstring(text).rfind(g_log.prefix, 0) == 0) g_log.statusTexts.push_back(text);
  return TRUE;
}

// Gives a folder another modification time, as a write into it would.
void Retime(const std::wstring& folder) {
  HANDLE handle = CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  SYSTEMTIME when{2001, 1, 1, 1, 12, 0, 0, 0};
  FILETIME time{};
  SystemTimeToFileTime(&when, &time);
  EXPECT_TRUE(SetFileTime(handle, nullptr, nullptr, &time));
  CloseHandle(handle);
}
std::wstring g_retime;  // the folder ConfirmAfterAChange retimes

// The start folder's parent changes after the browser was asked for it and before it lists
// it: the item-ID list taken for the start no longer equals the one the tree gets.
int CALLBACK ConfirmAfterAChange(HWND dialog, UINT message, LPARAM param, LPARAM data) {
  if (message == BFFM_INITIALIZED) Retime(g_retime);
  const int result = BrowseCallback(dialog, message, param, data);
  if (message == BFFM_SELCHANGED) EnumChildWindows(dialog, CollectStatus, 0);
  if (message == BFFM_INITIALIZED) {
    g_log.initialised = true;
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }
  return result;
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
  EXPECT_EQ(ShellBrowseForFolder(std::string("Bitte Kartenverzeichnis wählen"), dir.text(),
                                 std::string("Auswahl: "), nullptr, CancelWhenOpen),
            "");
  EXPECT_TRUE(g_log.initialised);
}

TEST(ShellBrowseForFolderWinTest, ConfirmingReturnsTheStartFolderAndShowsItInTheStatusLine) {
  const struct {
    const char* folder;
    const wchar_t* prefix;  // the chosen language's
    bool compacted;
  } rows[] = {
      {"Karten", L"Auswahl: ", false},
      {"Maps", L"Selection: ", false},
      {"Quellen der Karten/Die Wueste am Fluss/Nordafrika und Italien/Kampagne 1943/Hof",
       L"Auswahl: ", true},
  };
  for (const auto& row : rows) {
    g_log = {};
    g_log.prefix = row.prefix;
    TempDir dir;
    const std::wstring start = dir.Folder(row.folder).make_preferred().wstring();
    EXPECT_EQ(ShellBrowseForFolder(L"Bitte Kartenverzeichnis wählen", start, row.prefix, nullptr,
                                   ConfirmWhenOpen),
              start);
    ASSERT_FALSE(g_log.statusTexts.empty()) << row.folder;
    const std::wstring& status = g_log.statusTexts.back();
    const std::wstring name = start.substr(start.rfind(L'\\') + 1);
    EXPECT_EQ(status.substr(status.size() - name.size()), name) << Utf8FromWide(status);
    EXPECT_EQ(status == row.prefix + start, !row.compacted) << Utf8FromWide(status);
    EXPECT_EQ(status.find(L"...") != std::wstring::npos, row.compacted) << Utf8FromWide(status);
  }
}

// Wine's browser then stayed at the Desktop (one run in 15, when Wine's session start wrote
// into the profile folder at the wrong moment); a user saw the same.
TEST(ShellBrowseForFolderWinTest, FindsTheStartFolderWhenAFolderOnTheWayChangedMeanwhile) {
  for (const char* changed : {"Karten", "Karten/obj_bridge"}) {  // its parent, the start itself
    g_log = {};
    g_log.prefix = L"Selection: ";
    TempDir dir;
    const std::wstring start = dir.Folder("Karten/obj_bridge").make_preferred().wstring();
    g_retime = dir.Folder(changed).make_preferred().wstring();
    EXPECT_EQ(ShellBrowseForFolder(L"Choose the map source directory", start, L"Selection: ",
                                   nullptr, ConfirmAfterAChange),
              start)
        << changed;
    ASSERT_FALSE(g_log.statusTexts.empty()) << changed;
    EXPECT_EQ(g_log.statusTexts.back(), L"Selection: " + start);
  }
}

TEST(ShellBrowseForFolderWinTest, UnknownStartFolderGivesNoItemList) {
  EXPECT_EQ(PathToItemList(L"Q:\\does\\not\\exist"), nullptr);
  EXPECT_EQ(PathToItemList(L""), nullptr);
  PIDLIST_ABSOLUTE item = PathToItemList(L"C:\\");
  EXPECT_NE(item, nullptr);
  CoTaskMemFree(item);
}

// The Select Folder dialog opens in the field's folder: a deep one, one with blanks and
// umlauts, a drive root; a missing one leaves the choice to the system.
TEST(PickFolderWinTest, OpensInTheStartFolder) {
  TempDir dir;
  const struct {
    std::wstring start;
    bool opensThere;
  } rows[] = {{dir.Folder("Karten/Quellen/obj_bridge").make_preferred().wstring(), true},
              {dir.Folder("Meine Karten/W\xC3\xBCste").make_preferred().wstring(), true},
              {L"C:\\", true},
              {(dir.path() / "missing").make_preferred().wstring(), false}};
  for (const auto& row : rows) {
    std::vector<std::wstring> seen;
    const std::wstring chosen =
        PickFolder(L"Choose the map source directory", row.start, nullptr, [&](IFileDialog& dialog) {
          IShellItem* folder = nullptr;
          if (SUCCEEDED(dialog.GetFolder(&folder)) && folder != nullptr) {
            PWSTR path = nullptr;
            if (SUCCEEDED(folder->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path != nullptr) {
              seen.push_back(path);
              CoTaskMemFree(path);
            }
            folder->Release();
          }
          dialog.Close(HRESULT_FROM_WIN32(ERROR_CANCELLED));  // as Cancel does
        });
    EXPECT_EQ(chosen, L"") << Utf8FromWide(row.start);
    ASSERT_FALSE(seen.empty()) << Utf8FromWide(row.start);
    const bool there = CompareStringOrdinal(seen.front().c_str(), -1, row.start.c_str(), -1,
                                            TRUE) == CSTR_EQUAL;
    EXPECT_EQ(there, row.opensThere) << Utf8FromWide(seen.front());
  }
}

}  // namespace
}  // namespace quarzel::paths
