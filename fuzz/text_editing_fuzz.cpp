// fuzz_text_editing: the text input's editing rules under arbitrary
// sequences of edits, moves, compositions, undo and redo, with arbitrary
// UTF-16 units inserted (the clipboard's and the input method's text). After
// every step the caret and the anchor lie inside the text, off the middle of
// a surrogate pair, the text holds no unpaired surrogate, no CR, LF or NUL,
// and a composition lies inside the text. The widths kept across the edits
// match a fresh measurement of the text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "twsdk/ui/core/text_editing.h"

namespace {

using namespace twsdk::ui;

bool high(wchar_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool low(wchar_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void check(const text_editor& e) {
  const std::wstring& t = e.text();
  const auto n = std::int32_t(t.size());
  auto on_stop = [&](std::int32_t i) {
    return i >= 0 && i <= n && !(i > 0 && i < n && high(t[i - 1]) && low(t[i]));
  };
  if (!on_stop(e.caret()) || !on_stop(e.anchor())) std::abort();
  for (std::int32_t i = 0; i < n; ++i) {
    const wchar_t u = t[i];
    if (u == 0 || u == L'\r' || u == L'\n') std::abort();
    if (high(u) && !(i + 1 < n && low(t[i + 1]))) std::abort();
    if (low(u) && !(i > 0 && high(t[i - 1]))) std::abort();
  }
  if (e.comp_start() < 0 || e.comp_length() < 0 || e.comp_start() + e.comp_length() > n) std::abort();
}

// A stand-in for the text layout: a pair, or a unit and the combining marks
// after it, is one cluster.
void fake_measure(std::wstring_view text, std::vector<float>& widths, std::vector<std::uint32_t>& units) {
  widths.clear();
  units.clear();
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = (i + 1 < text.size() && high(text[i])) ? 2 : 1;
    while (i + n < text.size() && text[i + n] >= 0x300 && text[i + n] <= 0x36F) ++n;
    widths.push_back(float(n) + float(text[i] % 5));
    units.push_back(std::uint32_t(n));
    i += n;
  }
}

void check_widths(text_widths& kept, const std::wstring& text) {
  kept.update(text, fake_measure);
  text_widths fresh;
  fresh.update(text, fake_measure);
  std::vector<float> kw, fw;
  std::vector<std::uint32_t> ku, fu;
  kept.stops(kw, ku);
  fresh.stops(fw, fu);
  if (kw != fw || ku != fu) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every step re-measures the text for comparison: keep inputs short.
  if (size > 400) return 0;
  text_editor e;
  text_widths kept;
  size_t i = 0;
  bool composing = false;
  auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
  while (i < size) {
    const std::uint8_t op = next();
    const std::uint8_t arg = next();
    switch (op % 12) {
      case 0:
      case 1: {
        std::wstring units;
        for (int k = 0; k < arg % 16 && i + 1 < size; ++k, i += 2)
          units.push_back(wchar_t(data[i] | (data[i + 1] << 8)));
        const std::uint64_t before = std::uint64_t(e.length());
        // A plain insertion never shortens the text.
        const insert_outcome outcome = e.insert(units, op % 12 == 1 && composing);
        if (outcome != insert_outcome::refused && op % 12 == 0 && std::uint64_t(e.length()) < before)
          std::abort();
        break;
      }
      case 2:
        e.delete_range(std::int32_t(arg) - 8, std::int32_t(next()) - 8);
        break;
      case 3:
        e.delete_selection();
        break;
      case 4:
        e.move_caret(caret_move(arg % 4), (arg & 4) != 0);
        break;
      case 5:
        e.set_caret(std::int32_t(arg) - 8, std::int32_t(next()) - 128);
        break;
      case 6:
        e.undo();
        break;
      case 7:
        e.redo();
        break;
      case 8:
        e.select_all();
        break;
      case 9:
        composing = (arg & 1) != 0;
        if (composing)
          e.begin_composition();
        else
          e.end_composition();
        e.comp_cursor = std::int32_t(next()) - 64;
        break;
      case 10:
        e.max_length = arg == 255 ? UINT64_MAX : arg;
        e.filter = input_filter(next() % 3);
        break;
      case 11:
        arg & 1 ? e.delete_before_caret() : e.delete_after_caret();
        break;
    }
    check(e);
    check_widths(kept, e.text());
  }
  return 0;
}
