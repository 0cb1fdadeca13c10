// The label markup: inputs to plain text and runs, attribute values, and
// hostile markup that must still give a usable result.
#include "twsdk/ui/core/markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace twsdk::ui;

// The font size given to every parse; `run_spec` starts each run at this size, and the "nan" size
// case expects it unchanged.
constexpr float base_size = 11.0f;

// Fixes the face to "Tahoma" and the size to `base_size`, so an expected run only needs to name
// what differs from that base look.
parsed_markup parse(std::string_view markup) {
    return parse_markup(markup, "Tahoma", base_size);
}

// A run in short: its range and look. Colour -1 means "all zero" (the
// label's colour); otherwise 0xRRGGBB, opaque.
struct run_spec {
    // Weight and style default to 0. `bold()` sets weight 2, and the cases pass style 1 as the
    // fourth argument, so {2, 3, 2, 1} is a bold italic run over characters 2 to 3.
    run_spec(std::uint32_t s, std::uint32_t e, std::int32_t w = 0, std::int32_t i = 0)
        : start(s), end(e), weight(w), style(i) {}
    std::uint32_t start, end;
    std::int32_t weight;
    std::int32_t style;
    bool underline = false;
    std::string link;
    float size = base_size;
    std::string font = "Tahoma";
    // Stays -1 unless a helper sets it, which picks the all-zero branch of `expect_runs`.
    std::int64_t rgb = -1;
};

void expect_runs(const std::vector<text_run>& got, const std::vector<run_spec>& want) {
    // An `ASSERT` in a void helper returns only from the helper, so a count mismatch stops here
    // before `got[i]` could be read past its end.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const text_run& g = got[i];
        const run_spec& w = want[i];
        EXPECT_EQ(g.start, w.start);
        EXPECT_EQ(g.end, w.end);
        EXPECT_EQ(g.weight, w.weight);
        EXPECT_EQ(g.style, w.style);
        EXPECT_EQ(g.underline, w.underline);
        EXPECT_EQ(g.link, w.link);
        EXPECT_FLOAT_EQ(g.font_size, w.size);
        EXPECT_EQ(g.font_name, w.font);
        // For -1, alpha must be exactly zero and the three channels must sum to zero.
        if (w.rgb < 0) {
            EXPECT_EQ(g.text_color.a, 0.0f);
            EXPECT_EQ(g.text_color.r + g.text_color.g + g.text_color.b, 0.0f);
        } else {
            // Each byte is split out and scaled to 0..1. For 0x1b6936, red is 0x1b = 27 so 27/255,
            // green is 0x69 = 105 and blue is 0x36 = 54; alpha must be exactly 1.
            EXPECT_FLOAT_EQ(g.text_color.r, float((w.rgb >> 16) & 0xFF) / 255.0f);
            EXPECT_FLOAT_EQ(g.text_color.g, float((w.rgb >> 8) & 0xFF) / 255.0f);
            EXPECT_FLOAT_EQ(g.text_color.b, float(w.rgb & 0xFF) / 255.0f);
            EXPECT_EQ(g.text_color.a, 1.0f);
        }
    }
}

run_spec bold(std::uint32_t s, std::uint32_t e) {
    run_spec r{s, e};
    r.weight = 2;
    return r;
}
// Links are expected underlined, in opaque blue 0x0000FF, carrying their `href` as the target.
run_spec link(std::uint32_t s, std::uint32_t e, std::string target) {
    run_spec r{s, e};
    r.underline = true;
    r.link = std::move(target);
    r.rgb = 0x0000FF;
    return r;
}
// Without an `rgb`, the run keeps the label's all-zero colour.
run_spec font(std::uint32_t s, std::uint32_t e, std::string face, float size, std::int64_t rgb = -1) {
    run_spec r{s, e};
    r.font = std::move(face);
    r.size = size;
    r.rgb = rgb;
    return r;
}

struct markup_case {
    const char* name;
    const char* markup;
    const char* text;
    std::vector<run_spec> runs;
};

