/*
 * Tests the image class on PNG bytes built with red_png and on the theme's own pictures. Loading
 * turns pixels and a scale into a size in DIPs, and frames split that height into bands. Device
 * bitmaps are made per renderer through get_bitmap, and the image and each bitmap_canvas's images
 * list keep track of each other so that either one can be destroyed first. filter_multiply changes
 * the stored pixels, which the tests read back through lock_pixels and unlock_pixels.
 */
#include "twsdk/ui/platform/image.h"

#include <gtest/gtest.h>

#include <thread>

#include "twsdk/ui/core/styles.h"
#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

// A PNG of w x h opaque red pixels.
std::vector<std::uint8_t> red_png(int w, int h) {
    return strip_png({0xFF0000}, w, h);
}

TEST(Image, LoadAndSize) {
    image img;
    const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Nine bytes that are not a PNG fail to load and leave the image unloaded, and an empty
    // image_value fails too.
    EXPECT_FALSE(img.load_png(junk, sizeof(junk), 1.0f));
    EXPECT_FALSE(img.loaded());
    EXPECT_FALSE(img.load(image_value{}));

    const auto png = red_png(64, 32);
    ASSERT_TRUE(img.load_png(png.data(), std::uint32_t(png.size()), 4.0f));
    // The DIP size is the pixel size divided by the scale. At scale 4, 64 x 32 pixels give 16 x 8.
    // At scale 3 they give 21.33 x 10.67, which comes out as 21 x 10, so the parts are truncated,
    // not rounded.
    EXPECT_EQ(img.dip_size(), (size{16, 8}));
    ASSERT_TRUE(img.load_png(png.data(), std::uint32_t(png.size()), 3.0f));
    EXPECT_EQ(img.dip_size(), (size{21, 10}));
}

// Values that name no picture carry frames 0 and scale 0: sizes come out
// as one band at scale 1 instead of a division by zero.
TEST(Image, ZeroFramesAndScaleAreSafe) {
    image img;
    const auto png = red_png(8, 6);
    // A scale of 0 still loads and reads back as 1, so the DIP size equals the 8 x 6 pixel size.
    ASSERT_TRUE(img.load_png(png.data(), std::uint32_t(png.size()), 0.0f));
    EXPECT_EQ(img.scale(), 1.0f);
    EXPECT_EQ(img.dip_size(), (size{8, 6}));
    // Zero frames count as one band, so the frame is the whole picture. With 2 frames, the 6 rows
    // split into bands 3 high.
    EXPECT_EQ(frame_size(img, 0), (size{8, 6}));
    EXPECT_EQ(frame_size(img, 2), (size{8, 3}));
    theme sheet;
    EXPECT_EQ(sheet.get_image("dropdown_icon_image").frames, 0) << "the theme value that carries the zeros";
}

TEST(Image, TheDefaultThemesPicturesDecode) {
    theme sheet;
    // Each picture must decode, and its height must split evenly into its frames, so that no row
    // is lost to rounding in frame_size.
    for (const style_key& key : {style_key("checkbox_image"), style_key("scroll_button_arrow_image"),
                                 style_key("message_popup_image"), style_key("node_port_input_image")}) {
        SCOPED_TRACE(key.name);
        image img;
        const image_value v = sheet.get_image(key);
        ASSERT_TRUE(img.load(v));
        EXPECT_EQ(frame_size(img, v.frames).height * v.frames, img.dip_size().height);
    }
}

// The cache: one device bitmap per renderer, the same one on every call,
// gone with its renderer; either side may die first.
TEST(Image, BitmapCachePerRenderer) {
    const auto png = red_png(4, 4);
    auto img = std::make_unique<image>();
    ASSERT_TRUE(img->load_png(png.data(), std::uint32_t(png.size()), 1.0f));
    // The first renderer lives on the heap so that it can be destroyed halfway through. The second
    // lives until the end of the test.
    auto one = std::make_unique<bitmap_canvas>(8, 8, 96);
    bitmap_canvas two(8, 8, 96);

    // The same renderer gets the same bitmap pointer back, and a second renderer gets its own. The
    // image then counts two bitmaps, and the first renderer lists this image once.
    ID2D1Bitmap* first = img->get_bitmap(one->draw());
    EXPECT_EQ(img->get_bitmap(one->draw()), first);
    ID2D1Bitmap* second = img->get_bitmap(two.draw());
    EXPECT_NE(second, first);
    EXPECT_EQ(img->device_bitmap_count(), 2u);
    EXPECT_EQ(one->draw().images.size(), 1u);

    // Destroying a renderer removes only its own bitmap from the image. The other renderer's
    // bitmap stays the same pointer.
    one.reset();
    EXPECT_EQ(img->device_bitmap_count(), 1u);
    EXPECT_EQ(img->get_bitmap(two.draw()), second);

    widget w;
    w.create(rect(0, 0, 8, 8));
    // The 4 x 4 red picture drawn at (2, 2) covers pixels 2 to 5 on each axis, so (3, 3) must be
    // red.
    two.draw().begin_widget(w, RECT{0, 0, 8, 8});
    two.draw().draw_image(point{2, 2}, *img, 1.0f);
    two.draw().end_widget();
    EXPECT_EQ(two.pixel(3, 3), red_px);

    // Dropping the device bitmaps also leaves the image unloaded and removes it from the
    // renderer's list.
    img->drop_device_bitmaps();
    EXPECT_FALSE(img->loaded());
    EXPECT_EQ(img->device_bitmap_count(), 0u);
    EXPECT_TRUE(two.draw().images.empty());

    // The image is reloaded and uploaded again, then destroyed while the renderer lives, so the
    // renderer's list has to be emptied by the image.
    ASSERT_TRUE(img->load_png(png.data(), std::uint32_t(png.size()), 1.0f));
    img->get_bitmap(two.draw());
    img.reset();
    EXPECT_TRUE(two.draw().images.empty()) << "the image unlinked itself";

    // Drawing an image that was never loaded makes no device bitmap.
    image unloaded;
    two.draw().begin_widget(w, RECT{0, 0, 8, 8});
    two.draw().draw_image(point{0, 0}, unloaded, 1.0f);
    two.draw().end_widget();
    EXPECT_EQ(unloaded.device_bitmap_count(), 0u);
}

