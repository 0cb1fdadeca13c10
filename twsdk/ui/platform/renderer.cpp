/*
 * Draws widgets with Direct2D and lays out text with DirectWrite, either into a render target for
 * a native window or into one made by a caller-supplied function. Construction gets the shared
 * factories, makes the target and its device resources, then sets DPI and size through resize.
 * Painting is a nest of begin_widget and end_widget pairs. The outermost pair opens and closes the
 * Win32 paint and the Direct2D draw, and each level pushes a transform and two clips onto the
 * stacks shared with the draw calls. A target lost at EndDraw is rebuilt, and a failed rebuild is
 * retried at the next frame.
 */
#include "twsdk/ui/platform/renderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "twsdk/ui/core/exception.h"
#include "twsdk/ui/core/text_conversion.h"
#include "twsdk/ui/platform/com_util.h"
#include "twsdk/ui/platform/image.h"
#include "twsdk/ui/platform/native_window.h"
#include "twsdk/ui/widgets/widget.h"

namespace twsdk::ui {

namespace {

// The factory comes from d2d1.dll's first export, looked up at run time.
// One factory serves every renderer of the process (all of them live on the
// user-interface thread): a device made for one render target is then
// reused by the next instead of being built again (about a second each
// under Wine's software device). Each renderer holds its own reference.
ID2D1Factory* create_d2d_factory() {
    // Initialised once per process. A null result is cached as well, so after a failed load every
    // later call throws without trying again. The static's own reference is never released.
    static ID2D1Factory* const shared = [] {
        using create_fn = HRESULT(WINAPI*)(D2D1_FACTORY_TYPE, REFIID, const D2D1_FACTORY_OPTIONS*, void**);
        HMODULE module = LoadLibraryW(L"d2d1.dll");
        // The export is resolved by ordinal, not by name. A missing DLL or export leaves create
        // null, which takes the failure path below.
        auto create = module ? reinterpret_cast<create_fn>(
                                   reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(1))))
                             : nullptr;
        ID2D1Factory* factory = nullptr;
        D2D1_FACTORY_OPTIONS options{D2D1_DEBUG_LEVEL_NONE};
        if (!create || FAILED(create(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), &options,
                                     reinterpret_cast<void**>(&factory))))
            return static_cast<ID2D1Factory*>(nullptr);
        return factory;
    }();
    if (!shared) throw tw_exception(tw_error::d2d_factory);
    // Each caller gets its own reference, which it gives back through release (the destructor, or
    // build on failure).
    shared->AddRef();
    return shared;
}

// The shared DirectWrite factory, kept for the whole process: building its
// system font collection again for every window is slow (seconds under
// Wine). Each renderer holds its own reference.
IDWriteFactory* shared_write_factory() {
    static IDWriteFactory* const factory = [] {
        IDWriteFactory* f = nullptr;
        if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                       reinterpret_cast<IUnknown**>(&f))))
            return static_cast<IDWriteFactory*>(nullptr);
        IDWriteFontCollection* fonts = nullptr;
        // The collection is only asked for here and released at once; its result and any failure
        // are ignored, and the factory is returned either way.
        if (SUCCEEDED(f->GetSystemFontCollection(&fonts, FALSE)) && fonts) fonts->Release();
        return f;
    }();
    // Null when creation failed; create_device_resources turns that into a write_factory
    // exception.
    if (factory) factory->AddRef();
    return factory;
}

D2D1_RECT_F rect_f(float l, float t, float r, float b) {
    return D2D1::RectF(l, t, r, b);
}

// Codes: 1 light, 2 bold, anything else normal.
DWRITE_FONT_WEIGHT weight_of(std::int32_t code) {
    return code == 1   ? DWRITE_FONT_WEIGHT_LIGHT
           : code == 2 ? DWRITE_FONT_WEIGHT_BOLD
                       : DWRITE_FONT_WEIGHT_NORMAL;
}
// Code 1 is italic; anything else is normal.
DWRITE_FONT_STYLE style_of(std::int32_t code) {
    return code == 1 ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL;
}

}  // namespace

