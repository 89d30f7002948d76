#pragma once

// The shell's folder browser (Windows builds only; no Qt).

#include <shlobj.h>
#include <windows.h>

#include <string>

namespace quarzel::paths {

// What one browser shows and has seen; BrowseCallback's Data points to it.
struct BrowseState {
  PIDLIST_ABSOLUTE start = nullptr;  // the start folder's item-ID list, or nullptr
  std::wstring startPath;            // its file-system path, as the shell gives it
  std::wstring statusPrefix;         // before the selected path in the status line
  std::wstring selected;             // the selected folder's path ("" for a virtual folder)
};

// The browser's event callback: on BFFM_INITIALIZED selects the start folder (when the shell's
// own search for it fails, as Wine's now and then does, by walking the tree by paths); on
// BFFM_SELCHANGED puts the status prefix + the selected folder's path, compacted to the status
// line, into the status line (empty for a folder without a file-system path).
// Returns 0 for every message.
int CALLBACK BrowseCallback(HWND Dialog, UINT Message, LPARAM Param, LPARAM Data);

// Shows the modal browser over `owner` with the prompt as its title and the start folder
// selected when the shell knows it; the status line begins with `statusPrefix` (the chosen
// language's). Returns the confirmed folder's file-system path (a drive root with its "\"), or
// "" on cancel. `callback` is BrowseCallback; tests put their own in front of it.
std::wstring ShellBrowseForFolder(const std::wstring& prompt, const std::wstring& startFolder,
                                  const std::wstring& statusPrefix, HWND owner,
                                  BFFCALLBACK callback = BrowseCallback);

// The same with UTF-8 text.
std::string ShellBrowseForFolder(const std::string& prompt, const std::string& startFolder,
                                 const std::string& statusPrefix, HWND owner,
                                 BFFCALLBACK callback = BrowseCallback);

// The shell's item-ID list of a path (free it with CoTaskMemFree), or nullptr.
PIDLIST_ABSOLUTE PathToItemList(const std::wstring& path);

}  // namespace quarzel::paths
