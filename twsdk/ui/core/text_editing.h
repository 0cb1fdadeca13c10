// The editing state of a single-line text input: the text in UTF-16 units,
// the caret and a signed selection, an input-method composition held inside
// the text, the character filter, the length limit and a ring of undo
// snapshots. No measuring, drawing or events: the input widget does those
// around these operations, so the editing rules are tested natively.
//
// The caret never stops inside a surrogate pair: every step, deletion, cut
// and limit keeps a pair whole. Combining marks are code points of their
// own and are stepped over one at a time; only a click lands on the edges of
// the clusters the text layout reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace twsdk::ui {

// Which characters an input accepts.
enum class input_filter : std::int32_t { any = 0, decimal_digits = 1, hexadecimal_digits = 2 };

// Where the caret goes for Home, End, Left and Right.
enum class caret_move { left, right, home, end };

// What an insertion did with the text it was given.
enum class insert_outcome {
    inserted,  // all of it went in
    cut,       // the length limit cut it (the input beeps once)
    refused,   // the filter dropped it whole: nothing changed, no undo step
};

class text_editor {
public:
    static constexpr std::uint32_t undo_capacity = 20;

    text_editor();

    const std::wstring& text() const { return text_; }
    std::int32_t length() const { return std::int32_t(text_.size()); }
    std::int32_t caret() const { return caret_; }
    // Signed: the anchor is caret + selection.
    std::int32_t selection() const { return selection_; }
    std::int32_t anchor() const { return caret_ + selection_; }
    std::int32_t selection_start() const { return selection_ < 0 ? caret_ + selection_ : caret_; }
    std::int32_t selection_length() const { return selection_ < 0 ? -selection_ : selection_; }
    std::wstring selected_text() const;

    // Puts the caret (and the anchor at caret + selection) inside the text,
    // off the middle of a surrogate pair.
    void set_caret(std::int32_t caret, std::int32_t selection = 0);
    void select_all();
    // Home, End, Left, Right; with extend the anchor stays. Left or Right
    // without extend collapses a selection where the caret is.
    void move_caret(caret_move move, bool extend);

    // Inserts at the caret (or over the running composition when composing).
    // Carriage returns, line feeds and NULs are taken out, an unpaired
    // surrogate becomes U+FFFD; then the filter and the length limit apply.
    // Records an undo step unless refused.
    insert_outcome insert(std::wstring units, bool composing);
    // Removes up to count units at index (never half a pair); the caret
    // keeps its place in the remaining text. Records an undo step. Returns
    // the units removed.
    std::int32_t delete_range(std::int32_t index, std::int32_t count);
    // False when nothing was selected.
    bool delete_selection();
    // The code point before the caret (Backspace) and after it (Delete).
    std::int32_t delete_before_caret();
    std::int32_t delete_after_caret();

    bool undo();
    bool redo();
    std::uint32_t undo_steps() const { return undo_depth_; }
    std::uint32_t redo_steps() const { return redo_count_; }

    // The composition: started at the caret, replaced by each update, ended
    // by the result. The cursor is limited to the composition text.
    void begin_composition();
    void end_composition();
    bool composing() const { return comp_length_ != 0; }
    std::int32_t comp_start() const { return comp_start_; }
    std::int32_t comp_length() const { return comp_length_; }
    std::int32_t comp_cursor = 0;

    input_filter filter = input_filter::any;
    // Most units the text may hold; everything set means no limit.
    std::uint64_t max_length = UINT64_MAX;

private:
    void record_undo();
    void restore(const std::wstring& snapshot);
    std::int32_t room(std::int32_t replaced) const;

    std::wstring text_;
    std::int32_t caret_ = 0;
    std::int32_t selection_ = 0;
    std::int32_t comp_start_ = 0;
    std::int32_t comp_length_ = 0;
    std::vector<std::wstring> undo_ring_;
    std::uint32_t undo_pos_ = 0;
    std::uint32_t redo_count_ = 0;
    // Earlier snapshots that are still the history of the current text: an
    // edit after undo leaves the ring holding states it may not return to.
    std::uint32_t undo_depth_ = 0;
};

// The widths of one line of text by cluster, kept across edits: after a
// change only the changed part, with a few units of context on each side,
// is measured again, so a key in a long text costs a short measurement.
// (Shaping that reaches further than the context, rare on one line, is not
// followed.)
class text_widths {
public:
    // Measures a piece of text: one width per cluster and the units of
    // each cluster.
    using measure_fn =
        std::function<void(std::wstring_view text, std::vector<float>& widths, std::vector<std::uint32_t>& units)>;
    static constexpr std::int32_t context_units = 16;

    // Brings the widths up to the text, measuring what changed since the
    // last call; returns the units measured.
    std::size_t update(std::wstring_view text, const measure_fn& measure);
    // Forgets everything (the font changed): the next update measures all.
    void clear();

    // The width of the clusters that start before `units`.
    double width_before(std::int32_t units) const;
    // The last cluster start at or before the width x.
    std::int32_t cluster_start_at(double x) const;
    // The first cluster start at or after the unit index (or the length).
    std::int32_t cluster_start_after(std::int32_t units) const;
    // The stops of caret_index_at: 0 then each cluster's width, and the
    // units of each cluster.
    void stops(std::vector<float>& widths, std::vector<std::uint32_t>& units) const;

private:
    std::wstring text_;
    std::vector<float> width_;          // per unit: its cluster's width on the first unit, else 0
    std::vector<std::uint8_t> starts_;  // per unit: 1 where a cluster starts
};

// The caret stop before and after index: one unit, or two over a surrogate
// pair. Limited to 0..length.
std::int32_t previous_caret_stop(std::wstring_view text, std::int32_t index);
std::int32_t next_caret_stop(std::wstring_view text, std::int32_t index);
// index itself when it is no pair's middle, else the end of that pair.
std::int32_t caret_stop_at_or_after(std::wstring_view text, std::int32_t index);

// The UTF-16 text of a clipboard block of `bytes` bytes: up to its first NUL
// unit or the block's end (a terminator is not assumed; an odd last byte is
// no unit).
std::wstring text_of_utf16_block(const void* data, std::size_t bytes);

// Text as an insertion takes it: no CR, LF or NUL, unpaired surrogates as
// U+FFFD.
std::wstring clean_inserted_text(std::wstring_view units);

// The caret index for a pointer x (relative to the text's origin) over the
// stops of a press: widths is 0 followed by one width per cluster and
// cluster_units the units of each cluster (empty: one unit each). A point on
// the right half of a cluster lands after it. Limited to 0..length.
std::int32_t caret_index_at(double x, const std::vector<float>& widths, const std::vector<std::uint32_t>& cluster_units,
                            std::int32_t length);

}  // namespace twsdk::ui
