// fuzz_markup: the label markup parser on arbitrary text. The runs must cover
// the plain text in order, end to end, whatever the input, and every size a
// font tag sets must be drawable.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "twsdk/ui/core/markup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace twsdk::ui;
  const std::string_view markup(reinterpret_cast<const char*>(data), size);
  const parsed_markup parsed = parse_markup(markup, "Tahoma", 11.0f);
  if (parsed.runs.empty() || parsed.runs.front().start != 0 || parsed.runs.back().end != parsed.text.size())
    std::abort();
  for (std::size_t i = 0; i < parsed.runs.size(); ++i) {
    const text_run& run = parsed.runs[i];
    if (run.start > run.end || (i > 0 && run.start != parsed.runs[i - 1].end)) std::abort();
    if (!std::isfinite(run.font_size) ||
        (run.font_size != 11.0f && (run.font_size < min_markup_font_size || run.font_size > max_markup_font_size)))
      std::abort();
  }
  for (const markup_token& token : tokenize_markup(markup)) (void)markup_attribute(token, "href");
  return 0;
}
