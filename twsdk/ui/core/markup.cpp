#include "twsdk/ui/core/markup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace twsdk::ui {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool only_spaces(std::string_view s) {
    return std::all_of(s.begin(), s.end(), is_space);
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

struct tag_kind {
    std::string_view open, close;
    markup_kind kind;
};

// Tag names compared after white space is removed, in this order; font and
// link tags carry attributes, so their opening tags match by prefix.
constexpr tag_kind paired_tags[] = {
    {"html", "/html", markup_kind::document}, {"body", "/body", markup_kind::body},
    {"p", "/p", markup_kind::paragraph},      {"b", "/b", markup_kind::bold},
    {"u", "/u", markup_kind::underline},      {"font", "/font", markup_kind::font},
    {"ul", "/ul", markup_kind::list},         {"li", "/li", markup_kind::list_item},
    {"i", "/i", markup_kind::italic},
};

void classify(markup_token& token) {
    std::string name;
    for (char c : token.tag)
        if (!is_space(c)) name += c;
    for (const tag_kind& t : paired_tags) {
        const bool by_prefix = t.kind == markup_kind::font;
        if (by_prefix ? starts_with(name, t.open) : name == t.open) {
            token.kind = t.kind;
            token.opening = token.paired = true;
            return;
        }
        if (name == t.close) {
            token.kind = t.kind;
            token.paired = true;
            return;
        }
    }
    if (name == "br") {
        token.kind = markup_kind::line_break;
    } else if (starts_with(name, "a")) {
        token.kind = markup_kind::link;
        token.opening = token.paired = true;
    } else if (name == "/a") {
        token.kind = markup_kind::link;
        token.paired = true;
    }
}

// Up to six hexadecimal digits at the start; none reads as 0.
std::uint32_t read_hex_rgb(std::string_view digits) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits.size() && i < 6; ++i) {
        const char c = digits[i];
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0) break;
        value = value * 16 + std::uint32_t(d);
    }
    return value;
}

bool same_look(const text_run& a, const text_run& b) {
    const color &x = a.text_color, &y = b.text_color;
    // The link takes part: two neighbouring links in one look stay two
    // links, each opening its own target.
    return a.weight == b.weight && a.style == b.style && a.underline == b.underline && a.font_name == b.font_name &&
           a.font_size == b.font_size && x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a && a.link == b.link;
}

// The style a font tag sets, applied to `style`.
void apply_font_tag(const markup_token& token, text_run& style) {
    if (std::string face = markup_attribute(token, "face"); !face.empty()) style.font_name = std::move(face);
    if (const std::string size = markup_attribute(token, "size"); !size.empty()) {
        // Sizes are steps of four DIPs. "nan" leaves the size; any other
        // value beyond what can be drawn is brought to the nearest end.
        const double steps = std::strtod(size.c_str(), nullptr);
        if (!std::isnan(steps))
            style.font_size =
                float(std::clamp(steps * 4.0, double(min_markup_font_size), double(max_markup_font_size)));
    }
    if (const std::string value = markup_attribute(token, "color"); !value.empty()) {
        // The first character is the "#".
        const std::uint32_t rgb = read_hex_rgb(std::string_view(value).substr(1));
        style.text_color = color(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                                 float(rgb & 0xFF) / 255.0f, 1.0f);
    }
}

}  // namespace

std::vector<markup_token> tokenize_markup(std::string_view markup) {
    std::vector<markup_token> tokens;
    std::size_t after_last_tag = 0;  // just after the previous ">"
    std::size_t piece_end = 0;       // the "<" of the tag being read
    std::size_t tag_start = 0;
    bool in_tag = false;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c == '<') {
            // A "<" inside a tag starts the tag again: what came before it
            // counts as text.
            in_tag = true;
            piece_end = i;
            tag_start = i + 1;
        } else if (c == '>' && in_tag) {
            markup_token token;
            token.tag.assign(markup.substr(tag_start, i - tag_start));
            const std::string_view piece = markup.substr(after_last_tag, piece_end - after_last_tag);
            if (!only_spaces(piece))
                for (char p : piece)
                    if (p != '\n' && p != '\r') token.piece += p;
            classify(token);
            tokens.push_back(std::move(token));
            in_tag = false;
            after_last_tag = i + 1;
        }
    }
    return tokens;
}

