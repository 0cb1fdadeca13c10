// The wizard window's construction: skin, targets, the four pages with their
// geometry, texts and style remaps, and the footer.
#include "installer/app/wizard/installer_ui.h"

#include <algorithm>

#include "installer/app/ui/installer_skin.h"
#include "installer/app/ui/notification_popup.h"
#include "installer/app/wizard/agreement_document.h"
#include "installer/package/package_paths.h"
#include "twsdk/ui/core/text_conversion.h"
#include "twsdk/ui/platform/files.h"

namespace installer {

using twsdk::ui::color;
using twsdk::ui::event_id;
using twsdk::ui::event_registry;
using twsdk::ui::rect;
using twsdk::ui::text_label;
using twsdk::ui::widget;

namespace {

// Shown in both the welcome intro and the version label; the trailing space is part of both texts.
constexpr const char* kVersionText = "1.3.8 (168) ";
constexpr const char* kLinkText = "Tarnwell Software License Agreement";
// Alpha 0: used as a back or button colour so the parent's painting shows through.
constexpr color kTransparent{0.0f, 0.0f, 0.0f, 0.0f};

// Bottom edge in parent coordinates. Each page stacks a widget at the previous one's bottom,
// usually with a 15-unit gap.
std::int32_t bottom(const widget& w) {
    return w.bounds().y + w.bounds().height;
}

void make_transparent(widget& w) {
    w.style.set_color("default_back_color", kTransparent);
}

// Redirects the label's own style keys to the skin's title keys. Callers apply it before the label
// is created and its text is fitted, so the fitting uses the title settings.
void remap_title(text_label& label) {
    label.style.set_remap("label_font_size", "title_font_size");
    label.style.set_remap("label_font_weight", "title_font_weight");
    label.style.set_remap("label_font_color", "title_font_color");
    label.style.set_remap("label_font_name", "title_font_name");
}

void remap_intro(text_label& label) {
    label.style.set_remap("label_text_valign", "label_intro_text_valign");
    label.style.set_remap("label_font_size", "intro_font_size");
    label.style.set_remap("label_font_name", "intro_font_name");
    label.style.set_remap("label_font_color", "intro_font_color");
}

void remap_version_text(text_label& label) {
    label.style.set_remap("label_text_valign", "label_intro_text_valign");
    label.style.set_remap("label_font_size", "intro_version_font_size");
    label.style.set_remap("label_font_name", "intro_font_name");
    label.style.set_remap("label_font_color", "intro_version_font_color");
    label.style.set_remap("label_font_style", "intro_version_font_style");
}

// A button that reads as text: no fill, no border.
void make_link_look(twsdk::ui::generic_button& button) {
    button.style.set_int("button_font_alignment", 0);
    for (const twsdk::ui::style_key& key :
         {twsdk::ui::style_key("button_color_normal"), twsdk::ui::style_key("button_color_hover"),
          twsdk::ui::style_key("button_border_color_normal"), twsdk::ui::style_key("button_border_color_hover"),
          twsdk::ui::style_key("button_border_color_focus")})
        button.style.set_color(key, kTransparent);
}

// A label created transparent in its parent, its text fitted to its width
// (the height follows).
void add_fitted_label(widget& parent, text_label& label, const rect& r, std::string_view text) {
    // Callers make their remaps before this call, so the fitted height comes from the font the
    // label finally uses.
    widget::create_child(parent, label, r);
    make_transparent(label);
    label.set_text(text, false, true);
}

// Same helper as in install_run.cpp. The caption must be set after any font remaps, because
// auto_size fits the button to the text as styled at that moment.
void set_caption(twsdk::ui::generic_button& button, std::string_view text) {
    button.text.assign(text.data(), text.size());
    button.auto_size();
    button.redraw(false);
}

// Centres a page's content in the page area, no smaller than the page's
// minimum size.
void centre_page(widget& page, const rect& area, std::int32_t content_width, std::int32_t content_height) {
    // Worked example: an area of (200, 80, 824, 450) with content 600 by 300 gives x = 200 + 112 =
    // 312 and y = 80 + 75 = 155. Content larger than the area gives a negative offset, so the page
    // starts left of or above the area. The size never drops below the page's minimums.
    page.set_rect(rect(area.x + (area.width - content_width) / 2, area.y + (area.height - content_height) / 2,
                       std::max(content_width, page.min_width), std::max(content_height, page.min_height)),
                  true);
}

}  // namespace

// The order of steps matters. Sizes are measured before the versions page shows free space, the
// skin is applied before any style value is read, and targets are built before the versions page
// makes one check box per target.
InstallerUI::InstallerUI(InstallSources install_sources, const RegistryLocation& scan)
    : sources(std::move(install_sources)),
      banner(std::make_unique<twsdk::ui::image>()),
      background(std::make_unique<twsdk::ui::image>()),
      logo(std::make_unique<twsdk::ui::image>()) {
    // A missing plugin resource counts as zero bytes, and its size field is not read.
    sizes = MeasureInstall(sources.plugin.data ? sources.plugin.size : 0, sources.package.data, sources.package.size);
    // The position given here is replaced when the window is centred at the end of the
    // constructor.
    create(kWizardTitle, rect(600, 200, 1024, 610), 0);
    ApplyInstallerSkin();
    event_registry::instance().connect(&root(), this, event_id::paint, &InstallerUI::PaintFrame);

    BuildInstallTargets(scan);
    BuildWelcomePage();
    BuildVersionsPage();
    BuildAgreementPage();
    SetDefaultAssetFolder();

    // With h = 610 and a footer of 80, button_y = 610 + 25 - 80 = 555. That is a 30-high button
    // centred in the footer band, which starts at 530.
    const std::int32_t w = root().bounds().width, h = root().bounds().height;
    const std::int32_t g = root().style.get_int("footer_size");
    const std::int32_t button_y = h + (g - 30) / 2 - g;
    // The footer's sentence is measured in its own font, which the system may
    // substitute: its link follows it after a space's width.
    twsdk::ui::renderer& measure = *get_renderer();
    measure.set_font(root().style.get_text("footer_text_font_name"), root().style.get_float("footer_text_font_size"), 0,
                     0, false);
    // For example, a sentence measured at 190 gives link_x = 28 + 190 + 3 = 221.
    const std::int32_t link_x =
        kFooterSentenceX + measure.measure_text(kFooterSentence, twsdk::ui::size{}, {}).width + 3;
    struct Footer {
        twsdk::ui::generic_button& button;
        rect r;
        const char* text;
    };
    // The link is 15 high and centred in the footer the same way as the 30-high buttons. The three
    // buttons are placed from the window's right edge.
    const Footer footer[] = {
        {footer_link, rect(link_x, h + (g - 15) / 2 - g, 210, 15), kLinkText},
        {cancel_button, rect(w - 520, button_y, 110, 30), "CANCEL"},
        {back_button, rect(w - 380, button_y, 110, 30), "BACK"},
        {next_button, rect(w - 210, button_y, 170, 30), "NEXT"},
    };
    // Styles and remaps are set before set_caption, so auto_size measures each caption in its
    // final font.
    for (const Footer& f : footer) {
        widget::create_child(root(), f.button, f.r);
        if (&f.button == &footer_link) {
            footer_link.style.set_remap("button_font_name", "footer_text_font_name");
            footer_link.style.set_remap("button_font_size", "footer_text_font_size");
            footer_link.style.set_remap("button_font_color", "title_font_color");
            footer_link.style.set_int("button_font_weight", 1);
            make_link_look(footer_link);
            footer_link.style.set_bool("button_auto_size", true);
        } else if (&f.button == &next_button) {
            ApplyNextRemaps(next_button);
        } else {
            // The static_cast holds only because cancel_button and back_button are declared
            // RoundedButton. A footer entry of another type would need its own branch.
            ApplyBackRemaps(static_cast<RoundedButton&>(f.button));
        }
        set_caption(f.button, f.text);
        event_registry::instance().connect(&f.button, this, event_id::clicked, &InstallerUI::OnClick);
    }

    // Every page is created hidden, so nothing shows until this call selects the welcome page.
    SetPage(kWelcomePage);
    native().center();
    footer_text = "\xC2\xA9 2013-2026 Tarnwell Software";
}

InstallerUI::~InstallerUI() {
    // Leaving during a run: the worker stops before its next file, so the
    // wait is short and nothing is written after the window has gone.
    system.stop_requested = true;
    // Required before the member is destroyed, because destroying a joinable std::thread calls
    // std::terminate.
    if (worker.joinable()) worker.join();
}

// With a header of 80, a footer of 80, a banner width of 200 and a 1024 by 610 window, the area is
// rect(200, 80, 824, 450). Only the first value of banner_size is used.
rect InstallerUI::PageArea() {
    const std::int32_t header = root().style.get_int("header_size");
    const std::int32_t footer = root().style.get_int("footer_size");
    const std::int32_t banner = root().style.get_pair("banner_size").first;
    return rect(banner, header, root().bounds().width - banner, root().bounds().height - footer - header);
}

void InstallerUI::BuildInstallTargets(const RegistryLocation& scan) {
    targets = MakeInstallTargets(system.ScanAfterEffects(scan));
}

void InstallerUI::BuildWelcomePage() {
    const rect area = PageArea();
    const std::int32_t pw = area.width;
    // Each page is a transparent panel over the page area. It is created hidden and re-placed by
    // centre_page once its content size is known.
    widget& page = pages[kWelcomePage];
    widget::create_child(root(), page, area);
    make_transparent(page);
    page.set_visible(false);

    remap_title(welcome_title);
    add_fitted_label(page, welcome_title, rect(0, 0, pw - 140, 60),
                     std::string("Welcome to the ") + kProductName + " Installer for After Effects!");
    remap_intro(welcome_intro);
    add_fitted_label(page, welcome_intro, rect(0, bottom(welcome_title) + 15, pw - 150, 60),
                     std::string("This will install ") + kProductName + " " + kVersionText +
                         " on your computer!\n\nIt is recommended that you close all other applications before "
                         "continuing.\n");

    widget::create_child(page, agreement_lead, rect(0, bottom(welcome_intro), pw - 150, 60));
    make_transparent(agreement_lead);
    agreement_lead.style.set_int("label_text_valign", 0);
    agreement_lead.style.set_remap("label_font_size", "intro_font_size");
    agreement_lead.style.set_remap("label_font_name", "intro_font_name");
    agreement_lead.style.set_remap("label_font_color", "intro_font_color");
    agreement_lead.set_text("By installing you agree to the ", true, false);

    const rect lead = agreement_lead.bounds();
    // The link starts at the lead's right edge with the lead's height, so the two read as one
    // line. The lead's bounds are read after set_text has sized it.
    widget::create_child(page, agreement_link, rect(lead.x + lead.width, lead.y, 250, lead.height));
    agreement_link.style.set_remap("button_font_name", "intro_font_name");
    agreement_link.style.set_remap("button_font_size", "intro_font_size");
    agreement_link.style.set_remap("button_font_color", "intro_font_color");
    make_link_look(agreement_link);
    // Fitted to its caption, which is wider than 250 in some fonts.
    agreement_link.style.set_bool("button_auto_size", true);
    set_caption(agreement_link, kLinkText);
    event_registry::instance().connect(&agreement_link, this, event_id::clicked, &InstallerUI::OnClick);

    remap_version_text(welcome_version);
    add_fitted_label(page, welcome_version, rect(0, bottom(agreement_lead) + 15, pw - 150, 60),
                     std::string("Version: ") + kVersionText);

    std::int32_t content_width = 0;
    for (const text_label* label : {&welcome_title, &welcome_intro, &agreement_lead, &welcome_version})
        content_width = std::max(content_width, label->bounds().width);
    // The link ends the lead's line: the page keeps all of it in view.
    content_width = std::max(content_width, agreement_link.bounds().x + agreement_link.bounds().width);
    centre_page(page, area, content_width, bottom(welcome_version) + 15);
}

void InstallerUI::BuildVersionsPage() {
    const rect area = PageArea();
    const std::int32_t pw = area.width;
    widget& page = pages[kVersionsPage];
    widget::create_child(root(), page, area);
    make_transparent(page);
    page.set_visible(false);

    remap_title(versions_title);
    add_fitted_label(page, versions_title, rect(0, 0, pw - 140, 60), kWizardTitle);
    remap_intro(versions_intro);
    add_fitted_label(page, versions_intro, rect(0, bottom(versions_title) + 15, pw - 150, 60),
                     "Select which versions of Adobe After Effects to install.");
    widget::create_child(page, versions_line, rect(0, bottom(versions_intro) + 15, pw - 150, 20));
    make_transparent(versions_line);

    const std::int32_t y0 = bottom(versions_line) + 15;
    std::int32_t content_width = 0;
    for (const widget* w : {static_cast<const widget*>(&versions_title), static_cast<const widget*>(&versions_intro),
                            static_cast<const widget*>(&versions_line)})
        content_width = std::max(content_width, w->bounds().width);

    // rows_bottom starts one box height (14) below y0 and grows by one 20-unit row for every
    // second grid cell.
    std::int32_t rows_bottom = y0 + 14;
    std::int32_t cell = 0;
    // Targets are walked in reverse, so the last target takes the first grid cell.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        InstallTarget& target = *it;
        auto box = std::make_unique<twsdk::ui::check_box>();
        // The custom version keeps this fixed slot at x 190. The others fill two columns 95 apart
        // and rows 20 apart: four versions land at (0,y0), (95,y0), (0,y0+20) and (95,y0+20),
        // leaving rows_bottom at y0+54.
        rect r(190, y0, 85, 14);
        if (target.version != kCustomVersion) {
            r = rect((cell % 2) * 95, y0 + (cell / 2) * 20, 85, 14);
            ++cell;
            if (cell % 2 == 0) {
                rows_bottom += 20;
                content_width = std::max(content_width, 85);
            }
        }
        widget::create_child(page, *box, r);
        make_transparent(*box);
        box->auto_size(0);
        box->set_text(system.version_names[static_cast<std::size_t>(target.version)]);
        box->auto_size(box->alignment_mode());
        box->redraw(false);
        // The check box writes its state through a pointer into targets, so targets must not be
        // resized or reassigned after this or the pointers dangle.
        box->bound_flag = &target.enabled;
        box->checked = target.enabled;
        box->set_enabled(true);
        // Toggling a version goes to OnCustomFolder, the same handler as the path button's
        // mouse-up and the path panel's resize.
        event_registry::instance().connect(box.get(), this, event_id::value_changed, &InstallerUI::OnCustomFolder);
        add_tooltip(*box, rect(), "", "[Plugin] " + twsdk::ui::to_utf8(JoinPath(target.plugin_folder, L"Tarnwell")));
        version_boxes.push_back(std::move(box));
    }

