// Texts the editor keeps in fixed 64-byte buffers (labels, names).
#pragma once

#include <cstddef>
#include <string>

constexpr size_t kLabelBytes = 63;  // a 64-byte buffer with its terminating zero

// The longest prefix of `text` of at most `maxBytes` bytes that does not end
// inside a UTF-8 sequence.
std::string CutUtf8(const std::string& text, size_t maxBytes);
inline std::string CutLabel(const std::string& text) { return CutUtf8(text, kLabelBytes); }
