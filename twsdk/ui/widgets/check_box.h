// A two-state control: a state image (a strip of frames) and a caption side
// by side in one of eight arrangements. Any mouse release over it flips it;
// it announces each flip with value_changed before (phase 0) and after
// (phase 2), and can mirror its state into a bool its owner keeps.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "twsdk/ui/core/geometry.h"
#include "twsdk/ui/platform/image.h"
#include "twsdk/ui/widgets/widget.h"

namespace twsdk::ui {

// The band of a check box's strip: unchecked, checked, then both again for
// hover and for disabled, as far as the strip has bands.
std::int32_t check_box_frame(std::int32_t frames, bool checked, bool hover, bool disabled);

// Where image and text go along the check box for an arrangement (0 to 7);
// nothing for other modes, which leave both where they were.
struct check_box_places {
    std::int32_t image_x = 0;
    std::int32_t text_x = 0;
};
std::optional<check_box_places> arrange_check_box(std::int32_t mode, std::int32_t width, std::int32_t image_width,
                                                  std::int32_t gap, std::int32_t text_width);

class check_box : public widget {
public:
    check_box();
    ~check_box() override;

    // Lays image and text out inside the current rect for an arrangement:
    // 0 image then text at the left, 1 the same at the right, 2 centred,
    // 3 image at the left edge and text at the right edge; 4 to 7 the same
    // with text first. The widget's size is not changed.
    void auto_size(std::int32_t mode);
    void set_text(std::string_view text);

    virtual void paint();

    bool checked = false;
    // When set, kept equal to checked: read at every paint, written at every
    // flip. Must stay valid while it is set.
    bool* bound_flag = nullptr;

    const std::string& text() const { return text_; }
    const rect& image_rect() const { return image_rect_; }
    const rect& text_rect() const { return text_rect_; }
    std::int32_t alignment_mode() const { return alignment_mode_; }
    bool hover() const { return hover_; }
    // The state picture (loaded by auto_size), for subclasses that paint it
    // their own way.
    image& state_image() const { return *image_; }

private:
    void on_created();
    void flip();
    void restyle(const event_info& e);

    std::string text_;
    rect image_rect_;
    rect text_rect_;
    std::int32_t text_gap_ = 5;
    bool hover_ = false;
    std::int32_t image_width_ = 0;
    std::int32_t frame_height_ = 0;
    std::int32_t alignment_mode_ = 0;
    std::unique_ptr<image> image_;
};

}  // namespace twsdk::ui