TEST(Markup, InputsToTextAndRuns) {
    // No helper sets only the underline, so this run is built by hand.
    run_spec underlined{0, 1};
    underlined.underline = true;
    // Each expected list ends with an empty run at the text's end (for example {5, 5} for "Hello")
    // holding the style in force after the last tag. The cases show sizes scaling by four (3 gives
    // 12, 5 gives 20), and "1b6936" without a hash reading as 0xb6936.
    const markup_case cases[] = {
        {"document and body do not style", "<html><body>Hello</body></html>", "Hello", {{0, 5}}},
        {"text after the last tag is dropped", "<b>Hi</b> there", "Hi", {bold(0, 2), {2, 2}}},
        {"white space alone between tags is dropped", "<b>A</b> <i>B</i>", "AB", {bold(0, 1), {1, 2, 0, 1}, {2, 2}}},
        {"paragraphs merge into one run", "<p>One</p><p>Two</p>", "\nOne\n\nTwo\n", {{0, 10}, {10, 10}}},
        {"list items get a bullet and a line each",
         "<ul><li>One</li><li>Two</li></ul>",
         "\n* One\n* Two\n",
         {{0, 13}, {13, 13}}},
        {"font face and size", "<font face=\"arial\" size=\"3\">A</font>", "A", {font(0, 1, "arial", 12.0f), {1, 1}}},
        {"size 5 is 20 units", "<font size = \"5\">A</font>", "A", {font(0, 1, "Tahoma", 20.0f), {1, 1}}},
        {"colour with white space around the equals sign",
         "<html><body><font color = \"#1b6936\">Green</font></body></html>",
         "Green",
         {font(0, 5, "Tahoma", base_size, 0x1b6936), {5, 5}}},
        {"colour without the hash loses its first digit",
         "<font color=\"1b6936\">G</font>",
         "G",
         {font(0, 1, "Tahoma", base_size, 0xb6936), {1, 1}}},
        {"colour digits that do not read give black",
         "<font color=\"#zz\">G</font>",
         "G",
         {font(0, 1, "Tahoma", base_size, 0x000000), {1, 1}}},
        {"a link is blue and underlined", "<a href=\"x\">A</a>", "A", {link(0, 1, "x"), {1, 1}}},
        {"a link tag without a target changes nothing", "<a name=\"y\">A</a>", "A", {{0, 1}, {1, 1}}},
        {"adjacent links stay apart",
         "<a href=\"x\">A</a><a href=\"y\">B</a>",
         "AB",
         {link(0, 1, "x"), link(1, 2, "y"), {2, 2}}},
        {"neighbours of one look merge", "<b>A</b><b>B</b>", "AB", {bold(0, 2), {2, 2}}},
        {"br breaks the line, br with a slash is ignored", "One<br>Two<br/>", "One\nTwo", {{0, 4}, {4, 7}}},
        {"italic inside bold", "<b>Bo<i>l</i>d</b>", "Bold", {bold(0, 2), {2, 3, 2, 1}, bold(3, 4), {4, 4}}},
        {"underline switches off with its closing tag", "<u>U</u>", "U", {underlined, {1, 1}}},
        {"line feeds in text are removed", "<p>a\r\nb</p>", "\nab\n", {{0, 4}, {4, 4}}},
        {"unknown tags keep their text for the next run", "<x>He</x><b>W</b>", "HeW", {bold(0, 3), {3, 3}}},
        {"a '<' inside a tag starts it again", "ab<cd<b>E</b>", "ab<cdE", {{0, 5}, bold(5, 6), {6, 6}}},
        {"a '>' outside a tag is text", "a>b<b>", "a>b", {{0, 3}, bold(3, 3)}},
        {"no tags, no text", "just text", "", {{0, 0}}},
    };
    for (const markup_case& c : cases) {
        // Names the case in any failure, since all cases share one test.
        SCOPED_TRACE(c.name);
        const parsed_markup got = parse(c.markup);
        EXPECT_EQ(got.text, c.text);
        expect_runs(got.runs, c.runs);
    }
}

// Each tag is wrapped in brackets and must give exactly one token. Note that " / html " with
// spaces is still a closing document tag, "abbr" counts as a link, and upper-case "B" and "br/"
// fall to `other`.
TEST(Markup, TagKindsAndAttributes) {
    const struct {
        const char* tag;
        markup_kind kind;
        bool opening, paired;
    } kinds[] = {
        {"html", markup_kind::document, true, true}, {" / html ", markup_kind::document, false, true},
        {"p", markup_kind::paragraph, true, true},   {"font face=\"x\"", markup_kind::font, true, true},
        {"/font", markup_kind::font, false, true},   {"br", markup_kind::line_break, false, false},
        {"br/", markup_kind::other, false, false},   {"/br", markup_kind::other, false, false},
        {"abbr", markup_kind::link, true, true},     {"/a", markup_kind::link, false, true},
        {"B", markup_kind::other, false, false},     {"", markup_kind::other, false, false},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.tag);
        const auto tokens = tokenize_markup(std::string("<") + k.tag + ">");
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_EQ(tokens[0].kind, k.kind);
        EXPECT_EQ(tokens[0].opening, k.opening);
        EXPECT_EQ(tokens[0].paired, k.paired);
    }

    // Values are read from the tag text alone. An unquoted value stops at the space ("arial"),
    // while a missing closing quote, a missing "=" or nothing after "=" each give "".
    const struct {
        const char* tag;
        const char* name;
        const char* value;
    } values[] = {
        {"font face=\"arial\"", "face", "arial"},
        {"font face = \"a b\" size=\"3\"", "size", "3"},
        {"font face=\"arial", "face", ""},  // no closing quote
        {"font face", "face", ""},          // no "="
        {"font face=arial size=2", "face", "arial"},
        {"font face=", "face", ""},
        {"font", "face", ""},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.tag);
        // Only `tag` is set, so the lookup needs no other field of the token.
        markup_token token;
        token.tag = v.tag;
        EXPECT_EQ(markup_attribute(token, v.name), v.value);
    }
}

