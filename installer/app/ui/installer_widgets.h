// The installer's own widgets, each a thin subclass of a toolkit widget
// that replaces its paint (or adds handlers) and reads its look by style
// key, so the installer skin decides it:
//   RoundedButton     the pill-shaped footer and popup buttons;
//   LinkButton        a text link that underlines itself under the pointer;
//   BreakLine         a horizontal separator;
//   ProgressBar       a gradient bar filled to `progress`;
//   InstalledCheckbox a summary row showing a tick picture for its state.
#pragma once

#include <memory>

#include "twsdk/ui/core/events.h"
#include "twsdk/ui/widgets/check_box.h"
#include "twsdk/ui/widgets/generic_button.h"
#include "twsdk/ui/widgets/generic_panel.h"

namespace installer {

class RoundedButton : public twsdk::ui::generic_button {
public:
    void paint() override;
};

// The two remap sets an owner applies right after creating a RoundedButton:
// the back set (BACK, CANCEL, a popup's NO) and the next set (NEXT, a
// popup's YES), which point the button's keys at the skin's.
void ApplyBackRemaps(RoundedButton& button);
void ApplyNextRemaps(RoundedButton& button);

class LinkButton : public twsdk::ui::generic_button {
public:
    LinkButton();

    void OnCreated();
    void OnHover(const twsdk::ui::event_info& e);
    void OnHidden();
};

class BreakLine : public twsdk::ui::generic_panel {
public:
    void paint() override;
};

class ProgressBar : public twsdk::ui::generic_panel {
public:
    ~ProgressBar() override = default;
    void paint() override;

    // The filled fraction; written by the owner, who then redraws the bar.
    // Values outside 0..1 are drawn as 0 or a full bar.
    float progress = 0.0f;
};

class InstalledCheckbox : public twsdk::ui::check_box {
public:
    void paint() override;
};

// A new InstalledCheckbox whose font and picture keys point at the skin's
// installed-check keys. The caller creates it in its parent and sets its
// text.
std::unique_ptr<InstalledCheckbox> CreateInstalledCheckbox();

}  // namespace installer
