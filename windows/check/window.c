/* The release check's hands on a top-level window, found by its title:
     window.exe grab <title> <out.bmp>   the window as the screen shows it, as a 24-bit BMP
     window.exe close <title>            asks it to close, as its title bar's close button does */
#include <stdio.h>
#include <windows.h>

static int Grab(HWND window, const wchar_t* path);

int wmain(int argc, wchar_t** argv) {
  const int grab = argc == 4 && wcscmp(argv[1], L"grab") == 0;
  const int close = argc == 3 && wcscmp(argv[1], L"close") == 0;
  if (!grab && !close) {
    fwprintf(stderr, L"usage: window.exe grab <title> <out.bmp> | close <title>\n");
    return 2;
  }
  HWND window = FindWindowW(NULL, argv[2]);
  if (!window) {
    fwprintf(stderr, L"no window titled \"%ls\"\n", argv[2]);
    return 1;
  }
  if (close) return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  return Grab(window, argv[3]);
}

static int Grab(HWND window, const wchar_t* path) {
  RECT r;
  if (!GetWindowRect(window, &r)) return 1;
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(NULL);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {0};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h; /* bottom-up, as BMP files hold it */
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = NULL;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, NULL, 0);
  SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  const DWORD stride = ((DWORD)w * 3 + 3) & ~3u, size = stride * (DWORD)h;
  BITMAPFILEHEADER file = {0};
  file.bfType = 0x4d42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + size;
  FILE* out = _wfopen(path, L"wb");
  if (!out) {
    fwprintf(stderr, L"cannot write %ls\n", path);
    return 1;
  }
  fwrite(&file, sizeof file, 1, out);
  fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
  fwrite(bits, 1, size, out);
  fclose(out);
  return 0;
}
