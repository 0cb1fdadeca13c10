/*
 * Handles the input method for one toolkit window. Each ime_api method forwards its call directly
 * to the matching system IMM function, and every ime_context operation goes through
 * ime_context::api(), which is the system instance unless a replacement is installed. Operations
 * that need the input context borrow it through a scoped holder that releases it when the
 * operation ends. handle_message drives the composition: a start message creates a caret, places
 * the candidate window and dispatches phase 0. Each composition message refreshes text and cursor
 * through fetch_string and dispatches phase 1 when a string was read. The end message reads the
 * result string, dispatches phase 2 and destroys the caret.
 */
#include "twsdk/ui/platform/ime_context.h"

#include <algorithm>
#include <vector>

#include "twsdk/ui/platform/window.h"

namespace twsdk::ui {

namespace {

// Compared against primary_language(), which keeps only the low ten bits of the layout's language
// word.
constexpr std::uint16_t lang_korean = 0x12;

ime_api g_system_api;
// Never null: set_api falls back to g_system_api, so api() can always dereference it.
ime_api* g_api = &g_system_api;

// The window's input context for the length of one operation.
class held_context {
public:
    explicit held_context(HWND hwnd) : hwnd_(hwnd), context_(ime_context::api().get_context(hwnd)) {}
    // Releases only a context that was actually obtained, so a window without one makes no release
    // call.
    ~held_context() {
        if (context_) ime_context::api().release_context(hwnd_, context_);
    }
    held_context(const held_context&) = delete;
    held_context& operator=(const held_context&) = delete;
    HIMC get() const { return context_; }

private:
    HWND hwnd_;
    HIMC context_;
};

}  // namespace

HKL ime_api::keyboard_layout() {
    return GetKeyboardLayout(0);
}
bool ime_api::is_input_method(HKL layout) {
    return ImmIsIME(layout) == TRUE;
}
HIMC ime_api::get_context(HWND hwnd) {
    return ImmGetContext(hwnd);
}
void ime_api::release_context(HWND hwnd, HIMC context) {
    ImmReleaseContext(hwnd, context);
}
LONG ime_api::get_composition_string(HIMC context, DWORD which, void* buffer, DWORD bytes) {
    return ImmGetCompositionStringW(context, which, buffer, bytes);
}
void ime_api::complete_composition(HIMC context) {
    ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
}
void ime_api::set_candidate_window(HIMC context, const CANDIDATEFORM& form) {
    CANDIDATEFORM copy = form;
    ImmSetCandidateWindow(context, &copy);
}
void ime_api::associate(HWND hwnd, HIMC context, DWORD flags) {
    ImmAssociateContextEx(hwnd, context, flags);
}
UINT ime_api::virtual_key(HWND hwnd) {
    return ImmGetVirtualKey(hwnd);
}

void ime_context::set_api(ime_api* api) {
    g_api = api ? api : &g_system_api;
}

ime_api& ime_context::api() {
    return *g_api;
}

// A null context with flags 0 detaches any input context, so there is no composition until enable
// attaches the default one.
ime_context::ime_context(window& owner, HWND window_handle) : hwnd(window_handle), owner_(owner) {
    if (hwnd) api().associate(hwnd, nullptr, 0);
}

void ime_context::dispatch(std::uintptr_t phase) {
    owner_.dispatch(event_id::ime_composition, phase, 0);
}

void ime_context::on_layout_changed() {
    const HKL layout = api().keyboard_layout();
    // The low word of the layout handle is its language id.
    language = std::uint16_t(reinterpret_cast<std::uintptr_t>(layout) & 0xFFFF);
    is_input_method = api().is_input_method(layout);
    // A running composition is finished so it does not carry over into the new layout.
    if (composing) complete();
}

void ime_context::complete() {
    held_context context(hwnd);
    if (context.get()) api().complete_composition(context.get());
}

void ime_context::set_candidate_position() {
    held_context context(hwnd);
    if (!context.get()) return;
    // The rect is kept in DIPs like all widget geometry; the input method
    // places its window in pixels.
    const window& w = owner_;
    const std::int32_t dx = w.native().dpi_x, dy = w.native().dpi_y;
    const LONG x = dips_to_pixels(candidate_rect.x, dx), y = dips_to_pixels(candidate_rect.y, dy);
    CANDIDATEFORM form{};
    form.dwIndex = 0;
    // With CFS_EXCLUDE the input method keeps its candidate window clear of rcArea, which spans
    // the whole candidate rect.
    form.dwStyle = CFS_EXCLUDE;
    form.ptCurrentPos = {x, y};
    form.rcArea = {x, y, x + dips_to_pixels(candidate_rect.width, dx), y + dips_to_pixels(candidate_rect.height, dy)};
    api().set_candidate_window(context.get(), form);
}

bool ime_context::fetch_string(LPARAM lparam, DWORD which) {
    held_context context(hwnd);
    if (!context.get()) return false;
    // The result string is read whatever lparam's flags say. The composition string is read only
    // when lparam flags it.
    if (which != GCS_RESULTSTR && !(DWORD(lparam) & which)) return false;

    text.clear();
    // A null buffer returns the size in bytes. The buffer holds one extra zero unit, so 6 bytes
    // give 4 wchar_t: 3 characters and a terminator.
    const LONG bytes = api().get_composition_string(context.get(), which, nullptr, 0);
    if (bytes > 0) {
        std::vector<wchar_t> buffer(std::size_t(bytes) / sizeof(wchar_t) + 1, L'\0');
        const LONG got =
            api().get_composition_string(context.get(), which, buffer.data(), DWORD(bytes));
        if (got > 0) {
            // The copy never reads past the bytes asked for, and text stops at the first embedded
            // zero.
            const std::size_t units = std::min(std::size_t(got), std::size_t(bytes)) / sizeof(wchar_t);
            text.assign(buffer.data(), std::find(buffer.begin(), buffer.begin() + units, L'\0') - buffer.begin());
        }
    }
    const auto length = std::int32_t(text.size());

    // Attributes only set target_converted; they never clear it. handle_message clears it before
    // each composition read.
    if ((DWORD(lparam) & GCS_COMPATTR) && which != GCS_RESULTSTR) {
        const LONG count = api().get_composition_string(context.get(), GCS_COMPATTR, nullptr, 0);
        if (count > 0) {
            std::vector<std::uint8_t> attributes(std::size_t(count), 0);
            const LONG got = api().get_composition_string(context.get(), GCS_COMPATTR, attributes.data(), DWORD(count));
            const std::size_t n = got > 0 ? std::min(std::size_t(got), attributes.size()) : 0;
            if (std::find(attributes.begin(), attributes.begin() + n, ATTR_TARGET_CONVERTED) != attributes.begin() + n)
                target_converted = true;
        }
    } else {
        // No attribute data, or a result string: nothing is converted. The result places the
        // cursor at its end, with no key-based adjustment.
        target_converted = false;
        if (which == GCS_RESULTSTR) {
            cursor = length;
            return true;
        }
    }

    // For this language the cursor always follows the end of the text.
    if (primary_language() == lang_korean) {
        cursor = length;
    } else if (target_converted) {
        // While converted text is shown, the cursor follows the last key. Home and End both put it
        // at the end.
        switch (last_virtual_key) {
            case VK_END:
            case VK_HOME:
                cursor = length;
                break;
            case VK_LEFT:
                if (cursor > 0) --cursor;
                break;
            case VK_RIGHT:
                if (cursor < length) ++cursor;
                break;
            default:
                break;
        }
    } else {
        // Otherwise the input method's own position. A negative failure value is pulled back to 0
        // by the clamp below.
        cursor = api().get_composition_string(context.get(), GCS_CURSORPOS, nullptr, 0);
    }
    // Whatever the input method reports, the cursor stays inside the text.
    cursor = std::clamp(cursor, 0, length);
    return true;
}

void ime_context::note_key_down() {
    if (!composing) return;
    last_virtual_key = api().virtual_key(hwnd);
    // Zero for keys that produce no character. handle_message uses this to tell typing from
    // control keys.
    mapped_character = std::uint8_t(MapVirtualKeyW(last_virtual_key, MAPVK_VK_TO_CHAR) & 0xFF);
}

bool ime_context::handle_message(UINT msg, WPARAM, LPARAM lparam) {
    switch (msg) {
        case WM_INPUTLANGCHANGE:
            on_layout_changed();
            // Returns false so the language change also reaches DefWindowProc.
            return false;
        case WM_IME_STARTCOMPOSITION:
            // A repeated start message while composing is taken but changes nothing.
            if (!composing) {
                CreateCaret(hwnd, nullptr, 1, 1);
                set_candidate_position();
                composing = true;
                dispatch(0);
            }
            return true;
        case WM_IME_ENDCOMPOSITION:
            if (composing) {
                // Phase 2 is dispatched only when the result could be read. The caret and the
                // composing flag are cleared either way.
                if (fetch_string(lparam, GCS_RESULTSTR)) dispatch(2);
                DestroyCaret();
                composing = false;
            }
            return true;
        case WM_IME_COMPOSITION: {
            const std::uint32_t key = last_virtual_key;
            if (target_converted && cursor == std::int32_t(text.size()) && mapped_character != 0 && key != VK_BACK &&
                key != VK_RETURN && key != VK_SPACE) {
                // A character typed after the whole text was converted: the
                // converted text is finished and a new composition begins.
                dispatch(2);
                dispatch(0);
            }
            // Cleared before fetch_string recomputes it from the attributes.
            target_converted = false;
            // A result arriving together with a character key marks the start of the next
            // syllable, so phase 0 comes before the update.
            if (primary_language() == lang_korean && (DWORD(lparam) & GCS_RESULTSTR) && mapped_character != 0)
                dispatch(0);
            if (fetch_string(lparam, GCS_COMPSTR)) dispatch(1);
            return true;
        }
        default:
            return false;
    }
}

void ime_context::enable(const rect& r) {
    candidate_rect = r;
    // A running composition is finished instead of the default context being attached again.
    if (composing)
        complete();
    else
        api().associate(hwnd, nullptr, IACE_DEFAULT);
    // Refreshes the language, then places the candidate window at the new rect.
    on_layout_changed();
    set_candidate_position();
}

void ime_context::disable() {
    if (composing) complete();
    // Detached again, as after construction.
    api().associate(hwnd, nullptr, 0);
}

}  // namespace twsdk::ui