std::string markup_attribute(const markup_token& token, std::string_view name) {
    const std::string_view tag = token.tag;
    if (name.empty()) return {};
    std::size_t i = tag.find(name);
    if (i == std::string_view::npos) return {};
    i += name.size();
    while (i < tag.size() && is_space(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') return {};
    ++i;
    while (i < tag.size() && is_space(tag[i])) ++i;
    if (i >= tag.size()) return {};
    if (tag[i] == '"') {
        const std::size_t close = tag.find('"', i + 1);
        if (close == std::string_view::npos) return {};
        return std::string(tag.substr(i + 1, close - i - 1));
    }
    std::size_t end = i;
    while (end < tag.size() && !is_space(tag[end])) ++end;
    return std::string(tag.substr(i, end - i));
}

parsed_markup parse_markup(std::string_view markup, std::string_view base_font_name, float base_font_size) {
    parsed_markup out;
    std::string& text = out.text;
    std::vector<text_run>& runs = out.runs;

    text_run base;
    base.font_name.assign(base_font_name.data(), base_font_name.size());
    base.font_size = base_font_size;
    // The base style is never popped: a closing tag without its opening tag
    // leaves it in force for the rest of the text.
    std::vector<text_run> stack{base};
    std::size_t run_start = 0;
    bool bullet_pending = false;

    for (const markup_token& token : tokenize_markup(markup)) {
        text_run next = stack.back();
        const std::size_t text_before = text.size();
        if (bullet_pending && !token.piece.empty()) {
            text += "* ";
            bullet_pending = false;
        }
        text += token.piece;

        bool styled = true;  // splits runs and takes part in the stack
        switch (token.kind) {
            case markup_kind::paragraph:
            case markup_kind::line_break:
                text += '\n';
                break;
            case markup_kind::list:
                if (token.opening) text += '\n';
                break;
            case markup_kind::list_item:
                if (token.opening) {
                    bullet_pending = true;
                } else {
                    bullet_pending = false;
                    if (text.empty() || text.back() != '\n') text += '\n';
                }
                break;
            case markup_kind::bold:
                next.weight = 2;
                break;
            case markup_kind::italic:
                next.style = 1;
                break;
            case markup_kind::underline:
                next.underline = token.opening;
                break;
            case markup_kind::font:
                if (token.opening) apply_font_tag(token, next);
                break;
            case markup_kind::link:
                if (token.opening) {
                    if (std::string href = markup_attribute(token, "href"); !href.empty()) {
                        next.text_color = color(0.0f, 0.0f, 1.0f, 1.0f);
                        next.underline = true;
                        next.link = std::move(href);
                    }
                }
                break;
            case markup_kind::document:
            case markup_kind::body:
            case markup_kind::other:
                styled = false;
                break;
        }
        if (!styled) continue;

        // Text before a tag is drawn in the style in force before the tag;
        // a tag that added nothing leaves the text before it (after tags
        // that do not style) to the next run.
        if (text.size() > text_before) {
            if (!runs.empty() && same_look(runs.back(), stack.back())) {
                runs.back().end = std::uint32_t(text.size());
            } else {
                text_run run = stack.back();
                run.start = std::uint32_t(run_start);
                run.end = std::uint32_t(text.size());
                runs.push_back(std::move(run));
            }
            run_start = text.size();
        }
        if (token.paired) {
            if (token.opening)
                stack.push_back(std::move(next));
            else if (stack.size() > 1)
                stack.pop_back();
        }
    }
    text_run last = stack.back();
    last.start = std::uint32_t(run_start);
    last.end = std::uint32_t(text.size());
    runs.push_back(std::move(last));
    return out;
}

const text_link* link_at(const std::vector<text_link>& links, point p) {
    for (const text_link& link : links) {
        const rect& r = link.box;
        if (r.x <= p.x && p.x <= r.x + r.width && r.y <= p.y && p.y <= r.y + r.height) return &link;
    }
    return nullptr;
}

}  // namespace twsdk::ui
