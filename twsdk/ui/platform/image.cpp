/*
 * Decodes PNG bytes through WIC into one premultiplied 32-bit BGRA bitmap, then lazily makes one
 * Direct2D bitmap per render target from it. A renderer and an image each keep a list of the
 * other, so either side can unlink. lock_pixels and unlock_pixels form a pair: the first returns
 * holding the image's mutex, and the second copies the edited pixels into every device bitmap
 * before letting go. filter_multiply edits pixels through that pair. Where both locks are taken,
 * the shared image mutex comes before the per-image one.
 */
#include "twsdk/ui/platform/image.h"

#include <algorithm>
#include <cmath>

#include "twsdk/ui/core/exception.h"
#include "twsdk/ui/platform/com_util.h"
#include "twsdk/ui/platform/renderer.h"

namespace twsdk::ui {

namespace {

// A scale that is not a positive number would divide by zero or flip the
// picture: such values count as 1.
float usable_scale(float scale) {
    // For example, 0, -2, NaN and infinity all become 1, while 2 stays 2.
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

}  // namespace

// One mutex shared by every image. load_png, get_bitmap and drop_device_bitmaps take it, and the
// last two take it before the image's own mutex_.
std::mutex& image_mutex() {
    static std::mutex m;
    return m;
}

// The constructor throws when the factory cannot be made, so factory_ is never null in a built
// image.
image::image() : factory_(create_imaging_factory()) {
    if (!factory_) throw tw_exception(tw_error::imaging_factory);
}

// Unlinks from the renderers first, so no renderer's list still points at this image, then
// releases the pixel lock, the decoded bitmap and the factory.
image::~image() {
    unlink_renderers();
    release(pixel_lock_);
    release(decoded_);
    release(factory_);
}

bool image::load(const image_value& value) {
    // load_png takes a 32-bit count, so larger blocks are refused here, as are null and empty
    // ones.
    if (!value.data || value.size == 0 || value.size > 0xffffffffull) return false;
    return load_png(value.data, std::uint32_t(value.size), value.scale);
}

bool image::load_png(const std::uint8_t* bytes, std::uint32_t count, float scale) {
    std::lock_guard<std::mutex> lock(image_mutex());
    if (!bytes || count == 0) return false;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    // The const_cast is needed because InitializeFromMemory takes a non-const pointer. On failure,
    // whichever of the two objects was made is released.
    if (FAILED(factory_->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), count)) ||
        FAILED(factory_->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnLoad, &decoder))) {
        release(decoder);
        release(stream);
        return false;
    }
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    // Releases the temporaries in reverse order of creation. The bitmap made with
    // WICBitmapCacheOnLoad holds its own pixels, so it outlives them.
    auto cleanup = [&] {
        release(converter);
        release(frame);
        release(decoder);
        release(stream);
    };
    // Only the first frame is used.
    if (FAILED(decoder->GetFrame(0, &frame))) {
        // A container without a picture: as unreadable bytes.
        cleanup();
        return false;
    }
    // Bytes that will not decode return false, while failures of the converter steps throw.
    if (FAILED(factory_->CreateFormatConverter(&converter))) {
        cleanup();
        throw tw_exception(tw_error::format_converter);
    }
    UINT w = 0, h = 0;
    IWICBitmap* bitmap = nullptr;
    // Converts to 32bpp premultiplied BGRA, the 4-bytes-per-pixel B, G, R, A layout that
    // filter_multiply and CopyFromMemory depend on.
    if (FAILED(converter->Initialize(frame, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&w, &h)) ||
        FAILED(factory_->CreateBitmapFromSource(converter, WICBitmapCacheOnLoad, &bitmap))) {
        cleanup();
        throw tw_exception(tw_error::converter_bitmap);
    }
    // The old bitmap is replaced only after the new one is complete, so a failed load keeps the
    // previous picture.
    release(decoded_);
    decoded_ = bitmap;
    pixel_width_ = std::int32_t(w);
    pixel_height_ = std::int32_t(h);
    scale_ = usable_scale(scale);
    loaded_ = true;
    cleanup();
    return true;
}

size image::dip_size() const {
    // For example, 200×100 pixels at scale 2 give 100×50 DIPs. The results are truncated, so 101
    // pixels at scale 2 give 50.
    const float inv = 1.0f / scale_;
    return {std::int32_t(float(pixel_width_) * inv), std::int32_t(float(pixel_height_) * inv)};
}

// Frames are stacked vertically, and a count below 1 counts as 1. For example, a height of 90 with
// 3 frames gives 30 per frame.
size frame_size(const image& img, std::int32_t frames) {
    const size whole = img.dip_size();
    return {whole.width, whole.height / std::max(frames, 1)};
}

// Makes one bitmap per render target and caches it. On the first request for a target, this image
// joins r.images and r joins renderers_. Throws when nothing has been decoded.
ID2D1Bitmap* image::get_bitmap(renderer& r) {
    std::lock_guard<std::mutex> outer(image_mutex());
    std::lock_guard<std::mutex> inner(mutex_);
    ID2D1RenderTarget* target = r.target();
    if (auto it = device_bitmaps_.find(target); it != device_bitmaps_.end()) return it->second;
    ID2D1Bitmap* bitmap = nullptr;
    if (!decoded_ || FAILED(target->CreateBitmapFromWicBitmap(decoded_, nullptr, &bitmap)))
        throw tw_exception(tw_error::wic_bitmap);
    device_bitmaps_.emplace(target, bitmap);
    r.images.push_back(this);
    renderers_.push_back(&r);
    return bitmap;
}

