/* grab.exe <window title> <out.bmp>: the window as the screen shows it, as a 24-bit BMP
   (the release check looks at the main window drawn by the real Windows platform). */
#include <stdio.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    fwprintf(stderr, L"usage: grab.exe <window title> <out.bmp>\n");
    return 2;
  }
  HWND window = FindWindowW(NULL, argv[1]);
  RECT r;
  if (!window || !GetWindowRect(window, &r)) {
    fwprintf(stderr, L"no window titled \"%ls\"\n", argv[1]);
    return 1;
  }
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
  FILE* out = _wfopen(argv[2], L"wb");
  if (!out) {
    fwprintf(stderr, L"cannot write %ls\n", argv[2]);
    return 1;
  }
  fwrite(&file, sizeof file, 1, out);
  fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
  fwrite(bits, 1, size, out);
  fclose(out);
  return 0;
}
