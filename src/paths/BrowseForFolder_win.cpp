#include "paths/ShellBrowseForFolder.h"

#include <commctrl.h>
#include <shlwapi.h>

#include "common/WideText.h"

namespace quarzel::paths {
namespace {

void SetStatus(HWND dialog, const wchar_t* text) {
  SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(text));
}

// The path compacted to the status line's width (what is left beside the prefix), the full
// path when that cannot be done.
std::wstring CompactForStatus(HWND dialog, const std::wstring& prefix, const wchar_t* path) {
  // The marker lets us find the status line among the browser's static controls.
  SetStatus(dialog, L"$");
  HWND status = FindWindowExW(dialog, nullptr, L"Static", L"$");
  if (status == nullptr) return path;
  RECT rect{};
  GetWindowRect(status, &rect);
  HDC dc = GetWindowDC(status);
  if (dc == nullptr) return path;
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(status, WM_GETFONT, 0, 0));
  HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
  SIZE extent{};
  GetTextExtentPoint32W(dc, prefix.c_str(), static_cast<int>(prefix.size()), &extent);
  const int width = (rect.right - rect.left) - extent.cx + 80;
  wchar_t compacted[MAX_PATH] = {};
  lstrcpynW(compacted, path, MAX_PATH);
  std::wstring shown = path;
  if (width > 0 && PathCompactPathW(dc, compacted, static_cast<UINT>(width))) shown = compacted;
  if (previous != nullptr) SelectObject(dc, previous);
  ReleaseDC(status, dc);
  return shown;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return !a.empty() && CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                            static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether `path` lies below `folder` (a drive root keeps its "\").
bool IsInside(const std::wstring& path, const std::wstring& folder) {
  if (folder.empty() || path.size() <= folder.size()) return false;
  if (folder.back() != L'\\' && path[folder.size()] != L'\\') return false;
  return SamePath(path.substr(0, folder.size()), folder);
}

// Below `parent`, the item whose path is the start folder, selected. Each child is selected to
// learn its path (BFFM_SELCHANGED records it); only folders on the way are opened, and of the
// virtual ones (My Computer) those `virtualLevels` deep.
bool SelectBelow(HWND tree, HTREEITEM parent, BrowseState& state, int virtualLevels) {
  TreeView_Expand(tree, parent, TVE_EXPAND);
  for (HTREEITEM child = TreeView_GetChild(tree, parent); child != nullptr;
       child = TreeView_GetNextSibling(tree, child)) {
    TreeView_SelectItem(tree, child);
    const std::wstring path = state.selected;
    if (path.empty() ? virtualLevels > 0 && SelectBelow(tree, child, state, virtualLevels - 1)
                     : SamePath(path, state.startPath) ||
                           (IsInside(state.startPath, path) && SelectBelow(tree, child, state, 0)))
      return true;
  }
  return false;
}

// Wine's browser finds the start folder by comparing item-ID lists byte for byte, times and
// sizes included: when a folder on the way changed between our parse and its listing (Wine's
// own session start writes into the profile), the browser stays at the Desktop. Then we walk
// the tree by paths; when that finds nothing either, the browser's own selection stays.
void SelectStartByPaths(HWND dialog, BrowseState& state) {
  HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
  if (tree == nullptr) return;
  HTREEITEM root = TreeView_GetRoot(tree);
  HTREEITEM before = TreeView_GetSelection(tree);
  if (root != nullptr && SelectBelow(tree, root, state, 1)) return;
  if (before != nullptr) TreeView_SelectItem(tree, before);
}

}  // namespace

int CALLBACK BrowseCallback(HWND Dialog, UINT Message, LPARAM Param, LPARAM Data) {
  auto* state = reinterpret_cast<BrowseState*>(Data);
  if (state == nullptr) return 0;
  switch (Message) {
    case BFFM_INITIALIZED:
      // Without a start folder the browser keeps its own default selection.
      if (state->start == nullptr) break;
      SendMessageW(Dialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(state->start));
      if (!SamePath(state->selected, state->startPath)) SelectStartByPaths(Dialog, *state);
      break;
    case BFFM_SELCHANGED: {
      wchar_t path[MAX_PATH] = {};
      const auto item = reinterpret_cast<PCIDLIST_ABSOLUTE>(Param);
      if (item == nullptr || !SHGetPathFromIDListW(item, path) || path[0] == L'\0') {
        state->selected.clear();
        SetStatus(Dialog, L"");  // a virtual folder: nothing to show, nothing to confirm
        break;
      }
      state->selected = path;
      const std::wstring text =
          state->statusPrefix + CompactForStatus(Dialog, state->statusPrefix, path);
      SetStatus(Dialog, text.c_str());
      break;
    }
    default:
      break;
  }
  return 0;
}

PIDLIST_ABSOLUTE PathToItemList(const std::wstring& path) {
  if (path.empty()) return nullptr;
  PIDLIST_ABSOLUTE item = nullptr;
  SFGAOF attributes = 0;
  if (FAILED(SHParseDisplayName(path.c_str(), nullptr, &item, 0, &attributes))) return nullptr;
  return item;
}

std::wstring ShellBrowseForFolder(const std::wstring& prompt, const std::wstring& startFolder,
                                  const std::wstring& statusPrefix, HWND owner,
                                  BFFCALLBACK callback) {
  // S_FALSE (already initialised on this thread) must be balanced too; a thread in the other
  // apartment mode is left as it is.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  BrowseState state;
  state.start = PathToItemList(startFolder);
  state.statusPrefix = statusPrefix;
  wchar_t startPath[MAX_PATH] = {};
  if (state.start != nullptr && SHGetPathFromIDListW(state.start, startPath))
    state.startPath = startPath;

  BROWSEINFOW request{};
  request.hwndOwner = owner;
  request.pidlRoot = nullptr;
  request.pszDisplayName = nullptr;
  request.lpszTitle = prompt.c_str();
  request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  request.lpfn = callback;
  request.lParam = reinterpret_cast<LPARAM>(&state);
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&request);
  CoTaskMemFree(state.start);

  std::wstring result;
  if (chosen != nullptr) {
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(chosen, path)) result = path;
    CoTaskMemFree(chosen);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return result;
}

std::string ShellBrowseForFolder(const std::string& prompt, const std::string& startFolder,
                                 const std::string& statusPrefix, HWND owner,
                                 BFFCALLBACK callback) {
  return Utf8FromWide(ShellBrowseForFolder(WideFromUtf8(prompt), WideFromUtf8(startFolder),
                                           WideFromUtf8(statusPrefix), owner, callback));
}

}  // namespace quarzel::paths
