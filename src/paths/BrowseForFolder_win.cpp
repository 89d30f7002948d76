#include "paths/ShellBrowseForFolder.h"

#include <shlwapi.h>

#include "common/WideText.h"

namespace quarzel::paths {
namespace {

constexpr wchar_t kStatusPrefix[] = L"Auswahl: ";
constexpr int kStatusPrefixLength = 9;

void SetStatus(HWND dialog, const wchar_t* text) {
  SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(text));
}

// The path compacted to the status line's width, the full path when that cannot be done.
std::wstring CompactForStatus(HWND dialog, const wchar_t* path) {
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
  SIZE prefix{};
  GetTextExtentPoint32W(dc, kStatusPrefix, kStatusPrefixLength, &prefix);
  const int width = (rect.right - rect.left) - prefix.cx + 80;
  wchar_t compacted[MAX_PATH] = {};
  lstrcpynW(compacted, path, MAX_PATH);
  std::wstring shown = path;
  if (width > 0 && PathCompactPathW(dc, compacted, static_cast<UINT>(width))) shown = compacted;
  if (previous != nullptr) SelectObject(dc, previous);
  ReleaseDC(status, dc);
  return shown;
}

}  // namespace

int CALLBACK BrowseCallback(HWND Dialog, UINT Message, LPARAM Param, LPARAM Data) {
  switch (Message) {
    case BFFM_INITIALIZED:
      // Without a start list the browser keeps its own default selection.
      if (Data != 0) SendMessageW(Dialog, BFFM_SETSELECTIONW, FALSE, Data);
      break;
    case BFFM_SELCHANGED: {
      wchar_t path[MAX_PATH] = {};
      const auto item = reinterpret_cast<PCIDLIST_ABSOLUTE>(Param);
      if (item == nullptr || !SHGetPathFromIDListW(item, path) || path[0] == L'\0') {
        SetStatus(Dialog, L"");  // a virtual folder: nothing to show, nothing to confirm
        break;
      }
      const std::wstring text = kStatusPrefix + CompactForStatus(Dialog, path);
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
                                  HWND owner, BFFCALLBACK callback) {
  // S_FALSE (already initialised on this thread) must be balanced too; a thread in the other
  // apartment mode is left as it is.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  PIDLIST_ABSOLUTE start = PathToItemList(startFolder);

  BROWSEINFOW request{};
  request.hwndOwner = owner;
  request.pidlRoot = nullptr;
  request.pszDisplayName = nullptr;
  request.lpszTitle = prompt.c_str();
  request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  request.lpfn = callback;
  request.lParam = reinterpret_cast<LPARAM>(start);
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&request);
  CoTaskMemFree(start);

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
                                 HWND owner, BFFCALLBACK callback) {
  return Utf8FromWide(ShellBrowseForFolder(WideFromUtf8(prompt), WideFromUtf8(startFolder), owner, callback));
}

}  // namespace quarzel::paths
