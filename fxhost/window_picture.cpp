/*
 * Copies what a window shows on the screen. CaptureWindowPicture forces a synchronous repaint,
 * blits the client area into a top-down 32-bit DIB section and reorders its bytes into alpha, red,
 * green, blue; SaveWindowPicture hands that buffer to the PNG writer.
 */
#include "fxhost/window_picture.h"

#include <cstdint>
#include <vector>

#include "common/png_io.h"

namespace fxhost {

bool CaptureWindowPicture(HWND window, WindowPicture* picture) {
  // RDW_UPDATENOW paints the window and its children before the copy, so pending invalidations
  // leave no stale pixels.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT client{};
  GetClientRect(window, &client);
  // The client rectangle starts at 0,0, so right and bottom are the size.
  const int width = client.right, height = client.bottom;
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  // Rows of 32-bit pixels need no padding, so row i starts at i*width*4 in bits.
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool saved = false;
  if (memory && bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // The blit must be finished before bits is read directly.
    GdiFlush();
    // Blue, green, red, unused -> alpha, red, green, blue.
    std::vector<uint8_t> argb(size_t(width) * size_t(height) * 4);
    const auto* bgrx = static_cast<const uint8_t*>(bits);
    for (size_t i = 0; i < argb.size(); i += 4) {
      // The fourth byte of a BI_RGB pixel is unused, so alpha is opaque: bytes 10,20,30,x become
      // 255,30,20,10.
      argb[i] = 255;
      argb[i + 1] = bgrx[i + 2];
      argb[i + 2] = bgrx[i + 1];
      argb[i + 3] = bgrx[i];
    }
    picture->width = width;
    picture->height = height;
    picture->argb = std::move(argb);
    saved = true;
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  ReleaseDC(window, screen);
  return saved;
}

bool SaveWindowPicture(HWND window, const std::string& path) {
  WindowPicture picture;
  // Rows lie packed, four bytes per pixel, hence the stride of width * 4.
  return CaptureWindowPicture(window, &picture) &&
         WritePngArgb8(path, picture.argb.data(), picture.width, picture.height, picture.width * 4);
}

}  // namespace fxhost
