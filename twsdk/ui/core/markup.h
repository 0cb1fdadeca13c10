// The text label's small HTML-like markup: tags that switch bold, italic and
// underline, change font face, size and colour, break lines and paragraphs,
// prefix list items and make links. The parser turns markup into plain text
// and the styled runs the renderer applies. Markup may come from anywhere, so
// any bytes give a sane result: no tag leaves the base style unusable, sizes
// stay drawable, and the work is linear in the input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "twsdk/ui/core/geometry.h"
#include "twsdk/ui/core/text_run.h"

namespace twsdk::ui {

enum class markup_kind {
    document,
    body,
    paragraph,
    bold,
    underline,
    font,
    list,
    list_item,
    line_break,
    italic,
    link,
    other,
};

// One tag with the text piece before it.
struct markup_token {
    std::string tag;    // what lies between the angle brackets, as written
    std::string piece;  // the text before the tag, line breaks removed
    markup_kind kind = markup_kind::other;
    bool opening = false;
    bool paired = false;
};

// Splits markup into tags and the pieces before them, and classifies each
// tag. Text after the last tag belongs to no token.
std::vector<markup_token> tokenize_markup(std::string_view markup);

// The value of an attribute of a tag ("face", "size", "color", "href"): the
// first occurrence of the name, "=" after optional white space, then a
// double-quoted value (empty without its closing quote) or, unquoted, the
// bytes up to the next white space. Empty when there is none.
std::string markup_attribute(const markup_token& token, std::string_view name);

// Font sizes a size attribute can give, in DIPs: the attribute is four DIPs
// a step, and a value outside drawable sizes is brought to the nearest end.
inline constexpr float min_markup_font_size = 1.0f;
inline constexpr float max_markup_font_size = 256.0f;

struct parsed_markup {
    std::string text;  // the plain text, tags removed
    std::vector<text_run> runs;
};

// The plain text and its runs. The base style is upright, normal weight, not
// underlined, in the given family and size, in the label's colour. The runs
// cover the text in order; the last one is always there, possibly empty.
parsed_markup parse_markup(std::string_view markup, std::string_view base_font_name, float base_font_size);

// A link's place on a label and where it leads.
struct text_link {
    rect box;  // relative to the label's top-left corner
    std::string target;
};

// The first link whose box holds p, edges included; null when none does.
const text_link* link_at(const std::vector<text_link>& links, point p);

}  // namespace twsdk::ui
