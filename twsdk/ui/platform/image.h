// A picture decoded once (WIC) into premultiplied 32-bit BGRA, with one
// device bitmap per renderer that drew it. Images and renderers list each
// other, so whichever dies first unlinks itself from the other.
#pragma once

#include <d2d1.h>
#include <wincodec.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "twsdk/ui/core/geometry.h"
#include "twsdk/ui/core/styles.h"
#include "twsdk/ui/platform/com_apartment.h"

namespace twsdk::ui {

class renderer;

struct pixel_data {
    std::uint32_t buffer_size = 0;
    std::uint32_t stride = 0;
    std::uint32_t bits_per_pixel = 32;
    std::uint8_t* data = nullptr;  // blue, green, red, alpha, premultiplied
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Guards the links between images and renderers.
std::mutex& image_mutex();

class image {
public:
    image();
    ~image();
    image(const image&) = delete;
    image& operator=(const image&) = delete;

    // Decodes the picture; false (nothing thrown, nothing changed) when the
    // bytes are not a picture the system can read.
    bool load(const image_value& value);
    bool load_png(const std::uint8_t* bytes, std::uint32_t count, float scale);

    bool loaded() const { return loaded_; }
    size pixel_size() const { return {pixel_width_, pixel_height_}; }
    float scale() const { return scale_; }
    // Size in DIPs: the pixel size divided by the scale, truncated.
    size dip_size() const;

    ID2D1Bitmap* get_bitmap(renderer& r);
    void drop_device_bitmaps();
    void forget_renderer(renderer& r);
    std::size_t device_bitmap_count() const { return device_bitmaps_.size(); }

    void lock_pixels(pixel_data& out);
    void unlock_pixels(const pixel_data& pd);
    void filter_multiply(const color& c, rect area);

private:
    void unlink_renderers();

    com_apartment apartment_;
    bool loaded_ = false;
    std::mutex mutex_;
    IWICBitmapLock* pixel_lock_ = nullptr;
    IWICImagingFactory* factory_ = nullptr;
    IWICBitmap* decoded_ = nullptr;
    std::map<ID2D1RenderTarget*, ID2D1Bitmap*> device_bitmaps_;
    std::int32_t pixel_width_ = 0;
    std::int32_t pixel_height_ = 0;
    float scale_ = 1.0f;
    std::vector<renderer*> renderers_;
};

// One state picture of a strip of `frames` equal bands, in DIPs. A strip
// with no frame count or scale (values that name no picture carry 0) counts
// as one band at scale 1, so nothing divides by zero.
size frame_size(const image& img, std::int32_t frames);

}  // namespace twsdk::ui
