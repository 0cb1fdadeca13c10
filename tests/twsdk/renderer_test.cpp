// Drawing checked by reading the pixels of a WIC bitmap target.
#include "twsdk/ui/platform/renderer.h"

#include <gtest/gtest.h>

#include "twsdk/ui/core/exception.h"
#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

constexpr color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);

// A widget tree in a hidden window, painted into a canvas: root (200 x 100)
// > panel red (10, 10, 60, 40) > inner blue (20, 10, 20, 20); a hidden green
// sibling over the panel; a disabled green box elsewhere (disabled widgets
// still paint).
struct painted_tree : ::testing::Test {
    window win;
    widget panel, inner, hidden, disabled;
    renderer* target = nullptr;

    void SetUp() override {
        win.create("tree", rect(0, 0, 200, 100), 0);
        widget::create_child(win.root(), panel, rect(10, 10, 60, 40));
        widget::create_child(panel, inner, rect(20, 10, 20, 20));
        widget::create_child(win.root(), hidden, rect(10, 10, 60, 40));
        widget::create_child(win.root(), disabled, rect(100, 50, 30, 30));
        hidden.set_visible(false);
        disabled.set_enabled(false);
        paint_with(panel, target, red);
        paint_with(inner, target, blue);
        paint_with(hidden, target, green);
        paint_with(disabled, target, green);
    }

    // Paints the whole tree at dpi and returns the canvas.
    std::unique_ptr<bitmap_canvas> paint(std::int32_t dpi, RECT update = {0, 0, 200, 100}) {
        auto canvas = std::make_unique<bitmap_canvas>(dips_to_pixels(200, dpi), dips_to_pixels(100, dpi), dpi);
        target = &canvas->draw();
        win.paint_widget(*target, win.root(), update);
        return canvas;
    }
};

TEST_F(painted_tree, PixelsAt96And144Dpi) {
    // Points in DIPs and the colour expected there.
    const struct {
        int x, y;
        std::uint32_t px;
    } samples[] = {
        {5, 5, clear_px},     {12, 12, red_px},   {68, 48, red_px},   {71, 30, clear_px},
        {32, 22, blue_px},    {49, 39, blue_px},  {51, 41, red_px},   {115, 65, green_px},
        {150, 20, clear_px},
    };
    for (std::int32_t dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        auto canvas = paint(dpi);
        for (const auto& s : samples) {
            const int px = s.x * dpi / 96, py = s.y * dpi / 96;
            EXPECT_EQ(canvas->pixel(px, py), s.px) << "at DIP " << s.x << "," << s.y;
        }
        EXPECT_FLOAT_EQ(canvas->draw().scale_x, dpi / 96.0f);
    }
}

TEST_F(painted_tree, UpdateRectangleCullsAndClips) {
    // Only the top-left 20 x 20 DIPs are repainted.
    auto canvas = paint(144, RECT{0, 0, 20, 20});
    EXPECT_EQ(canvas->pixel(15 * 3 / 2, 15 * 3 / 2), red_px);
    EXPECT_EQ(canvas->pixel(25 * 3 / 2, 15 * 3 / 2), clear_px) << "clipped to the update rectangle";
    EXPECT_EQ(canvas->pixel(115 * 3 / 2, 65 * 3 / 2), clear_px) << "culled";
}

// A child scrolled out of its parent (as a scroll bar's content is) is cut
// at the parent's edges, also where it lies wholly outside them, and also
// after text was drawn in the frame.
TEST(Renderer, ChildrenAreClippedToTheirParents) {
    window win;
    win.create("clip", rect(0, 0, 120, 120), 0);
    widget viewport, content, outside, across;
    renderer* target = nullptr;
    widget::create_child(win.root(), viewport, rect(10, 40, 100, 60));
    widget::create_child(viewport, content, rect(0, -50, 100, 200));
    widget::create_child(content, outside, rect(5, 5, 90, 30));  // at 0..30 in the window, above the viewport
    widget::create_child(content, across, rect(5, 80, 90, 40));  // 70..110: crosses the viewport's bottom
    paint_with(outside, target, red);
    paint_with(across, target, blue);
    event_registry::instance().connect(&win.root(), &win, event_id::paint, [&](const event_info&) {
        target->set_font("Tahoma", 14.0f, 2, 0, false);
        target->set_text_color(green);
        target->set_text_alignment(0, 1);
        target->draw_text(rect(0, 0, 120, 30), "Title", {});
    });
    bitmap_canvas canvas(120, 120, 96);
    target = &canvas.draw();
    win.paint_widget(*target, win.root(), RECT{0, 0, 120, 120});
    EXPECT_EQ(canvas.pixel(60, 20) & 0x00FF0000u, 0u) << "nothing of the child outside its parent";
    EXPECT_EQ(canvas.pixel(60, 80), blue_px);
    EXPECT_EQ(canvas.pixel(60, 105), clear_px) << "cut at the parent's bottom";
}