// Releases every device bitmap and forgets all renderers, and clears loaded_. decoded_ is kept, so
// later get_bitmap calls can rebuild.
void image::drop_device_bitmaps() {
    std::lock_guard<std::mutex> outer(image_mutex());
    std::lock_guard<std::mutex> inner(mutex_);
    unlink_renderers();
    loaded_ = false;
}

// Leaves every renderer's image list and releases every device bitmap.
void image::unlink_renderers() {
    for (renderer* r : renderers_) {
        auto& list = r->images;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) list.erase(it);
    }
    for (auto& [target, bitmap] : device_bitmaps_) bitmap->Release();
    device_bitmaps_.clear();
    renderers_.clear();
}

// Removes only this image's side of the link: the bitmap for r's target and r from renderers_. It
// takes no lock and leaves r.images untouched.
void image::forget_renderer(renderer& r) {
    if (auto it = device_bitmaps_.find(r.target()); it != device_bitmaps_.end()) {
        it->second->Release();
        device_bitmaps_.erase(it);
    }
    renderers_.erase(std::remove(renderers_.begin(), renderers_.end(), &r), renderers_.end());
}

// On success, returns with mutex_ still held; each call needs a matching unlock_pixels. An earlier
// pixel lock is released first. Each throw unlocks the mutex before throwing.
void image::lock_pixels(pixel_data& out) {
    mutex_.lock();
    release(pixel_lock_);
    WICRect all{0, 0, pixel_width_, pixel_height_};
    if (!decoded_ || FAILED(decoded_->Lock(&all, WICBitmapLockWrite, &pixel_lock_))) {
        mutex_.unlock();
        throw tw_exception(tw_error::lock_bitmap);
    }
    UINT buffer_size = 0, stride = 0;
    BYTE* data = nullptr;
    WICPixelFormatGUID format{};
    if (FAILED(pixel_lock_->GetDataPointer(&buffer_size, &data)) || FAILED(pixel_lock_->GetStride(&stride)) ||
        FAILED(pixel_lock_->GetPixelFormat(&format))) {
        release(pixel_lock_);
        mutex_.unlock();
        throw tw_exception(tw_error::bitmap_data);
    }
    out.buffer_size = buffer_size;
    out.stride = stride;
    // 32 bits per pixel, because load_png always converts to the 32bpp format.
    out.bits_per_pixel = 32;
    out.data = data;
    out.width = pixel_width_;
    out.height = pixel_height_;
}

// Copies the whole width by height from the locked buffer into every device bitmap, so drawing
// shows the edit. On a copy failure it also frees the lock and the mutex before throwing.
void image::unlock_pixels(const pixel_data& pd) {
    for (auto& [target, bitmap] : device_bitmaps_) {
        const D2D1_RECT_U dest{0, 0, UINT32(pd.width), UINT32(pd.height)};
        if (FAILED(bitmap->CopyFromMemory(&dest, pd.data, pd.stride))) {
            release(pixel_lock_);
            mutex_.unlock();
            throw tw_exception(tw_error::update_bitmap);
        }
    }
    release(pixel_lock_);
    mutex_.unlock();
}

void image::filter_multiply(const color& c, rect area) {
    // A zero rect means the whole image. Otherwise the DIP area becomes pixels by scale_, rounding
    // halves away from zero: at scale 1.5, x = 3 gives 4.5, which rounds to 5.
    const bool whole = area.is_zero();
    if (!whole)
        area = rect(round_half_away(area.x * scale_), round_half_away(area.y * scale_),
                    round_half_away(area.width * scale_), round_half_away(area.height * scale_));
    pixel_data pd;
    lock_pixels(pd);
    // The area is its width by its height of pixels, [x, x + width), computed
    // in 64 bits so no edge wraps.
    const std::int64_t left = whole ? 0 : area.x, top = whole ? 0 : area.y;
    const std::int64_t right = whole ? pd.width : std::int64_t(area.x) + area.width;
    const std::int64_t bottom = whole ? pd.height : std::int64_t(area.y) + area.height;
    // Factors above 1 saturate rather than wrap; a factor that is no number
    // counts as 0.
    auto mul = [](std::uint8_t v, float f) {
        // For example, v = 200 with f = 1.5 gives 300, saturated to 255, and v = 3 with f = 0.5
        // gives 1.5, truncated to 1.
        const float p = std::trunc(float(v) * f);
        return std::uint8_t(p >= 255.0f ? 255.0f : (p > 0.0f ? p : 0.0f));
    };
    // Rows outside [top, bottom) and columns outside [left, right) are skipped, so an area
    // reaching past the image or below zero is clipped rather than overrun.
    for (std::int32_t row = pd.height - 1; row >= 0; --row) {
        if (row < top || row >= bottom) continue;
        std::uint8_t* line = pd.data + std::size_t(row) * pd.stride;
        for (std::int32_t col = 0; col < pd.width; ++col) {
            if (col < left || col >= right) continue;
            std::uint8_t* px = line + std::size_t(col) * 4;
            // The pixels are stored B, G, R, A, so the blue factor applies to byte 0.
            px[0] = mul(px[0], c.b);
            px[1] = mul(px[1], c.g);
            px[2] = mul(px[2], c.r);
            px[3] = mul(px[3], c.a);
        }
    }
    // Pushes the edited pixels into every device bitmap and releases the lock taken above.
    unlock_pixels(pd);
}

}  // namespace twsdk::ui
