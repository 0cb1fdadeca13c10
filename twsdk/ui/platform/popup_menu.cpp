#include "twsdk/ui/platform/popup_menu.h"

#include <unordered_map>

#include "twsdk/ui/core/text_conversion.h"

namespace twsdk::ui {

namespace {

struct menu_item {
    UINT id = 0;
    UINT parent_id = 0;       // 0: an item of the root menu
    HMENU submenu = nullptr;  // holds the item's children, once it has any
    HMENU menu = nullptr;     // the menu that contains the item
};

}  // namespace

struct popup_menu::impl {
    std::unordered_map<UINT, menu_item> items;
    HMENU menu = CreatePopupMenu();
};

popup_menu::popup_menu() : impl_(std::make_unique<impl>()) {}

popup_menu::~popup_menu() {
    // Destroys every submenu attached to the root with it.
    if (impl_->menu) DestroyMenu(impl_->menu);
}

HMENU popup_menu::handle() const {
    return impl_->menu;
}

void popup_menu::add_item(std::int32_t index, std::int32_t parent, std::string_view text) {
    // A negative index would have command id 0 (a dismissed menu) or be
    // taken for the root when named as a parent.
    if (index < 0) return;
    const UINT id = command_id(index), parent_id = command_id(parent);
    // Wide calls: item texts are UTF-8, whatever the system's code page.
    const std::wstring label = to_utf16(text);
    auto found = impl_->items.find(parent_id);
    if (found == impl_->items.end()) {
        AppendMenuW(impl_->menu, MF_STRING, id, label.c_str());
        impl_->items[id] = menu_item{id, 0, nullptr, impl_->menu};
        return;
    }
    // The record is copied out: the insertion below may rehash the table.
    menu_item& owner = found->second;
    if (!owner.submenu) owner.submenu = CreatePopupMenu();
    const menu_item parent_item = owner;
    AppendMenuW(parent_item.submenu, MF_STRING, id, label.c_str());
    impl_->items[id] = menu_item{id, parent_item.id, nullptr, parent_item.submenu};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_SUBMENU;
    info.hSubMenu = parent_item.submenu;
    SetMenuItemInfoW(parent_item.menu, parent_item.id, FALSE, &info);
}

void popup_menu::add_separator(std::int32_t index, std::int32_t parent) {
    if (index < 0) return;
    const UINT id = command_id(index), parent_id = command_id(parent);
    auto found = impl_->items.find(parent_id);
    if (found == impl_->items.end()) {
        AppendMenuW(impl_->menu, MF_SEPARATOR, id, L"");
        impl_->items[id] = menu_item{id, 0, nullptr, impl_->menu};
        return;
    }
    const menu_item parent_item = found->second;
    if (!parent_item.submenu) return;
    AppendMenuW(parent_item.submenu, MF_SEPARATOR, id, L"");
    impl_->items[id] = menu_item{id, parent_item.id, nullptr, parent_item.submenu};
}

void popup_menu::update_item(std::int32_t index, bool enabled) {
    const auto found = impl_->items.find(command_id(index));
    if (found == impl_->items.end()) return;
    const menu_item& item = found->second;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    GetMenuItemInfoW(item.menu, item.id, FALSE, &info);
    info.fState = (info.fState & MFS_CHECKED) | (enabled ? 0u : UINT(MFS_DISABLED | MFS_GRAYED));
    SetMenuItemInfoW(item.menu, item.id, FALSE, &info);
}

}  // namespace twsdk::ui