renderer::renderer(native_window& window) : hwnd_(window.hwnd), dpi_x_(window.dpi_x), dpi_y_(window.dpi_y) {
    // The lambda keeps only the HWND and reads its client size at each call, so a target rebuilt
    // later matches the window's size at that time, in pixels.
    make_target_ = [hwnd = window.hwnd](ID2D1Factory* f) -> ID2D1RenderTarget* {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        ID2D1HwndRenderTarget* t = nullptr;
        const HRESULT hr = f->CreateHwndRenderTarget(
            D2D1::RenderTargetProperties(),
            D2D1::HwndRenderTargetProperties(hwnd, D2D1::SizeU(UINT32(rc.right), UINT32(rc.bottom))), &t);
        return SUCCEEDED(hr) ? t : nullptr;
    };
    build();
    // The target starts at the window's DPI and size, not the system's
    // defaults: the first frame already maps DIPs to the right pixels.
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    resize(window.dpi_x, window.dpi_y, rc.right, rc.bottom);
}

// The supplied function owns the choice of target; it is called again with the same factory
// whenever the target must be rebuilt.
renderer::renderer(std::function<ID2D1RenderTarget*(ID2D1Factory*)> make_target, std::int32_t dpi)
    : make_target_(std::move(make_target)), dpi_x_(dpi), dpi_y_(dpi) {
    build();
    // Sizes 0 by 0: only the DPI and the scales are set here, as the supplied target comes with
    // its own size.
    resize(dpi, dpi, 0, 0);
}

void renderer::build() {
    factory_ = create_d2d_factory();
    target_ = make_target_(factory_);
    if (!target_) {
        // A throwing constructor runs no destructor, so the factory reference is given back here
        // before the throw.
        release(factory_);
        throw tw_exception(tw_error::render_target);
    }
    create_device_resources();
}

renderer::~renderer() {
    // Loops over a copy, so the loop is not upset if forget_renderer changes images.
    for (image* img : std::vector<image*>(images)) img->forget_renderer(*this);
    images.clear();
    release_device_resources();
    release(text_format_);
    release(write_factory_);
    release(target_);
    release(factory_);
}

void renderer::create_device_resources() {
    target_->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    // Brushes take the stored colours, so colours set before a rebuild carry over to the new
    // target.
    const HRESULT a = target_->CreateSolidColorBrush(d2d(fill_color_), &fill_brush_);
    const HRESULT b = target_->CreateSolidColorBrush(d2d(stroke_color_), &stroke_brush_);
    const HRESULT c = target_->CreateSolidColorBrush(d2d(text_color_), &text_brush_);
    if (FAILED(a) || FAILED(b) || FAILED(c)) throw tw_exception(tw_error::solid_brushes);
    // The text format and (below) the stroke styles belong to the factories, not to the target.
    // They are made once and kept across rebuilds, which is why recreate_target releases only the
    // brushes.
    if (!write_factory_) {
        write_factory_ = shared_write_factory();
        if (!write_factory_) throw tw_exception(tw_error::write_factory);
        // Default format: Verdana at 12 DIPs, en-us. set_font values do not change it; make_layout
        // applies them to each layout instead.
        if (FAILED(write_factory_->CreateTextFormat(L"Verdana", nullptr, DWRITE_FONT_WEIGHT_NORMAL,
                                                    DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                                    12.0f, L"en-us", &text_format_)))
            throw tw_exception(tw_error::text_format);
    }
    if (!dotted_) {
        // Custom dash lengths are in multiples of the stroke width: 1 on, 1 off for dotted, 4 on,
        // 4 off for dashed.
        const float dots[2] = {1.0f, 1.0f};
        const float dashes[2] = {4.0f, 4.0f};
        const D2D1_STROKE_STYLE_PROPERTIES props =
            D2D1::StrokeStyleProperties(D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT,
                                        D2D1_LINE_JOIN_MITER, 10.0f, D2D1_DASH_STYLE_CUSTOM, 0.0f);
        if (FAILED(factory_->CreateStrokeStyle(props, dots, 2, &dotted_)) ||
            FAILED(factory_->CreateStrokeStyle(props, dashes, 2, &dashed_)))
            throw tw_exception(tw_error::dotted_stroke);
    }
    // The bottom of the transform stack is the identity and stays there; end_widget never pops
    // below it.
    if (transforms_.empty()) transforms_.push_back(D2D1::Matrix3x2F::Identity());
}

