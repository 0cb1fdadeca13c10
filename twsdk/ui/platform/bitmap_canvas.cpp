/*
 * Makes an offscreen picture from a WIC bitmap with a Direct2D render target on top, reads its
 * pixels back, and writes or reads PNG files through WIC. The constructor makes the factory and
 * the bitmap, then gives the renderer a callback that builds a render target over that bitmap. The
 * destructor drops the renderer before it releases the bitmap and the factory. Each free function
 * enters the COM apartment itself and builds a chain of WIC objects in which each step runs only
 * if the one before it succeeded. It then releases every object on every path.
 */
#include "twsdk/ui/platform/bitmap_canvas.h"

#include <cstring>

#include "twsdk/ui/core/exception.h"
#include "twsdk/ui/platform/com_util.h"

namespace twsdk::ui {

namespace {}  // namespace

bitmap_canvas::bitmap_canvas(std::int32_t width, std::int32_t height, std::int32_t dpi)
    : width_(width), height_(height) {
    // apartment_ is declared first among the members, so the apartment is already entered when the
    // factory is made here.
    factory_ = create_imaging_factory();
    if (!factory_) throw tw_exception(tw_error::imaging_factory);
    // A constructor that throws gets no destructor call, so the factory is released here by hand.
    if (FAILED(factory_->CreateBitmap(UINT(width), UINT(height), GUID_WICPixelFormat32bppPBGRA,
                                      WICBitmapCacheOnLoad, &bitmap_))) {
        release(factory_);
        throw tw_exception(tw_error::render_target);
    }
    IWICBitmap* bitmap = bitmap_;
    // The lambda holds the bitmap pointer and the dpi by value. The dpi applies to both axes: at
    // 192 dpi, a 200-pixel-wide bitmap is 100 DIPs wide. It returns null when Direct2D cannot make
    // a target over the bitmap.
    renderer_ = std::make_unique<renderer>(
        [bitmap, dpi](ID2D1Factory* f) -> ID2D1RenderTarget* {
            ID2D1RenderTarget* t = nullptr;
            const D2D1_RENDER_TARGET_PROPERTIES props = D2D1::RenderTargetProperties(
                D2D1_RENDER_TARGET_TYPE_DEFAULT,
                D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), float(dpi),
                float(dpi));
            return SUCCEEDED(f->CreateWicBitmapRenderTarget(bitmap, props, &t)) ? t : nullptr;
        },
        dpi);
}

bitmap_canvas::~bitmap_canvas() {
    // The renderer goes first, while the bitmap its target draws on is still held.
    renderer_.reset();
    release(bitmap_);
    release(factory_);
}

std::vector<std::uint8_t> bitmap_canvas::pixels() const {
    // Rows are width * 4 bytes with no padding, so 3 by 2 pixels need 24 bytes. A failed copy
    // returns an empty vector.
    std::vector<std::uint8_t> out(std::size_t(width_) * height_ * 4);
    WICRect all{0, 0, width_, height_};
    if (FAILED(bitmap_->CopyPixels(&all, UINT(width_ * 4), UINT(out.size()), out.data()))) out.clear();
    return out;
}

std::uint32_t bitmap_canvas::pixel(std::int32_t x, std::int32_t y) const {
    std::uint8_t px[4] = {};
    WICRect one{x, y, 1, 1};
    if (FAILED(bitmap_->CopyPixels(&one, 4, 4, px))) return 0;
    // The bytes come as B, G, R, A. For example, {0x10, 0x20, 0x30, 0xFF} becomes 0xFF302010. A
    // failed copy also gives 0, the same as transparent black.
    return (std::uint32_t(px[3]) << 24) | (std::uint32_t(px[2]) << 16) | (std::uint32_t(px[1]) << 8) | px[0];
}

bool save_png(const std::wstring& path, const std::vector<std::uint8_t>& bgra, std::int32_t width,
              std::int32_t height) {
    // The buffer must match the size exactly: 10 by 10 pixels need 400 bytes.
    if (bgra.size() != std::size_t(width) * height * 4 || width <= 0 || height <= 0) return false;
    com_apartment apartment;
    IWICImagingFactory* f = create_imaging_factory();
    IWICBitmap* source = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    bool ok = false;
    // const_cast is needed because WIC takes a non-const buffer pointer. Every later call depends
    // on all the earlier ones succeeding.
    if (f &&
        SUCCEEDED(f->CreateBitmapFromMemory(UINT(width), UINT(height), GUID_WICPixelFormat32bppPBGRA,
                                            UINT(width * 4), UINT(bgra.size()),
                                            const_cast<BYTE*>(bgra.data()), &source)) &&
        SUCCEEDED(f->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(f->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
        SUCCEEDED(frame->SetSize(UINT(width), UINT(height)))) {
        // The frame is asked for straight BGRA, so WriteSource has to convert from the
        // premultiplied source.
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
        ok = SUCCEEDED(frame->SetPixelFormat(&format)) && SUCCEEDED(frame->WriteSource(source, nullptr)) &&
             SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    }
    // Objects are released in reverse order of creation. release ignores null, so a chain that
    // stopped at any step is cleaned up the same way.
    release(frame);
    release(encoder);
    release(stream);
    release(source);
    release(f);
    return ok;
}

bool load_png_file(const std::wstring& path, std::vector<std::uint8_t>& bgra, std::int32_t& width,
                   std::int32_t& height) {
    com_apartment apartment;
    IWICImagingFactory* f = create_imaging_factory();
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    bool ok = false;
    UINT w = 0, h = 0;
    // Each side is capped at 16384 pixels, which keeps the buffer at most 16384 * 16384 * 4 bytes,
    // or 1 GiB.
    if (f &&
        SUCCEEDED(f->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                               WICDecodeMetadataCacheOnLoad, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(f->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                        nullptr, 0.0, WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->GetSize(&w, &h)) && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
        bgra.assign(std::size_t(w) * h * 4, 0);
        ok = SUCCEEDED(converter->CopyPixels(nullptr, w * 4, UINT(bgra.size()), bgra.data()));
        // The size is written even when CopyPixels fails; ok then stays false.
        width = std::int32_t(w);
        height = std::int32_t(h);
    }
    release(converter);
    release(frame);
    release(decoder);
    release(f);
    return ok;
}

}  // namespace twsdk::ui