// Pixel snapping: fills grow when the scaled size rounds up; outlines are
// inset by half the stroke.
TEST(Renderer, FillGrowthAndOutlines) {
    bitmap_canvas canvas(30, 30, 144);
    renderer& r = canvas.draw();
    widget w;
    w.create(rect(0, 0, 20, 20));
    r.begin_widget(w, RECT{0, 0, 20, 20});
    r.set_fill_color(color(0, 0, 0, 0));
    r.fill_rect(rect(0, 0, 20, 20));  // alpha 0: nothing
    r.set_fill_color(red);
    r.fill_rect(rect(0, 0, 3, 1));  // 3 * 1.5 = 4.5: grows to 4 DIPs = 6 px
    r.fill_rect(rect(0, 4, 2, 1));  // 2 * 1.5 = 3.0: stays 2 DIPs = 3 px
    r.set_stroke(blue, 0);
    r.draw_rect(rect(0, 10, 8, 8));  // width 0: nothing
    r.end_widget();
    EXPECT_EQ(canvas.pixel(5, 0), red_px);
    EXPECT_EQ(canvas.pixel(6, 0), clear_px);
    EXPECT_EQ(canvas.pixel(2, 6), red_px);
    EXPECT_EQ(canvas.pixel(3, 6), clear_px);
    EXPECT_EQ(canvas.pixel(1, 16), clear_px);

    bitmap_canvas plain(20, 20, 96);
    renderer& p = plain.draw();
    p.begin_widget(w, RECT{0, 0, 20, 20});
    p.set_stroke(blue, 2);
    p.draw_rect(rect(0, 0, 10, 10));  // strokes (1, 1, 9, 9): pixels 0..9
    p.set_stroke(green, 1);
    p.draw_line(point{0, 15}, point{15, 15});  // at y 15.5: pixel row 15
    p.end_widget();
    EXPECT_EQ(plain.pixel(0, 5), blue_px);
    EXPECT_EQ(plain.pixel(9, 5), blue_px);
    EXPECT_EQ(plain.pixel(10, 5), clear_px);
    EXPECT_EQ(plain.pixel(5, 5), clear_px);
    EXPECT_EQ(plain.pixel(5, 15), green_px);
    EXPECT_EQ(plain.pixel(5, 14), clear_px);
}

TEST(Renderer, CircleClipAndGradient) {
    bitmap_canvas canvas(40, 40, 96);
    renderer& r = canvas.draw();
    widget w;
    w.create(rect(0, 0, 40, 40));
    r.begin_widget(w, RECT{0, 0, 40, 40});
    r.set_fill_color(red);
    r.fill_circle(point{10, 10}, 8, rect(0, 0, 10, 40));
    r.fill_circle(point{30, 10}, 8, rect());
    r.fill_gradient_rect(rect(0, 20, 40, 20), color(0, 0, 0, 1), color(1, 1, 1, 1));
    r.end_widget();
    EXPECT_EQ(canvas.pixel(6, 10), red_px);
    EXPECT_EQ(canvas.pixel(14, 10), clear_px) << "cut by the clip";
    EXPECT_EQ(canvas.pixel(34, 10), red_px) << "no clip";
    const std::uint32_t top = canvas.pixel(20, 21), bottom = canvas.pixel(20, 38);
    EXPECT_LT(top & 0xff, 0x40u);
    EXPECT_GT(bottom & 0xff, 0xc0u);
}