void renderer::release_device_resources() {
    release(fill_brush_);
    release(stroke_brush_);
    release(text_brush_);
    release(dotted_);
    release(dashed_);
}

void renderer::recreate_target() {
    // Device bitmaps belong to the lost target: the images make new ones on
    // their next draw.
    for (image* img : std::vector<image*>(images)) img->forget_renderer(*this);
    images.clear();
    release(fill_brush_);
    release(stroke_brush_);
    release(text_brush_);
    release(target_);
    target_ = make_target_(factory_);
    if (!target_) throw tw_exception(tw_error::render_target);
    create_device_resources();
    // A new target starts at the default DPI; this restores the DPI last given to resize.
    target_->SetDpi(float(dpi_x_), float(dpi_y_));
    // Counts successful rebuilds.
    ++generation_;
    // The lost frame never reached the screen.
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// A failed rebuild leaves no target behind: the next frame starts from
// nothing and tries again. The second failure in a row is told once; the
// window is validated first, so the message box's own loop does not paint
// (and fail) again underneath it.
bool renderer::try_recreate_target() {
    try {
        recreate_target();
        // A success resets the count, so a later run of failures is reported again.
        failed_rebuilds_ = 0;
        return true;
    } catch (const tw_exception& failure) {
        // Clears whatever the failed attempt made, leaving target_ null. begin_widget tests for
        // that null and tries once more on the next frame.
        release(fill_brush_);
        release(stroke_brush_);
        release(text_brush_);
        release(target_);
        // Equal to 2, not at least 2: third and later failures in the same run stay silent.
        if (++failed_rebuilds_ == 2) {
            if (hwnd_) ValidateRect(hwnd_, nullptr);
            const std::string text = "The window could not be drawn: " + failure.message + ".";
            if (tell_failure)
                tell_failure(text);
            else
                MessageBoxW(hwnd_, to_utf16(text).c_str(), L"Drawing failed", MB_OK | MB_ICONERROR);
        }
        return false;
    }
}

void renderer::resize(std::int32_t dpi_x, std::int32_t dpi_y, std::int32_t width_px, std::int32_t height_px) {
    dpi_x_ = dpi_x;
    dpi_y_ = dpi_y;
    // DIPs are 96 per inch, so the scale is dpi / 96; for example 144 DPI gives 1.5.
    scale_x = float(dpi_x) * 0.010416667f;
    scale_y = float(dpi_y) * 0.010416667f;
    // Without a target (a rebuild failed) the next one is made at the
    // window's size and this DPI.
    if (!target_) return;
    target_->SetDpi(float(dpi_x), float(dpi_y));
    // Only a window target is resized, and the cast holds because hwnd_ is set only by the window
    // constructor, whose make_target_ makes an ID2D1HwndRenderTarget. Negative sizes become 0.
    if (hwnd_)
        static_cast<ID2D1HwndRenderTarget*>(target_)->Resize(
            D2D1::SizeU(UINT32(std::max(width_px, 0)), UINT32(std::max(height_px, 0))));
}

HRESULT renderer::end_draw() {
    return target_->EndDraw();
}

bool renderer::begin_widget(const widget& w, const RECT& update) {
    // Only the outermost widget of a frame opens the paint and the draw; nested widgets draw into
    // the same ones.
    if (widget_stack_.empty()) {
        // The target was lost and could not be rebuilt: this frame is
        // skipped, and the rebuild tried again.
        if (!target_ && !try_recreate_target()) {
            // Validating stops Windows from sending WM_PAINT again and again while the target
            // cannot be made. end_widget with an empty stack does nothing, so a matching end call
            // is harmless.
            if (hwnd_) ValidateRect(hwnd_, nullptr);
            return false;
        }
        if (hwnd_) {
            BeginPaint(hwnd_, &paint_);
            in_paint_ = true;
        }
        target_->BeginDraw();
    }
    widget_stack_.push_back(&w);
    // The update rectangle is clipped under the identity, so it is not moved by any widget's
    // transform.
    target_->SetTransform(D2D1::Matrix3x2F::Identity());
    push_clip(rect_f(float(update.left), float(update.top), float(update.right), float(update.bottom)),
              D2D1_ANTIALIAS_MODE_ALIASED);
    // The new matrix scales the widget's local coordinates by w.scale and places its origin at
    // bounds().x, y in the parent's space. Example: parent identity moved by (10, 20), scale 2,
    // bounds at (5, 5) gives 2, 0, 0, 2, 15, 25, so local (1, 1) lands on (17, 27).
    const D2D1_MATRIX_3X2_F& t = transforms_.back();
    const float s = w.scale;
    const float x = float(w.bounds().x), y = float(w.bounds().y);
    D2D1_MATRIX_3X2_F m;
    m._11 = s * t._11;
    m._12 = s * t._12;
    m._21 = s * t._21;
    m._22 = s * t._22;
    m._31 = x * t._11 + y * t._21 + t._31;
    m._32 = x * t._12 + y * t._22 + t._32;
    transforms_.push_back(m);
    // The widget's own clip covers its bounds in local DIPs, widened by grow so that a half pixel
    // at the edge is not cut off.
    push_local_clip(rect_f(0, 0, grow(w.bounds().width, scale_x), grow(w.bounds().height, scale_y)),
                    D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    target_->SetTransform(m);
    return true;
}

// Widget transforms only scale and move, so a clip in local DIPs is an
// axis-aligned rectangle in the target's DIPs too. It is pushed under the
// identity transform: Wine scales a clip by the DPI before applying the
// transform, which puts clips of moved widgets in the wrong place at any DPI
// but 96.
void renderer::push_local_clip(const D2D1_RECT_F& local, D2D1_ANTIALIAS_MODE mode) {
    const D2D1_MATRIX_3X2_F& t = transforms_.back();
    // Maps two opposite corners through the current matrix; min and max give the rectangle in
    // either orientation.
    const float x0 = local.left * t._11 + local.top * t._21 + t._31;
    const float y0 = local.left * t._12 + local.top * t._22 + t._32;
    const float x1 = local.right * t._11 + local.bottom * t._21 + t._31;
    const float y1 = local.right * t._12 + local.bottom * t._22 + t._32;
    target_->SetTransform(D2D1::Matrix3x2F::Identity());
    push_clip(rect_f(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)), mode);
    // Restores the widget's transform for the draw calls that follow.
    target_->SetTransform(t);
}

// Pushes the clip already intersected with the one in force, and never
// inverted: a widget wholly outside its parent gets an empty clip. Left to
// intersect such nested clips itself, Wine drew the widget unclipped (over
// its parent's neighbours) once text had been drawn in the frame.
void renderer::push_clip(D2D1_RECT_F r, D2D1_ANTIALIAS_MODE mode) {
    // Example: r = (0, 0, 50, 50) inside top = (10, 10, 40, 40) gives (10, 10, 40, 40). Against
    // top = (60, 0, 90, 50) it gives left 60 and right 50, and the line below raises right to 60:
    // an empty clip.
    if (!clips_.empty()) {
        const D2D1_RECT_F& top = clips_.back();
        r = rect_f(std::max(r.left, top.left), std::max(r.top, top.top), std::min(r.right, top.right),
                   std::min(r.bottom, top.bottom));
    }
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    // clips_ mirrors Direct2D's clip stack exactly, so pops must match pushes one for one.
    clips_.push_back(r);
    target_->PushAxisAlignedClip(r, mode);
}

void renderer::pop_clip() {
    // An empty stack has nothing to pop on the target either, so the call does nothing.
    if (clips_.empty()) return;
    clips_.pop_back();
    target_->PopAxisAlignedClip();
}

void renderer::end_widget() {
    if (widget_stack_.empty()) return;
    // Two pops: the widget's own clip and the update clip, both pushed by begin_widget.
    pop_clip();
    pop_clip();
    if (transforms_.size() > 1) transforms_.pop_back();
    target_->SetTransform(transforms_.back());
    widget_stack_.pop_back();
    if (!widget_stack_.empty()) return;
    // Only the outermost end_widget ends the draw and the paint.
    const HRESULT hr = end_draw();
    // A failed rebuild ends only this frame: the paint is still ended, and
    // the next one tries again.
    if (hr == HRESULT(D2DERR_RECREATE_TARGET) && !try_recreate_target() && hwnd_)
        InvalidateRect(hwnd_, nullptr, FALSE);
    if (in_paint_) {
        EndPaint(hwnd_, &paint_);
        in_paint_ = false;
    }
}

float renderer::grow(std::int32_t v, float s) const {
    const double scaled = double(v) * s;
    // Adds 1 when v * s has a fractional part of at least one half, else 0. Example: v = 10, s =
    // 1.25 gives 12.5, so 13 - 12 adds 1 and the result is 11. v = 4, s = 1.5 gives 6.0, so the
    // result stays 4.
    return float(v + std::trunc(scaled + 0.5) - std::trunc(scaled));
}

void renderer::set_fill_color(const color& c) {
    fill_color_ = c;
    // Brushes may be null after a failed rebuild; the colour is kept and used when they are made
    // again.
    if (fill_brush_) fill_brush_->SetColor(d2d(c));
}

void renderer::set_text_color(const color& c) {
    text_color_ = c;
    if (text_brush_) text_brush_->SetColor(d2d(c));
}

void renderer::set_stroke(const color& c, float width) {
    stroke_color_ = c;
    if (stroke_brush_) stroke_brush_->SetColor(d2d(c));
    stroke_width_ = width;
}

void renderer::set_stroke_style(std::int32_t style) {
    // 1 is dotted, 2 dashed, anything else solid, as used by draw_rect and draw_line.
    stroke_style_ = style;
}

void renderer::set_font(std::string_view family, float size, std::int32_t weight, std::int32_t style,
                        bool underline) {
    // Stored for make_layout; the shared text format itself is left as it is.
    font_family_ = to_utf16(family);
    font_size_ = size;
    underline_ = underline;
    font_weight_ = weight_of(weight);
    font_style_ = style_of(style);
}

void renderer::set_text_alignment(std::int32_t horizontal, std::int32_t vertical) {
    // Changes the shared text format, so it holds for every later layout of this renderer.
    // Horizontal: 0 leading, 2 trailing, else centre. Vertical: 1 near, 2 far, else centre, so 0
    // centres vertically.
    text_format_->SetTextAlignment(horizontal == 0   ? DWRITE_TEXT_ALIGNMENT_LEADING
                                   : horizontal == 2 ? DWRITE_TEXT_ALIGNMENT_TRAILING
                                                     : DWRITE_TEXT_ALIGNMENT_CENTER);
    text_format_->SetParagraphAlignment(vertical == 1   ? DWRITE_PARAGRAPH_ALIGNMENT_NEAR
                                        : vertical == 2 ? DWRITE_PARAGRAPH_ALIGNMENT_FAR
                                                        : DWRITE_PARAGRAPH_ALIGNMENT_CENTER);
}

void renderer::fill_rect(const rect& r) {
    // A fully transparent fill draws nothing.
    if (fill_color_.a == 0.0f) return;
    // The size is widened by grow, the same way as widget clips, so filled edges reach the clip
    // edge.
    target_->FillRectangle(rect_f(float(r.x), float(r.y), float(r.x) + grow(r.width, scale_x),
                                  float(r.y) + grow(r.height, scale_y)),
                           fill_brush_);
}

void renderer::draw_rect(const rect& r) {
    if (stroke_color_.a == 0.0f || stroke_width_ == 0.0f) return;
    const float half = stroke_width_ * 0.5f;
    target_->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    // Insetting by half the stroke keeps the stroke inside r. Example: width 1 on (0, 0, 10, 10)
    // strokes 0.5 to 9.5, covering pixels 0 through 9.
    target_->DrawRectangle(rect_f(r.x + half, r.y + half, r.x + r.width - half, r.y + r.height - half),
                           stroke_brush_, stroke_width_,
                           stroke_style_ == 1   ? dotted_
                           : stroke_style_ == 2 ? dashed_
                                                : nullptr);
    target_->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
}

void renderer::draw_line(point a, point b) {
    if (stroke_color_.a == 0.0f || stroke_width_ == 0.0f) return;
    const float half = stroke_width_ * 0.5f;
    // The fractional part of half the width: 0.5 for widths 1 and 3, 0 for 2. Odd widths are moved
    // onto pixel centres so the aliased line covers whole pixels.
    const float o = half - std::floor(half);
    target_->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    target_->DrawLine(D2D1::Point2F(a.x + o, a.y + o), D2D1::Point2F(b.x + o, b.y + o), stroke_brush_,
                      stroke_width_,
                      stroke_style_ == 1   ? dotted_
                      : stroke_style_ == 2 ? dashed_
                                           : nullptr);
    target_->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
}

// Straight on the target: a rounded shape has no edge to snap to pixels.
void renderer::fill_rounded_rect(const rect& r, float radius) {
    if (fill_color_.a == 0.0f) return;
    target_->FillRoundedRectangle(
        D2D1::RoundedRect(rect_f(float(r.x), float(r.y), float(r.x + r.width), float(r.y + r.height)), radius,
                          radius),
        fill_brush_);
}

// Takes the edges as given: no inset by half the stroke and no dash style.
void renderer::draw_rounded_outline(float left, float top, float right, float bottom, float radius) {
    if (stroke_color_.a == 0.0f || stroke_width_ == 0.0f) return;
    target_->DrawRoundedRectangle(D2D1::RoundedRect(rect_f(left, top, right, bottom), radius, radius), stroke_brush_,
                                  stroke_width_, nullptr);
}

void renderer::fill_circle(point c, float radius, const rect& clip) {
    if (fill_color_.a == 0.0f) return;
    // An all-zero clip means no clip; any other clip is in the widget's local DIPs.
    const bool clipped = !clip.is_zero();
    if (clipped)
        push_local_clip(
            rect_f(float(clip.x), float(clip.y), float(clip.x + clip.width), float(clip.y + clip.height)),
            D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    target_->FillEllipse(D2D1::Ellipse(D2D1::Point2F(float(c.x), float(c.y)), radius, radius), fill_brush_);
    if (clipped) pop_clip();
}

void renderer::fill_gradient_rect(const rect& r, const color& top, const color& bottom) {
    // A vertical gradient from r.y (top colour) to r.y + r.height (bottom colour), clamped beyond.
    // Unlike the other fills it draws even when both colours are transparent.
    const D2D1_GRADIENT_STOP stops[2] = {{0.0f, d2d(top)}, {1.0f, d2d(bottom)}};
    ID2D1GradientStopCollection* collection = nullptr;
    // The stops and the brush are made and released on every call; any failure draws nothing.
    if (FAILED(target_->CreateGradientStopCollection(stops, 2, D2D1_GAMMA_2_2, D2D1_EXTEND_MODE_CLAMP,
                                                     &collection)))
        return;
    ID2D1LinearGradientBrush* brush = nullptr;
    if (SUCCEEDED(target_->CreateLinearGradientBrush(
            D2D1::LinearGradientBrushProperties(D2D1::Point2F(0, float(r.y)),
                                                D2D1::Point2F(0, float(r.y + r.height))),
            collection, &brush))) {
        target_->FillRectangle(rect_f(float(r.x), float(r.y), float(r.x + r.width), float(r.y + r.height)),
                               brush);
        brush->Release();
    }
    collection->Release();
}

void renderer::draw_image(point p, image& img, float opacity) {
    if (!img.loaded()) return;
    // Drawn at the image's DIP size, not its pixel size.
    const size s = img.dip_size();
    target_->DrawBitmap(img.get_bitmap(*this),
                        rect_f(float(p.x), float(p.y), float(p.x + s.width), float(p.y + s.height)), opacity,
                        D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, nullptr);
}

void renderer::draw_image_in_rect(const rect& r, image& img, float opacity) {
    if (!img.loaded()) return;
    target_->DrawBitmap(img.get_bitmap(*this),
                        rect_f(float(r.x), float(r.y), float(r.x + r.width), float(r.y + r.height)), opacity,
                        D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, nullptr);
}

void renderer::draw_image_part(point p, image& img, const rect& src, float opacity) {
    draw_image_part_in_rect(rect(p.x, p.y, src.width, src.height), img, src, opacity);
}

void renderer::draw_image_part_in_rect(const rect& r, image& img, const rect& src, float opacity) {
    if (!img.loaded()) return;
    // src is in DIPs and the bitmap in pixels: with scale 2, src (4, 4, 8, 8) reads bitmap pixels
    // 8 to 24 on both axes.
    const float s = img.scale();
    const D2D1_RECT_F source =
        rect_f(src.x * s, src.y * s, (src.x + src.width) * s, (src.y + src.height) * s);
    target_->DrawBitmap(img.get_bitmap(*this),
                        rect_f(float(r.x), float(r.y), float(r.x + r.width), float(r.y + r.height)), opacity,
                        D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, &source);
}

// The caller owns the returned layout and must Release it; null on failure.
IDWriteTextLayout* renderer::make_layout(std::string_view text, float width, float height, bool underline,
                                         const std::vector<text_run>& runs) {
    const std::wstring wide = to_utf16(text);
    IDWriteTextLayout* layout = nullptr;
    if (FAILED(write_factory_->CreateTextLayout(wide.c_str(), UINT32(wide.size()), text_format_, width,
                                                height, &layout)))
        return nullptr;
    // The renderer's font applies to the whole text first; runs then override their own ranges.
    const DWRITE_TEXT_RANGE all{0, UINT32(wide.size())};
    layout->SetFontWeight(font_weight_, all);
    layout->SetFontStyle(font_style_, all);
    if (!font_family_.empty()) layout->SetFontFamilyName(font_family_.c_str(), all);
    layout->SetFontSize(font_size_, all);
    if (underline) layout->SetUnderline(TRUE, all);
    for (const text_run& run : runs) {
        if (run.end <= run.start) continue;
        // Run offsets count UTF-16 units of the converted text, not UTF-8 bytes.
        const DWRITE_TEXT_RANGE range{run.start, run.end - run.start};
        layout->SetFontWeight(weight_of(run.weight), range);
        layout->SetFontStyle(style_of(run.style), range);
        // Each run sets every property it has, so a run's weight, style, size and underline
        // replace the defaults even where they are zero.
        if (!run.font_name.empty()) layout->SetFontFamilyName(to_utf16(run.font_name).c_str(), range);
        layout->SetFontSize(run.font_size, range);
        layout->SetUnderline(run.underline, range);
    }
    return layout;
}

void renderer::draw_text(const rect& r, std::string_view text, const std::vector<text_run>& runs) {
    IDWriteTextLayout* layout = make_layout(text, float(r.width), float(r.height), underline_, runs);
    if (!layout) return;
    target_->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    std::vector<ID2D1SolidColorBrush*> run_brushes;
    for (const text_run& run : runs) {
        const color& c = run.text_color;
        // An all-zero colour means the run has no colour of its own and keeps text_brush_.
        if (run.end <= run.start || (c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0)) continue;
        ID2D1SolidColorBrush* brush = nullptr;
        if (SUCCEEDED(target_->CreateSolidColorBrush(d2d(c), &brush))) {
            layout->SetDrawingEffect(brush, DWRITE_TEXT_RANGE{run.start, run.end - run.start});
            run_brushes.push_back(brush);
        }
    }
    target_->DrawTextLayout(D2D1::Point2F(float(r.x), float(r.y)), layout, text_brush_,
                            D2D1_DRAW_TEXT_OPTIONS_NONE);
    // The run brushes are released only after DrawTextLayout has used them.
    for (auto* b : run_brushes) b->Release();
    layout->Release();
    target_->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
}

void renderer::draw_text_clipped(const rect& box, const rect& clip, std::string_view text) {
    // No runs and no underline, whatever set_font asked for.
    IDWriteTextLayout* layout = make_layout(text, float(box.width), float(box.height), false, {});
    if (!layout) return;
    target_->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    push_local_clip(
        rect_f(float(clip.x), float(clip.y), float(clip.x + clip.width), float(clip.y + clip.height)),
        D2D1_ANTIALIAS_MODE_ALIASED);
    target_->DrawTextLayout(D2D1::Point2F(float(box.x), float(box.y)), layout, text_brush_,
                            D2D1_DRAW_TEXT_OPTIONS_NONE);
    pop_clip();
    layout->Release();
    target_->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
}

size renderer::measure_text(std::string_view text, size max, const std::vector<text_run>& runs) {
    // A zero width or height means unbounded in that direction.
    IDWriteTextLayout* layout = make_layout(text, max.width ? float(max.width) : FLT_MAX,
                                            max.height ? float(max.height) : FLT_MAX, false, runs);
    if (!layout) return {};
    DWRITE_TEXT_METRICS m{};
    size result;
    if (SUCCEEDED(layout->GetMetrics(&m)))
        result = {std::int32_t(m.widthIncludingTrailingWhitespace + 1.0f), std::int32_t(m.height + 1.0f)};
    layout->Release();
    return result;
}

rect renderer::measure_text_range(std::string_view text, std::uint32_t start, std::uint32_t end, size box,
                                  const std::vector<text_run>& runs) {
    // An empty or inverted range gives the zero rectangle without building a layout.
    if (start >= end) return {};
    IDWriteTextLayout* layout = make_layout(text, float(box.width), float(box.height), false, runs);
    if (!layout) return {};
    rect result;
    UINT32 count = 0;
    // The first call passes no buffer and only learns how many boxes the range needs.
    HRESULT hr = layout->HitTestTextRange(start, end - start, 0, 0, nullptr, 0, &count);
    // Wine answers E_NOTIMPL: no boxes, the zero rectangle.
    if ((hr == HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) || SUCCEEDED(hr)) && count > 0) {
        std::vector<DWRITE_HIT_TEST_METRICS> boxes(count);
        if (SUCCEEDED(layout->HitTestTextRange(start, end - start, 0, 0, boxes.data(), count, &count)) &&
            count > 0) {
            // The result is the union of all boxes, so a range over several lines spans from the
            // leftmost to the rightmost box.
            float l = FLT_MAX, t = FLT_MAX, r = -FLT_MAX, b = -FLT_MAX;
            for (UINT32 i = 0; i < count; ++i) {
                l = std::min(l, boxes[i].left);
                t = std::min(t, boxes[i].top);
                r = std::max(r, boxes[i].left + boxes[i].width);
                b = std::max(b, boxes[i].top + boxes[i].height);
            }
            result =
                rect(round_half_away(l), round_half_away(t), round_half_away(r - l), round_half_away(b - t));
        }
    }
    layout->Release();
    return result;
}

std::vector<float> renderer::get_cluster_widths(std::string_view text, std::vector<std::uint32_t>* cluster_units) {
    // widths[0] is 0 and widths[i + 1] is the width of cluster i; cluster_units gets each
    // cluster's length in UTF-16 units. Failure still returns the single leading 0.
    std::vector<float> widths{0.0f};
    if (cluster_units) cluster_units->clear();
    IDWriteTextLayout* layout = make_layout(text, 0.0f, 0.0f, false, {});
    if (!layout) return widths;
    UINT32 count = 0;
    // One entry per UTF-16 unit is always enough.
    std::vector<DWRITE_CLUSTER_METRICS> clusters(std::max<std::size_t>(to_utf16(text).size(), 1));
    if (SUCCEEDED(layout->GetClusterMetrics(clusters.data(), UINT32(clusters.size()), &count))) {
        for (UINT32 i = 0; i < count && i < clusters.size(); ++i) {
            widths.push_back(clusters[i].width);
            if (cluster_units) cluster_units->push_back(clusters[i].length);
        }
    }
    layout->Release();
    return widths;
}

}  // namespace twsdk::ui