// Markup that does not balance, and attribute values no label could draw.
TEST(Markup, MalformedMarkupGivesASaneResult) {
    // Extra closing tags never take the base style away: what follows is
    // still drawn in it, and the final run has it.
    {
        // The trailing "<i>" opens italic with no text after it, so the final empty run {13, 13,
        // 0, 1} is italic.
        const parsed_markup got = parse("</b></b></font></a>Plain<b>Bold</b>tail<i>");
        EXPECT_EQ(got.text, "PlainBoldtail");
        expect_runs(got.runs, {{0, 5}, bold(5, 9), {9, 13}, {13, 13, 0, 1}});
    }
    {
        // One open `font` is closed three times, yet "B" stays in the base look. The trailing
        // "<b>" makes the final empty run bold.
        const parsed_markup got = parse("<font face=\"a\">A</font></font></font>B<b>");
        expect_runs(got.runs, {font(0, 1, "a", base_size), {1, 2}, bold(2, 2)});
    }
    // Sizes: negative, zero, not a number, infinite or huge are brought to
    // what can be drawn; an unreadable one leaves the size.
    const struct {
        const char* size;
        float want;
    } sizes[] = {
        {"-3", min_markup_font_size},   {"0", min_markup_font_size},
        {"1e30", max_markup_font_size}, {"inf", max_markup_font_size},
        {"-inf", min_markup_font_size}, {"nan", base_size},
        {"x", min_markup_font_size},    {"2.5", 10.0f},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.size);
        const parsed_markup got = parse(std::string("<font size=\"") + s.size + "\">A</font>");
        // There are two runs: the font run over "A" and the trailing empty run.
        ASSERT_EQ(got.runs.size(), 2u);
        EXPECT_FLOAT_EQ(got.runs[0].font_size, s.want);
    }
    // Unclosed tags, stray brackets, a closing list item before any text.
    const char* odd[] = {"<",
                         ">",
                         "<<<<",
                         "<b",
                         "</li>",
                         "<li></li><li>",
                         "<font color=\"\">x</font>",
                         "<font color=\"#\">x</font>",
                         "<a href=\"\">x</a>",
                         "<b>\xff\xfe</b>"};
    // Odd input is checked only for shape: at least one run, the last run ending at the text's
    // size, and no gap or overlap between neighbours.
    for (const char* m : odd) {
        SCOPED_TRACE(m);
        const parsed_markup got = parse(m);
        ASSERT_FALSE(got.runs.empty());
        EXPECT_EQ(got.runs.back().end, got.text.size());
        for (std::size_t i = 1; i < got.runs.size(); ++i) EXPECT_EQ(got.runs[i].start, got.runs[i - 1].end);
    }
}

// Both rectangles span y 10 to 15 and overlap on x 25 to 30. The cases show every edge counts as
// inside, and the first link wins the overlap: (30, 15) gives "first" and (31, 15) gives "second".
// (20, 16) lies just below both, and (9, 10) lies just left of the first.
TEST(Markup, LinkHitTestIncludesEdges) {
    const std::vector<text_link> links{{rect(10, 10, 20, 5), "first"}, {rect(25, 10, 20, 5), "second"}};
    const struct {
        point p;
        const char* target;
    } cases[] = {
        {{10, 10}, "first"}, {{30, 15}, "first"}, {{31, 15}, "second"}, {{45, 15}, "second"},
        {{9, 10}, nullptr},  {{46, 12}, nullptr}, {{20, 16}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.x) + "," + std::to_string(c.p.y));
        const text_link* hit = link_at(links, c.p);
        // A null hit or a null expected target becomes "(none)", so both sides compare as text and
        // a failure prints readably.
        EXPECT_EQ(hit ? hit->target : "(none)", c.target ? c.target : "(none)");
    }
    // An empty list of links gives no hit at all.
    EXPECT_EQ(link_at({}, point{0, 0}), nullptr);
}

}  // namespace
