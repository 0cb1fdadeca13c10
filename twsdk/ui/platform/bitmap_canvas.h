// An offscreen picture a renderer draws on: a WIC bitmap of premultiplied
// BGRA pixels behind a Direct2D bitmap render target. Screenshots and the
// drawing tests read its pixels.
#pragma once

#include <wincodec.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "twsdk/ui/platform/com_apartment.h"
#include "twsdk/ui/platform/renderer.h"

namespace twsdk::ui {

class bitmap_canvas {
public:
    // width and height in pixels; dpi maps the renderer's DIPs to them.
    bitmap_canvas(std::int32_t width, std::int32_t height, std::int32_t dpi);
    ~bitmap_canvas();
    bitmap_canvas(const bitmap_canvas&) = delete;
    bitmap_canvas& operator=(const bitmap_canvas&) = delete;

    renderer& draw() { return *renderer_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

    // Rows of width * 4 bytes, top first: blue, green, red, alpha.
    std::vector<std::uint8_t> pixels() const;
    // 0xAARRGGBB of one pixel (premultiplied).
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const;

private:
    com_apartment apartment_;
    IWICImagingFactory* factory_ = nullptr;
    IWICBitmap* bitmap_ = nullptr;
    std::int32_t width_, height_;
    std::unique_ptr<renderer> renderer_;
};

// Writes premultiplied BGRA rows as a PNG (straight alpha) through WIC.
bool save_png(const std::wstring& path, const std::vector<std::uint8_t>& bgra, std::int32_t width,
              std::int32_t height);
// Reads a PNG into premultiplied BGRA rows; false when it is not one.
bool load_png_file(const std::wstring& path, std::vector<std::uint8_t>& bgra, std::int32_t& width,
                   std::int32_t& height);

}  // namespace twsdk::ui
