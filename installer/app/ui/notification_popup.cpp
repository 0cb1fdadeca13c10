/*
 * Builds and runs a yes/no dialog. Setup creates the window and stacks a centred picture, the
 * message and a row of two rounded buttons, spaced by the skin's margins. It then sizes the window
 * to end below the button row and centres it. Clicks, Enter when no button has focus, and Escape
 * all end the modal loop, with 1 for YES and 0 for NO.
 */
#include "installer/app/ui/notification_popup.h"

#include "twsdk/ui/widgets/widget_support.h"

namespace installer {

using namespace twsdk::ui;

namespace {

constexpr std::uintptr_t kEnterKey = 13;
constexpr std::uintptr_t kEscapeKey = 27;
constexpr std::int32_t kResultYes = 1;
constexpr std::int32_t kResultNo = 0;
constexpr std::int32_t kButtonWidth = 100;
constexpr std::int32_t kButtonHeight = 30;
constexpr std::int32_t kButtonGap = 20;
constexpr std::int32_t kMessageHeight = 100;

}  // namespace

NotificationPopup::NotificationPopup() : button_flow(1, false, false), image(std::make_unique<twsdk::ui::image>()) {}

NotificationPopup::~NotificationPopup() {
    image.reset();
}

void NotificationPopup::Setup(window* owner_window, std::string_view title, std::string_view text) {
    auto& events = event_registry::instance();
    // A null owner leaves the current owner unchanged.
    if (owner_window) owner = owner_window;
    // The height of 200 is provisional; the final height is set once the button row has been laid
    // out.
    create(title, rect(0, 0, kWidth, 200), 0);
    const rect whole = root().bounds();
    events.connect(&root(), this, event_id::paint, &NotificationPopup::OnPaint);

    const int_pair margins = root().style.get_pair("message_popup_window_margins");
    const std::int32_t left = margins.first, top = margins.second;
    const std::int32_t gap = root().style.get_int("message_popup_component_margins");

    size picture;
    // Without a loadable picture its size stays zero, and the message starts one gap below the top
    // margin.
    if (image->load(root().style.get_image("message_popup_image"))) picture = image->dip_size();
    image_pos = point{(kWidth - picture.width) / 2, top};

    widget::create_child(root(), message_label,
                         rect(left, top + picture.height + gap, whole.width - 2 * left, kMessageHeight));
    // A transparent back lets the background painted in OnPaint show behind the text.
    message_label.style.set_color("default_back_color", color(0, 0, 0, 0));
    message_label.style.set_remap("label_font_size", "notifications_text_font_size");
    message_label.style.set_remap("label_font_color", "notifications_text_font_color");
    message_label.style.set_remap("label_font_name", "notifications_text_font_name");
    message_label.style.set_remap("label_text_align", "notifications_text_alignment");
    message_label.set_text(text, false, true);

    const rect& label = message_label.bounds();
    widget::create_child(root(), button_flow,
                         rect(left, label.y + label.height + gap, whole.width - 2 * left, kButtonHeight));
    button_flow.add_break();

    const struct {
        RoundedButton& button;
        const char* caption;
        void (*remaps)(RoundedButton&);
    } buttons[] = {{yes_button, "YES", &ApplyNextRemaps}, {no_button, "NO", &ApplyBackRemaps}};
    for (const auto& b : buttons) {
        // Space goes in only before NO, so the row reads YES, gap, NO.
        if (&b.button == &no_button) button_flow.add_space(kButtonGap);
        widget::create_child(button_flow, b.button, rect(0, 0, kButtonWidth, kButtonHeight));
        b.remaps(b.button);
        // The caption is set before auto_size so the button is sized to its text.
        b.button.text = b.caption;
        b.button.auto_size();
        b.button.redraw(false);
        events.connect(&b.button, this, event_id::clicked, &NotificationPopup::OnButton);
    }
    // YES starts with the focus, which makes Enter answer through its own click.
    set_focus(&yes_button, 2);
    button_flow.add_break();
    button_flow.layout();

    const rect& flow = button_flow.bounds();
    // The width stays kWidth, and the height ends one component gap below the button row.
    native().set_rect(rect(whole.x, whole.y, kWidth, flow.y + flow.height + gap));
    events.connect(this, this, event_id::key_down, &NotificationPopup::OnKey);
    native().center();
}

void NotificationPopup::OnPaint() {
    renderer& r = *get_renderer();
    r.set_fill_color(root().style.get_color("notifications_back_color"));
    r.fill_rect(rect(0, 0, root().bounds().width, root().bounds().height));
    if (image->loaded()) r.draw_image(image_pos, *image, 1.0f);
}

void NotificationPopup::OnKey(const event_info& e) {
    // When neither button has the focus, Enter answers YES.
    if (e.data == kEnterKey) {
        // A focused button answers Enter itself (its click): after Tab has
        // moved the focus to NO, Enter means NO.
        if (focus() == &yes_button || focus() == &no_button) return;
        end_modal(kResultYes);
    } else if (e.data == kEscapeKey) {
        end_modal(kResultNo);
    }
}

void NotificationPopup::OnButton(const event_info& e) {
    if (e.sender == &yes_button)
        end_modal(kResultYes);
    else if (e.sender == &no_button)
        end_modal(kResultNo);
}

}  // namespace installer
