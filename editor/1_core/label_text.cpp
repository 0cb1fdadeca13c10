/*
 * Produces the UTF-8 texts that go into fixed 64-byte buffers. It either trims an existing string
 * on a character boundary, or converts typed UTF-16 and drops what a label cannot hold.
 */
#include "editor/1_core/label_text.h"

std::string CutUtf8(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = maxBytes;
  // Step back over continuation bytes to the start of the cut sequence; it
  // goes too, unless it ends exactly at the cut.
  size_t start = end;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  // For "a" followed by 0xC3 0xA9 with maxBytes 2, text[2] is a continuation byte, start falls
  // back to 1, and only "a" is kept.
  return text.substr(0, start);
}

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

std::string NameFromTyped(std::u16string_view typed) {
  std::string name;
  for (size_t i = 0; i < typed.size(); ++i) {
    char32_t c = typed[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < typed.size() && typed[i + 1] >= 0xDC00 && typed[i + 1] < 0xE000) {
      // For 0xD83D followed by 0xDE00 this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (typed[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      continue;  // a lone half of a pair
    }
    if (IsControl(c)) continue;
    std::string character;
    AppendUtf8(character, c);
    // The first character that does not fit ends the name; shorter characters after it are not
    // tried.
    if (name.size() + character.size() > kLabelBytes) break;
    name += character;
  }
  return name;
}
