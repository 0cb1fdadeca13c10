// Case-insensitive search used for file names (".png", ".lvp" in any case).
#pragma once

// The first position in `text` where `pattern` matches with ASCII letters
// compared regardless of case; `text` itself for an empty pattern; null when
// there is none or either argument is null. Never reads past the end of text.
const char* FindNoCase(const char* text, const char* pattern);