    // Starts disabled. At y0 - 5, the 25-high button roughly lines up with the 14-high first row.
    widget::create_child(page, plugin_path_button, rect(285, y0 - 5, 110, 25));
    set_caption(plugin_path_button, "Plugin Path");
    plugin_path_button.set_enabled(false);
    event_registry::instance().connect(&plugin_path_button, this, event_id::mouse_up, &InstallerUI::OnCustomFolder);

    // Created 10 high; the page height below uses path_flow's bounds as they stand after layout.
    widget::create_child(page, path_flow, rect(0, rows_bottom, pw - 150, 10));
    make_transparent(path_flow);
    widget::create_child(path_flow, plugin_path_label, rect(0, 0, pw - 150, 0));
    make_transparent(plugin_path_label);
    plugin_path_label.style.set_remap("label_font_size", "label_path_font_size");
    plugin_path_label.style.set_remap("label_text_valign", "label_path_text_valign");
    plugin_path_label.style.set_remap("label_font_name", "intro_font_name");
    plugin_path_label.style.set_remap("label_font_color", "intro_font_color");
    plugin_path_label.set_visible(false);
    path_flow.add_space(20);
    remap_version_text(free_space_label);
    add_fitted_label(path_flow, free_space_label, rect(0, 0, pw - 150, 60),
                     FreeSpaceText(RemainingMegabytes(targets, assets_status, assets_mb_done, sizes)));
    path_flow.layout();
    event_registry::instance().connect(&path_flow, this, event_id::resized, &InstallerUI::OnCustomFolder);

