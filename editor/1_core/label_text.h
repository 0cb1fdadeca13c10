// Texts the editor keeps in fixed 64-byte buffers (labels, names).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t kLabelBytes = 63;  // a 64-byte buffer with its terminating zero

// The longest prefix of `text` of at most `maxBytes` bytes that does not end
// inside a UTF-8 sequence.
std::string CutUtf8(const std::string& text, size_t maxBytes);
inline std::string CutLabel(const std::string& text) { return CutUtf8(text, kLabelBytes); }

// A name as typed or pasted into a rename entry (UTF-16 units): unpaired
// surrogates and control characters are dropped, and the rest is kept up to
// the last whole character that fits kLabelBytes bytes of UTF-8.
std::string NameFromTyped(std::u16string_view typed);
