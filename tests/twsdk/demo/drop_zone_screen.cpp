// A drop zone: a box that lights up while files are dragged over it and,
// below it, the paths of the files dropped on the window, one a line. The
// screen starts with a drop through the window's own drop target of two
// files every Windows has, written once with "/", and a folder, which is
// left out.
#include <string>
#include <vector>

#include "../hdrop_data.h"
#include "demo_screens.h"
#include "twsdk/ui/core/text_conversion.h"
#include "twsdk/ui/platform/drop_target.h"

namespace demo {

namespace {

using namespace twsdk::ui;

class zone : public widget {
public:
    explicit zone(window& owner) : owner_(owner) {
        auto& events = event_registry::instance();
        events.connect(this, this, event_id::paint, &zone::paint);
        // Entered (1) lights the box; left (2) and dropped (0) end the drag.
        events.connect(this, this, event_id::drag_drop, [this](const event_info& e) {
            lit_ = e.detail == 1;
            redraw(false);
        });
    }

private:
    void paint() {
        renderer& r = *owner_.get_renderer();
        const rect all(0, 0, bounds().width, bounds().height);
        r.set_fill_color(style.get_color(lit_ ? "button_color_toggle" : "button_color_normal"));
        r.fill_rect(all);
        r.set_stroke(style.get_color("button_border_color_focus"), 1.0f);
        r.draw_rect(all);
        r.set_font("Tahoma", 12.0f, 2, 0, false);
        r.set_text_color(style.get_color("button_font_color"));
        r.set_text_alignment(1, 0);
        r.draw_text(all, "Drop files here", {});
    }

    window& owner_;
    bool lit_ = false;
};

class drop_zone_window : public window {
public:
    drop_zone_window() : zone_(*this) {}

    void build() {
        create("Drop zone", rect(0, 0, 360, 200), 0);
        paint_backdrop(*this, "Drop zone");
        auto& events = event_registry::instance();
        events.connect(&root(), this, event_id::paint, &drop_zone_window::paint_list);
        // The window hears every drop, wherever it lands.
        events.connect(this, this, event_id::drag_drop, [this](const event_info& e) {
            if (e.detail != 0 || !e.data) return;
            dropped_.clear();
            for (const std::wstring& path : *reinterpret_cast<const std::vector<std::wstring>*>(e.data))
                dropped_ += to_utf8(path) + "\n";
            root().redraw(false);
        });
        widget::create_child(root(), zone_, rect(10, 36, 340, 60));

        ui_test::hdrop_data sample(
            {L"C:\\windows\\system32\\kernel32.dll", L"C:/windows/notepad.exe", L"C:\\windows"});
        DWORD effect = DROPEFFECT_COPY;
        native().drop_target()->Drop(&sample, 0, POINTL{}, &effect);
    }

private:
    void paint_list() {
        renderer& r = *get_renderer();
        r.set_font("Tahoma", 11.0f, 0, 0, false);
        r.set_text_color(root().style.get_color("label_font_color"));
        r.set_text_alignment(0, 1);
        r.draw_text(rect(10, 104, 340, 90), dropped_.empty() ? "Nothing dropped yet" : dropped_, {});
    }

    zone zone_;
    std::string dropped_;
};

}  // namespace

std::unique_ptr<window> make_drop_zone_screen() {
    return built<drop_zone_window>();
}

}  // namespace demo