TEST(Renderer, TextIsDrawnAndMeasured) {
    bitmap_canvas canvas(120, 40, 96);
    renderer& r = canvas.draw();
    widget w;
    w.create(rect(0, 0, 120, 40));
    r.set_font("Tahoma", 20.0f, 2, 0, false);
    r.set_text_color(color(1, 1, 1, 1));
    r.set_text_alignment(0, 1);
    const size one_line = r.measure_text("Lumivane", size{0, 0}, {});
    EXPECT_GT(one_line.width, 40);
    EXPECT_GT(one_line.height, 15);
    const size wrapped = r.measure_text("Lumivane Lumivane", size{one_line.width, 0}, {});
    EXPECT_GT(wrapped.height, one_line.height) << "wraps at the word";

    r.begin_widget(w, RECT{0, 0, 120, 40});
    r.draw_text(rect(0, 0, 120, 40), "Lumivane", {});
    r.end_widget();
    int lit = 0;
    for (std::uint8_t v : canvas.pixels()) lit += v > 128;
    EXPECT_GT(lit, 50) << "text reached the pixels";
}

// The box of a character range: where the system can hit-test text, the
// range's glyphs (a range that wraps encloses both line pieces); where it
// cannot (Wine answers E_NOTIMPL), exactly the zero rectangle for every
// range, never a guess. An empty range is always the zero rectangle.
TEST(Renderer, TextRangeMeasureBoxesOrFallsBackToZero) {
    bitmap_canvas canvas(10, 10, 96);
    renderer& r = canvas.draw();
    r.set_font("Tahoma", 12.0f, 0, 0, false);
    EXPECT_EQ(r.measure_text_range("abc", 1, 1, size{100, 20}, {}), rect());
    const size abc = r.measure_text("abc", size{0, 0}, {});
    const size line = r.measure_text("abc def", size{0, 0}, {});
    const rect first = r.measure_text_range("abc def", 0, 3, size{100, 20}, {});
    const rect second = r.measure_text_range("abc def", 4, 7, size{100, 20}, {});
    // "abc def" cut after "abc ": the range over the cut spans two lines.
    const rect wrapped = r.measure_text_range("abc def", 2, 6, size{abc.width + 2, 60}, {});
    if (first == rect()) {
        EXPECT_EQ(second, rect()) << "hit-testing works for one range and not another";
        EXPECT_EQ(wrapped, rect());
        return;
    }
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 0);
    EXPECT_NEAR(first.width, abc.width - 1, 2);
    EXPECT_NEAR(first.height, line.height - 1, 2);
    EXPECT_GT(second.x, first.x + first.width);
    EXPECT_NEAR(second.x + second.width, line.width - 1, 2);
    EXPECT_EQ(second.y, first.y);
    EXPECT_GT(wrapped.height, first.height) << "both line pieces are enclosed";
}

// A lost device (forced through the end-of-frame seam) rebuilds the target
// and its brushes; the next frame draws again.
class losing_renderer : public renderer {
public:
    using renderer::renderer;
    int lose_next = 0;

protected:
    HRESULT end_draw() override {
        const HRESULT hr = renderer::end_draw();
        if (lose_next > 0) {
            --lose_next;
            return D2DERR_RECREATE_TARGET;
        }
        return hr;
    }
};

TEST(Renderer, LostTargetIsRecreated) {
    com_apartment apartment;
    IWICImagingFactory* wic = nullptr;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IWICImagingFactory, reinterpret_cast<void**>(&wic)));
    IWICBitmap* bitmap = nullptr;
    ASSERT_HRESULT_SUCCEEDED(wic->CreateBitmap(10, 10, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, &bitmap));
    int targets_made = 0;
    {
        losing_renderer r(
            [&](ID2D1Factory* f) -> ID2D1RenderTarget* {
                ++targets_made;
                ID2D1RenderTarget* t = nullptr;
                f->CreateWicBitmapRenderTarget(bitmap, D2D1::RenderTargetProperties(), &t);
                return t;
            },
            96);
        widget w;
        w.create(rect(0, 0, 10, 10));
        r.lose_next = 1;
        r.begin_widget(w, RECT{0, 0, 10, 10});
        r.end_widget();
        EXPECT_EQ(targets_made, 2);
        EXPECT_EQ(r.generation(), 1u);
        r.begin_widget(w, RECT{0, 0, 10, 10});
        r.set_fill_color(red);
        r.fill_rect(rect(0, 0, 10, 10));
        r.end_widget();
        EXPECT_EQ(r.generation(), 1u);
    }
    std::uint8_t px[4] = {};
    WICRect one{5, 5, 1, 1};
    bitmap->CopyPixels(&one, 4, 4, px);
    EXPECT_EQ(px[2], 255) << "the rebuilt target draws";
    bitmap->Release();
    wic->Release();
}

