// A thin wrapper of a native popup (context) menu. The owner adds text items
// and separators addressed by small indices, nested under other items where
// wanted, greys them out or enables them, and shows the menu itself:
//
//     const UINT chosen = TrackPopupMenuEx(menu.handle(), TPM_RETURNCMD, x, y, owner_hwnd, nullptr);
//
// The call returns index + 1 of the chosen item, or 0 when the menu was
// dismissed without a choice.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace twsdk::ui {

class popup_menu {
public:
    popup_menu();
    virtual ~popup_menu();
    popup_menu(const popup_menu&) = delete;
    popup_menu& operator=(const popup_menu&) = delete;

    // index >= 0 (a negative one adds nothing); parent -1 for the root menu. A parent that names no item
    // puts the item in the root menu. Text is UTF-8.
    void add_item(std::int32_t index, std::int32_t parent, std::string_view text);
    // Appended to the root menu, or to the parent's submenu when the parent
    // already has children (a childless parent gets no separator).
    void add_separator(std::int32_t index, std::int32_t parent);
    // Greys the item out or enables it; its check mark stays.
    void update_item(std::int32_t index, bool enabled);

    HMENU handle() const;

    // The command id an index is chosen with.
    static UINT command_id(std::int32_t index) { return UINT(index) + 1; }

private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

}  // namespace twsdk::ui
