// Drawing for one toolkit window: a Direct2D render target with its brushes,
// stroke styles and text format, and the clip and transform stacks that give
// each widget its own coordinates (DIPs) while it paints.
//
// The renderer draws on any ID2D1RenderTarget. A window's renderer makes an
// HWND target; tests and screenshots hand in another (a WIC bitmap target)
// and read its pixels.
#pragma once

#include <d2d1.h>
#include <dwrite.h>
#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "twsdk/ui/core/geometry.h"
#include "twsdk/ui/core/styles.h"
#include "twsdk/ui/core/text_run.h"

namespace twsdk::ui {

class native_window;
class widget;
class image;

class renderer {
public:
    // Makes the render target of a native window.
    explicit renderer(native_window& window);
    // Draws on a target made by `make_target`, called now and again whenever
    // the target is lost; dpi is the target's DPI.
    renderer(std::function<ID2D1RenderTarget*(ID2D1Factory*)> make_target, std::int32_t dpi);
    virtual ~renderer();
    renderer(const renderer&) = delete;
    renderer& operator=(const renderer&) = delete;

    // DPI and pixel size of the target (HWND targets only are resized).
    void resize(std::int32_t dpi_x, std::int32_t dpi_y, std::int32_t width_px, std::int32_t height_px);

    // The painting protocol: one begin/end pair per painted widget, nested;
    // update is the frame's update rectangle in DIPs (left, top, right,
    // bottom). false when the frame is skipped (its target was lost and
    // cannot be made now): the caller then draws nothing and ends nothing.
    bool begin_widget(const widget& w, const RECT& update);
    void end_widget();

    void set_fill_color(const color& c);
    void set_text_color(const color& c);
    void set_stroke(const color& c, float width);
    void set_stroke_style(std::int32_t style);
    void set_font(std::string_view family, float size, std::int32_t weight, std::int32_t style,
                  bool underline);
    void set_text_alignment(std::int32_t horizontal, std::int32_t vertical);

    void fill_rect(const rect& r);
    void draw_rect(const rect& r);
    void draw_line(point a, point b);
    void fill_rounded_rect(const rect& r, float radius);
    // An outline in the stroke, straight on the target (no pixel snapping).
    void draw_rounded_outline(float left, float top, float right, float bottom, float radius);
    void fill_circle(point centre, float radius, const rect& clip);
    void fill_gradient_rect(const rect& r, const color& top, const color& bottom);
    void draw_image(point p, image& img, float opacity);
    void draw_image_in_rect(const rect& r, image& img, float opacity);
    void draw_image_part(point p, image& img, const rect& source, float opacity);
    void draw_image_part_in_rect(const rect& r, image& img, const rect& source, float opacity);
    void draw_text(const rect& r, std::string_view text, const std::vector<text_run>& runs);
    void draw_text_clipped(const rect& box, const rect& clip, std::string_view text);

    size measure_text(std::string_view text, size max, const std::vector<text_run>& runs);
    // The box of a character range; the zero rectangle when the system
    // cannot hit-test text (as under Wine).
    rect measure_text_range(std::string_view text, std::uint32_t start, std::uint32_t end, size box,
                            const std::vector<text_run>& runs);

    // 0 followed by the width of each cluster of the text in the current
    // font; with cluster_units, also the UTF-16 units of each cluster (a
    // surrogate pair, or a base and its combining marks, is one cluster).
    std::vector<float> get_cluster_widths(std::string_view text, std::vector<std::uint32_t>* cluster_units = nullptr);

    ID2D1RenderTarget* target() const { return target_; }
    ID2D1Factory* factory() const { return factory_; }
    // Counts target rebuilds after a lost device.
    std::uint32_t generation() const { return generation_; }
    // Rebuilds that failed in a row: while the target is missing every frame
    // is skipped (the window is still validated) and the next one tries
    // again.
    std::uint32_t failed_rebuilds() const { return failed_rebuilds_; }

    // How the user is told when a rebuild fails a second time in a row (a
    // message box over the window unless set); the text names what failed.
    std::function<void(const std::string& text)> tell_failure;

    float scale_x = 1.0f;
    float scale_y = 1.0f;

    // Images that hold a device bitmap made for this renderer.
    std::vector<image*> images;

protected:
    // Ends the Direct2D frame; a seam for tests that force a lost device.
    virtual HRESULT end_draw();

private:
    void build();
    void create_device_resources();
    void release_device_resources();
    void recreate_target();
    // Rebuilds a lost target; false (and the failure counted, told on the
    // second) when it cannot be made.
    bool try_recreate_target();
    IDWriteTextLayout* make_layout(std::string_view text, float width, float height, bool underline,
                                   const std::vector<text_run>& runs);
    static D2D1_COLOR_F d2d(const color& c) { return D2D1::ColorF(c.r, c.g, c.b, c.a); }
    float grow(std::int32_t v, float s) const;
    void push_local_clip(const D2D1_RECT_F& local, D2D1_ANTIALIAS_MODE mode);
    void push_clip(D2D1_RECT_F r, D2D1_ANTIALIAS_MODE mode);
    void pop_clip();

    HWND hwnd_ = nullptr;
    std::function<ID2D1RenderTarget*(ID2D1Factory*)> make_target_;
    ID2D1Factory* factory_ = nullptr;
    ID2D1RenderTarget* target_ = nullptr;
    IDWriteFactory* write_factory_ = nullptr;
    ID2D1SolidColorBrush* fill_brush_ = nullptr;
    ID2D1SolidColorBrush* text_brush_ = nullptr;
    ID2D1SolidColorBrush* stroke_brush_ = nullptr;
    ID2D1StrokeStyle* dotted_ = nullptr;
    ID2D1StrokeStyle* dashed_ = nullptr;
    IDWriteTextFormat* text_format_ = nullptr;
    PAINTSTRUCT paint_{};
    bool in_paint_ = false;
    bool frame_skipped_ = false;
    std::uint32_t failed_rebuilds_ = 0;
    color fill_color_{0, 0, 0, 1};
    color text_color_{1, 1, 1, 1};
    color stroke_color_{1, 1, 1, 1};
    DWRITE_FONT_WEIGHT font_weight_ = DWRITE_FONT_WEIGHT_NORMAL;
    DWRITE_FONT_STYLE font_style_ = DWRITE_FONT_STYLE_NORMAL;
    std::wstring font_family_;
    float font_size_ = 12.0f;
    bool underline_ = false;
    float stroke_width_ = 1.0f;
    std::int32_t stroke_style_ = 0;
    std::vector<const widget*> widget_stack_;
    std::deque<D2D1_MATRIX_3X2_F> transforms_;
    std::vector<D2D1_RECT_F> clips_;  // in force, in the target's DIPs, innermost last
    std::int32_t dpi_x_ = 96;
    std::int32_t dpi_y_ = 96;
    std::uint32_t generation_ = 0;
};

}  // namespace twsdk::ui