    content_width = std::max(content_width, path_flow.bounds().width);
    centre_page(page, area, content_width, rows_bottom + path_flow.bounds().height + 15);
}

void InstallerUI::BuildAgreementPage() {
    const rect area = PageArea();
    const std::int32_t pw = area.width, ph = area.height;
    agreement_text = AgreementDocument();
    widget& page = pages[kAgreementPage];
    widget::create_child(root(), page, area);
    make_transparent(page);
    page.set_visible(false);

    widget::create_child(page, agreement_view, rect(0, 0, pw, ph));
    make_transparent(agreement_view);
    // A 15-wide scroll bar along the view's right edge.
    widget::create_child(agreement_view, agreement_scroll, rect(pw - 15, 0, 15, ph));
    make_transparent(agreement_scroll);
    agreement_scroll.step = 30;

    twsdk::ui::size measured;
    if (!agreement_text.empty())
        measured = get_renderer()->measure_text(agreement_text, twsdk::ui::size{pw - 35, 0}, {});
    widget::create_child(agreement_view, agreement_label, rect(10, 0, measured.width, measured.height));
    make_transparent(agreement_label);
    agreement_label.style.set_remap("label_text_valign", "label_intro_text_valign");
    agreement_label.style.set_remap("label_font_name", "license_label_font_name");
    agreement_label.style.set_remap("label_font_size", "license_label_font_size");
    agreement_label.style.set_remap("label_font_color", "license_label_font_color");
    agreement_label.markup = true;
    agreement_label.auto_width = false;
    // auto_height lets layout size the label to the whole parsed document, which can be taller
    // than the view; the scroll bar attached below moves it.
    agreement_label.auto_height = true;
    agreement_label.parse_markup(agreement_text);
    agreement_label.layout();
    agreement_label.update_links();
    agreement_label.redraw(false);

    event_registry::instance().connect(&agreement_label, this, event_id::mouse_up, &InstallerUI::OnLabelContextMenu);
    agreement_scroll.attach(&agreement_label);
}