TEST(Image, FilterMultiply) {
    const auto png = red_png(8, 4);
    image img;
    ASSERT_TRUE(img.load_png(png.data(), std::uint32_t(png.size()), 1.0f));
    bitmap_canvas canvas(8, 8, 96);
    img.get_bitmap(canvas.draw());  // the upload must reach this bitmap too

    // Copies only width x 4 bytes of each row and skips any stride padding, so the copies are
    // tight 8 x 4 pixel rows that can be compared whole and indexed as (y * 8 + x) * 4.
    auto pixels = [&] {
        pixel_data pd;
        img.lock_pixels(pd);
        std::vector<std::uint8_t> copy;
        for (int y = 0; y < pd.height; ++y)
            copy.insert(copy.end(), pd.data + y * pd.stride, pd.data + y * pd.stride + pd.width * 4);
        img.unlock_pixels(pd);
        return copy;
    };
    const auto before = pixels();
    // An empty rect covers the whole picture, as the factor-2 call below shows, and factors of 1
    // leave every byte as it was.
    img.filter_multiply(color(1, 1, 1, 1), rect());
    EXPECT_EQ(pixels(), before);

    // The area is 3 x 1 pixels: columns 2 to 4 of row 0.
    img.filter_multiply(color(1, 1, 1, 0.5f), rect(2, 0, 3, 1));
    const auto after = pixels();
    auto at = [&](int x, int y) { return &after[(std::size_t(y) * 8 + x) * 4]; };
    // An alpha factor of 0.5 gives 255 x 0.5 = 127.5, which is stored as 127.
    EXPECT_EQ(at(2, 0)[3], 127);
    EXPECT_EQ(at(4, 0)[3], 127);
    EXPECT_EQ(at(5, 0)[3], 255) << "the area ends before x + width";
    EXPECT_EQ(at(2, 1)[3], 255) << "the area ends before y + height";
    EXPECT_EQ(at(1, 0)[3], 255);
    EXPECT_EQ(at(2, 0)[2], 255) << "colour channels by their own factors";

    // With factor 2 over the whole picture, 255 saturates at 255, and the alpha of 127 left by the
    // earlier call doubles to 254.
    img.filter_multiply(color(2, 2, 2, 2), rect());
    const auto bright = pixels();
    EXPECT_EQ(bright[3], 255) << "factors above 1 saturate";
    EXPECT_EQ(bright[2], 255);
    EXPECT_EQ(bright[(2 * 4) + 3], 254) << "127 doubled";

    // The area starting at (6, 3) with width 100 is clipped to the 8 x 4 picture, so only columns
    // 6 and 7 of row 3 change. Byte 2 there goes from 255 to 127, and row 2 keeps 255.
    img.filter_multiply(color(0.5f, 0.5f, 0.5f, 1), rect(6, 3, 100, 100));
    const auto edge = pixels();
    EXPECT_EQ(edge[(std::size_t(3) * 8 + 7) * 4 + 2], 127) << "an area past the picture stops at its edge";
    EXPECT_EQ(edge[(std::size_t(2) * 8 + 7) * 4 + 2], 255);
}

// Whichever comes first, an image or a window, the thread ends up in OLE's
// single-threaded apartment, so file drops can be registered.
TEST(Image, ImageBeforeWindowKeepsTheOleApartment) {
    // These defaults would make the checks fail if the thread's calls never ran.
    HRESULT drop_result = E_FAIL;
    APTTYPE type = APTTYPE_MTA;
    APTTYPEQUALIFIER qualifier{};
    // A new thread starts with no apartment, so the image is made first and the window second, on
    // a clean thread.
    std::thread([&] {
        image img;
        window win;
        win.create("ole", rect(0, 0, 10, 10), 0);
        CoGetApartmentType(&type, &qualifier);
        // OleInitialize returns S_FALSE when OLE is already set up on the thread. Any success is
        // balanced with OleUninitialize.
        drop_result = OleInitialize(nullptr);
        if (SUCCEEDED(drop_result)) OleUninitialize();
    }).join();
    EXPECT_TRUE(type == APTTYPE_STA || type == APTTYPE_MAINSTA) << type;
    EXPECT_EQ(drop_result, S_FALSE) << "OLE was already initialised on the thread";
}

}  // namespace
