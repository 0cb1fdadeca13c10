/*
 * Produces GDI+ bitmaps in 32-bit ARGB that own their pixels: a solid black one, one decoded from
 * image bytes in memory, one read from a GDI bitmap, and a capture of an object's window. The
 * decoder and GDI paths end in OwnedCopy, which copies row by row into a fresh bitmap, so no
 * stream, buffer or GDI object is referred to afterwards. The output-parameter functions reset the
 * bitmap first, so any failure leaves it empty.
 */
#include "wintk/bitmap.h"

#include <cstring>
#include <vector>

#include "wintk/bitmap_internal.h"
#include "wintk/tw_object.h"

namespace {

// Copies every pixel into a bitmap of our own, so that nothing of the
// source (a stream, a GDI bitmap) is referred to afterwards.
TWBitmap OwnedCopy(Gdiplus::Bitmap& source) {
  const UINT width = source.GetWidth();
  const UINT height = source.GetHeight();
  // The product is taken in 64 bits: 65536 x 65536 would wrap a 32-bit UINT to 0.
  if (width == 0 || height == 0 || int64_t(width) * height > kMaxBitmapPixels) return nullptr;
  auto copy = std::make_unique<Gdiplus::Bitmap>(INT(width), INT(height), PixelFormat32bppARGB);
  if (copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::Rect all(0, 0, INT(width), INT(height));
  Gdiplus::BitmapData in{}, out{};
  // Both locks ask for 32bppARGB, so GDI+ converts the source format as it reads and each row
  // holds width * 4 bytes.
  if (source.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &in) != Gdiplus::Ok) return nullptr;
  bool ok = copy->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &out) == Gdiplus::Ok;
  if (ok) {
    // Rows are copied one at a time because the two strides may differ and may include padding.
    for (UINT y = 0; y < height; ++y)
      std::memcpy(static_cast<BYTE*>(out.Scan0) + ptrdiff_t(y) * out.Stride,
                  static_cast<const BYTE*>(in.Scan0) + ptrdiff_t(y) * in.Stride, size_t(width) * 4);
    copy->UnlockBits(&out);
  }
  // The source is unlocked whether or not the copy's lock succeeded; a failed copy is dropped.
  source.UnlockBits(&in);
  return ok ? std::move(copy) : nullptr;
}

// Width and height from a PNG header, to refuse absurd sizes before the
// decoder allocates for them. False when the bytes are not a PNG.
bool PngSize(const uint8_t* bytes, size_t count, uint64_t* width, uint64_t* height) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Width and height sit at offsets 16 and 20, so fewer than 24 bytes cannot hold them.
  if (count < 24 || std::memcmp(bytes, kSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
  // Sizes are big-endian; 64-bit values let the caller multiply two 32-bit sizes without wrapping.
  auto be32 = [](const uint8_t* p) { return uint64_t(p[0]) << 24 | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 8 | p[3]; };
  *width = be32(bytes + 16);
  *height = be32(bytes + 20);
  return true;
}

}  // namespace

void CreateSolidBitmap(TWBitmap& bitmap, int32_t width, int32_t height) {
  bitmap.reset();
  // 50000 x 50000 is 2.5e9, past int32, so the product is taken in 64 bits before the cap refuses
  // it.
  if (width < 1 || height < 1 || int64_t(width) * height > kMaxBitmapPixels) return;
  auto solid = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
  if (solid->GetLastStatus() != Gdiplus::Ok) return;
  Gdiplus::Graphics graphics(solid.get());
  graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
  bitmap = std::move(solid);
}

void LoadBitmapFromMemory(TWBitmap& bitmap, const void* bytes, size_t byteCount) {
  bitmap.reset();
  if (!bytes || byteCount == 0 || byteCount > 0x7FFFFFFF) return;
  uint64_t width = 0, height = 0;
  // Only a readable PNG header can refuse early; other formats go to the decoder and meet
  // OwnedCopy's cap.
  if (PngSize(static_cast<const uint8_t*>(bytes), byteCount, &width, &height) &&
      (width == 0 || height == 0 || width * height > uint64_t(kMaxBitmapPixels)))
    return;
  // CreateStreamOnHGlobal needs an HGLOBAL; once the stream owns it, only its failure path frees
  // the memory here.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, byteCount);
  if (!memory) return;
  void* locked = GlobalLock(memory);
  if (!locked) {
    GlobalFree(memory);
    return;
  }
  std::memcpy(locked, bytes, byteCount);
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {  // the stream frees the memory
    GlobalFree(memory);
    return;
  }
  {
    // GDI+ may read the stream lazily for as long as the decoded bitmap
    // lives; the copy lets go of both before returning.
    Gdiplus::Bitmap decoded(stream);
    if (decoded.GetLastStatus() == Gdiplus::Ok) bitmap = OwnedCopy(decoded);
  }
  // Released only after the block, once the decoded bitmap that may read it is destroyed.
  stream->Release();
}

TWBitmap BitmapFromGdiBitmap(HBITMAP source, int width, int height) {
  if (!source || width < 1 || height < 1) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // One uint32 per pixel gives rows with no padding, matching the width * 4 stride passed below.
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  HDC screen = GetDC(nullptr);
  int rows = GetDIBits(screen, source, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // A partial read counts as failure.
  if (rows != height) return nullptr;
  for (uint32_t& p : pixels) p |= 0xFF000000u;  // GDI leaves alpha undefined
  // view wraps the vector's memory without owning it, so OwnedCopy must run before pixels goes out
  // of scope.
  Gdiplus::Bitmap view(width, height, width * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels.data()));
  return view.GetLastStatus() == Gdiplus::Ok ? OwnedCopy(view) : nullptr;
}

void TWObject::CaptureBitmap(TWBitmap& bitmap, TWSize size) {
  bitmap.reset();
  if (size.width < 1 || size.height < 1) return;
  HDC windowDC = GetWindowDC(hwnd);
  if (!windowDC) return;
  HDC memoryDC = CreateCompatibleDC(windowDC);
  HBITMAP pixels = CreateCompatibleBitmap(windowDC, size.width, size.height);
  HGDIOBJ previous = SelectObject(memoryDC, pixels);
  BitBlt(memoryDC, 0, 0, size.width, size.height, windowDC, 0, 0, SRCCOPY);
  // The previous object is restored before the DC goes, so pixels is no longer selected when it is
  // read and deleted.
  SelectObject(memoryDC, previous);
  DeleteDC(memoryDC);
  ReleaseDC(hwnd, windowDC);
  bitmap = BitmapFromGdiBitmap(pixels, size.width, size.height);
  DeleteObject(pixels);
}
