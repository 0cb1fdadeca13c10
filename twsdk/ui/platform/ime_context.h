// The input-method state of one toolkit window: the composition string and
// its cursor, the keyboard layout's language, the candidate window's place.
// The window procedure hands it the input-method messages and it turns them
// into `ime_composition` events (data 0 started, 1 changed, 2 ended) for the
// focused widget, which reads `text` and `cursor` from here. A window starts
// with no input method attached; a text input attaches one while it has the
// focus (`enable`, `disable`).
#pragma once

#include <windows.h>
#include <imm.h>

#include <cstdint>
#include <string>

#include "twsdk/ui/core/geometry.h"

namespace twsdk::ui {

class window;

// The input-method calls, in one replaceable place: the layouts whose
// branches this system cannot produce on every machine (Japanese, Korean)
// are driven through a replacement in tests.
class ime_api {
public:
    virtual ~ime_api() = default;
    virtual HKL keyboard_layout();
    virtual bool is_input_method(HKL layout);
    virtual HIMC get_context(HWND hwnd);
    virtual void release_context(HWND hwnd, HIMC context);
    // ImmGetCompositionStringW: bytes for strings and attributes, the
    // position for GCS_CURSORPOS; negative on failure.
    virtual LONG get_composition_string(HIMC context, DWORD which, void* buffer, DWORD bytes);
    virtual void complete_composition(HIMC context);
    virtual void set_candidate_window(HIMC context, const CANDIDATEFORM& form);
    // ImmAssociateContextEx.
    virtual void associate(HWND hwnd, HIMC context, DWORD flags);
    virtual UINT virtual_key(HWND hwnd);
};

class ime_context {
public:
    // Detaches the window's input context: no input method until `enable`.
    ime_context(window& owner, HWND hwnd);
    ime_context(const ime_context&) = delete;
    ime_context& operator=(const ime_context&) = delete;

    // The calls every context makes; tests put a replacement in and take it
    // out again (null: the system's).
    static void set_api(ime_api* api);
    static ime_api& api();

    // The window procedure's input-method messages (and WM_INPUTLANGCHANGE);
    // true when the message is taken and must not reach DefWindowProc.
    bool handle_message(UINT msg, WPARAM wparam, LPARAM lparam);
    // The modal loop reports each WM_KEYDOWN before it is translated.
    void note_key_down();

    void on_layout_changed();
    void set_candidate_position();
    // Reads GCS_COMPSTR or GCS_RESULTSTR into text (and the cursor); false
    // when there is no context or the message does not carry that string.
    bool fetch_string(LPARAM lparam, DWORD which);

    // Turns composition on with the candidate window at r (window DIPs), or
    // finishes any composition and turns it off.
    void enable(const rect& r);
    void disable();
    // Finishes a running composition through the input method.
    void complete();

    std::wstring text;
    bool composing = false;
    bool target_converted = false;
    std::uint16_t language = 0;
    bool is_input_method = false;
    rect candidate_rect;
    HWND hwnd = nullptr;
    std::uint32_t last_virtual_key = 0;
    std::uint8_t mapped_character = 0;
    std::int32_t cursor = 0;

    std::uint16_t primary_language() const { return language & 0x3FF; }

private:
    void dispatch(std::uintptr_t phase);

    window& owner_;
};

}  // namespace twsdk::ui