void InstallerUI::BuildInstallingPage() {
    const rect area = PageArea();
    const std::int32_t pw = area.width;
    // The summary rows built here depend on which targets are enabled when this method runs.
    widget& page = pages[kInstallingPage];
    widget::create_child(root(), page, area);
    make_transparent(page);
    page.set_visible(false);

    remap_title(installing_title);
    add_fitted_label(page, installing_title, rect(0, 0, pw - 140, 60), kWizardTitle);
    remap_intro(installing_intro);
    add_fitted_label(page, installing_intro, rect(0, bottom(installing_title) + 15, pw - 150, 60),
                     std::string("Installing ") + kProductFullName + ", please wait...");
    widget::create_child(page, installing_line, rect(0, bottom(installing_intro) + 15, pw - 150, 20));
    make_transparent(installing_line);
    widget::create_child(page, progress_bar, rect(0, bottom(installing_line) + 15, pw - 150, 15));
    make_transparent(progress_bar);

    widget::create_child(page, status_label, rect(0, bottom(progress_bar) + 15, 100, 20));
    make_transparent(status_label);
    status_label.style.set_remap("label_text_valign", "label_intro_text_valign");
    status_label.style.set_remap("label_font_size", "intro_font_size");
    status_label.style.set_remap("label_font_name", "intro_font_name");
    status_label.style.set_remap("label_font_color", "installing_label_font_color");
    status_label.style.set_remap("label_font_style", "installing_label_font_style");
    status_label.set_text("Installing...", false, false);

    // Uses the status label's y and spans the full width, so the two texts share one line.
    widget::create_child(page, progress_label, rect(0, status_label.bounds().y, pw - 150, 20));
    make_transparent(progress_label);
    progress_label.style.set_remap("label_text_valign", "label_intro_text_valign");
    progress_label.style.set_remap("label_font_size", "progress_label_font_size");
    progress_label.style.set_remap("label_font_name", "intro_font_name");
    progress_label.style.set_remap("label_font_color", "intro_font_color");
    progress_label.style.set_int("label_text_align", 2);

    std::int32_t row_y = bottom(status_label) + 15;
    // Each row is placed 25 below the previous one and created unchecked and hidden; show_outcome
    // in install_run.cpp reveals it once its item has an outcome.
    const auto add_row = [&](const std::string& text) {
        std::unique_ptr<InstalledCheckbox> box = CreateInstalledCheckbox();
        widget::create_child(page, *box, rect(0, row_y, pw - 150, 20));
        make_transparent(*box);
        box->style.set_int("checkbox_text_gap", 10);
        box->auto_size(0);
        box->set_text(text);
        box->auto_size(box->alignment_mode());
        box->redraw(false);
        box->checked = false;
        box->set_visible(false);
        summary_boxes.push_back(std::move(box));
        row_y += 25;
    };
    // Only targets enabled now get a row. UpdateProgressText walks enabled targets in the same
    // order and expects the last box to be the assets row.
    for (const InstallTarget& target : targets) {
        if (target.enabled)
            add_row(std::string(kProductFullName) + " " +
                    system.version_names[static_cast<std::size_t>(target.version)]);
    }
    add_row(std::string(kProductName) + " assets");

    remap_intro(finish_label);
    // back() always exists here, because the assets row is added unconditionally.
    add_fitted_label(page, finish_label, rect(0, summary_boxes.back()->bounds().y + 40, pw - 150, 60),
                     "Click Finish to close installer.");
    finish_label.set_visible(false);

    // The summary rows and the status label are left out of the width.
    std::int32_t content_width = 0;
    for (const widget* w :
         {static_cast<const widget*>(&installing_title), static_cast<const widget*>(&installing_intro),
          static_cast<const widget*>(&installing_line), static_cast<const widget*>(&progress_bar),
          static_cast<const widget*>(&progress_label), static_cast<const widget*>(&finish_label)})
        content_width = std::max(content_width, w->bounds().width);
    centre_page(page, area, content_width, bottom(finish_label) + 15);
}

// The user's Documents folder, empty when the shell has none (the run then
// says so instead of unpacking anywhere else).
void InstallerUI::SetDefaultAssetFolder() {
    asset_folders[0] = twsdk::ui::documents_folder();
    asset_choice = 0;
}

}  // namespace installer
