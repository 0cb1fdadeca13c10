// The skin's pictures as the installer sees them: decoded by the system
// (the banner is the build's own JPEG) at their pixel and DIP sizes, with
// their content where it is drawn.
#include <gtest/gtest.h>

#include "installer/app/ui/installer_skin.h"
#include "twsdk/ui/platform/image.h"

namespace {

using namespace twsdk::ui;

// 0xAARRGGBB of a decoded picture's pixel (premultiplied).
std::uint32_t pixel(image& img, int x, int y) {
    pixel_data pd;
    img.lock_pixels(pd);
    std::uint32_t v = 0;
    if (pd.data) {
        const std::uint8_t* p = pd.data + std::size_t(y) * pd.stride + std::size_t(x) * 4;
        v = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
    img.unlock_pixels(pd);
    return v;
}

TEST(InstallerSkinPictures, DecodeAtTheirSizes) {
    installer::ApplyInstallerSkin();
    const struct {
        style_key key;
        size pixels, dips, frame;
    } cases[] = {
        {"banner_image", {900, 1000}, {900, 1000}, {900, 1000}},
        {"background_image", {576, 494}, {576, 494}, {576, 494}},
        {"logo_image", {236, 72}, {118, 36}, {118, 36}},
        {"checkbox_image", {14, 28}, {14, 28}, {14, 14}},
        {"installed_check_image", {38, 72}, {19, 36}, {19, 18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.name);
        const image_value value = theme().get_image(c.key);
        image img;
        ASSERT_TRUE(img.load(value));
        EXPECT_EQ(img.pixel_size(), c.pixels);
        EXPECT_EQ(img.dip_size(), c.dips);
        EXPECT_EQ(frame_size(img, value.frames), c.frame);
    }
}

TEST(InstallerSkinPictures, BannerShowsAFlareOnADarkGround) {
    installer::ApplyInstallerSkin();
    image banner;
    ASSERT_TRUE(banner.load(theme().get_image("banner_image")));
    const std::uint32_t core = pixel(banner, 620, 300), corner = pixel(banner, 890, 990);
    for (int shift : {0, 8, 16}) {
        EXPECT_GT((core >> shift) & 0xFF, 230u) << std::hex << core;
        EXPECT_LT((corner >> shift) & 0xFF, 30u) << std::hex << corner;
    }
    EXPECT_EQ(core >> 24, 0xFFu);
}

}  // namespace
