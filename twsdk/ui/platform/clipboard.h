// Plain text on the system clipboard (CF_UNICODETEXT). The clipboard is
// outside data: its block is read within the size the system reports, never
// up to a terminator that may be missing.
#pragma once

#include <string>
#include <string_view>

namespace twsdk::ui {

// Puts the units on the clipboard; false (and nothing changed or leaked)
// when the memory, the clipboard or the hand-over fails.
bool copy_text_to_clipboard(std::wstring_view units);
// The clipboard's text up to its first NUL or the end of its block; empty
// when the clipboard cannot be opened or holds no text.
std::wstring read_clipboard_text();

}  // namespace twsdk::ui