// A rebuild that fails ends only its frame: the next frame is skipped while
// the target cannot be made and tries again; the second failure in a row is
// told once, naming what failed; a later success draws again.
TEST(Renderer, FailedRebuildSkipsFramesAndIsToldOnTheSecondFailure) {
    com_apartment apartment;
    IWICImagingFactory* wic = nullptr;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IWICImagingFactory, reinterpret_cast<void**>(&wic)));
    IWICBitmap* bitmap = nullptr;
    ASSERT_HRESULT_SUCCEEDED(wic->CreateBitmap(10, 10, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, &bitmap));
    int refusals = 0;
    std::vector<std::string> told;
    {
        losing_renderer r(
            [&](ID2D1Factory* f) -> ID2D1RenderTarget* {
                if (refusals > 0) {
                    --refusals;
                    return nullptr;
                }
                ID2D1RenderTarget* t = nullptr;
                f->CreateWicBitmapRenderTarget(bitmap, D2D1::RenderTargetProperties(), &t);
                return t;
            },
            96);
        r.tell_failure = [&](const std::string& text) { told.push_back(text); };
        widget w;
        w.create(rect(0, 0, 10, 10));
        r.lose_next = 1;
        refusals = 3;
        ASSERT_TRUE(r.begin_widget(w, RECT{0, 0, 10, 10}));
        r.end_widget();  // lost, and the rebuild fails: no exception
        EXPECT_EQ(r.failed_rebuilds(), 1u);
        EXPECT_EQ(r.target(), nullptr);
        EXPECT_TRUE(told.empty()) << "one failure is retried quietly";
        r.set_fill_color(red);  // outside a frame, without brushes: kept for later
        r.resize(96, 96, 10, 10);

        EXPECT_FALSE(r.begin_widget(w, RECT{0, 0, 10, 10})) << "the frame is skipped";
        EXPECT_EQ(r.failed_rebuilds(), 2u);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(std::string(tw_error::render_target)), std::string::npos) << told[0];
        EXPECT_FALSE(r.begin_widget(w, RECT{0, 0, 10, 10}));
        EXPECT_EQ(told.size(), 1u) << "told once";

        ASSERT_TRUE(r.begin_widget(w, RECT{0, 0, 10, 10})) << "the target can be made again";
        EXPECT_EQ(r.failed_rebuilds(), 0u);
        r.set_fill_color(red);
        r.fill_rect(rect(0, 0, 10, 10));
        r.end_widget();
    }
    std::uint8_t px[4] = {};
    WICRect one{5, 5, 1, 1};
    bitmap->CopyPixels(&one, 4, 4, px);
    EXPECT_EQ(px[2], 255) << "the rebuilt target draws";
    bitmap->Release();
    wic->Release();
}

TEST(Renderer, WindowRendererStartsAtTheWindowsDpi) {
    window win;
    win.create("dpi", rect(0, 0, 100, 50), 0);
    renderer* r = win.get_renderer();
    ASSERT_NE(r, nullptr);
    float dx = 0, dy = 0;
    r->target()->GetDpi(&dx, &dy);
    EXPECT_EQ(dx, float(win.native().dpi_x));
    EXPECT_FLOAT_EQ(r->scale_x, win.native().dpi_x / 96.0f);
    RECT rc{};
    GetClientRect(win.native().hwnd, &rc);
    const D2D1_SIZE_U px = static_cast<ID2D1HwndRenderTarget*>(r->target())->GetPixelSize();
    EXPECT_EQ(LONG(px.width), rc.right);
}

}  // namespace
