/*
 * Edits UTF-16 text while keeping carets off the middle of surrogate pairs. Free functions find
 * caret stops, clean inserted units and map a pointer x to a caret index. text_widths keeps one
 * width per unit and remeasures only the changed span through the caller's measure function; its
 * stops output is the input that caret_index_at expects. text_editor holds the text, a caret with
 * a signed selection, an input-method composition range and a ring of snapshots. Inserts and
 * deletions add to that ring, and undo and redo walk it.
 */
#include "twsdk/ui/core/text_editing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace twsdk::ui {

namespace {

bool is_high(wchar_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low(wchar_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

bool accepted_by(input_filter filter, wchar_t u) {
    switch (filter) {
        case input_filter::decimal_digits:
            return u >= L'0' && u <= L'9';
        case input_filter::hexadecimal_digits:
            return (u >= L'0' && u <= L'9') || (u >= L'a' && u <= L'f') || (u >= L'A' && u <= L'F');
        case input_filter::any:
        default:
            return true;
    }
}

}  // namespace

std::int32_t previous_caret_stop(std::wstring_view text, std::int32_t index) {
    const auto n = std::int32_t(text.size());
    index = std::clamp(index, 0, n);
    if (index == 0) return 0;
    if (index >= 2 && is_low(text[index - 1]) && is_high(text[index - 2])) return index - 2;
    return index - 1;
}

std::int32_t next_caret_stop(std::wstring_view text, std::int32_t index) {
    const auto n = std::int32_t(text.size());
    index = std::clamp(index, 0, n);
    if (index == n) return n;
    if (index + 1 < n && is_high(text[index]) && is_low(text[index + 1])) return index + 2;
    return index + 1;
}

std::int32_t caret_stop_at_or_after(std::wstring_view text, std::int32_t index) {
    const auto n = std::int32_t(text.size());
    index = std::clamp(index, 0, n);
    // An index between a high and a low surrogate moves forward past the low one; every other
    // index is already a stop.
    if (index > 0 && index < n && is_high(text[index - 1]) && is_low(text[index])) return index + 1;
    return index;
}

std::wstring text_of_utf16_block(const void* data, std::size_t bytes) {
    std::wstring text;
    const auto* p = static_cast<const unsigned char*>(data);
    // Units are little-endian byte pairs. Reading stops at the first zero unit, a trailing odd
    // byte is ignored, and null data gives empty text.
    for (std::size_t i = 0; p && i + 1 < bytes; i += 2) {
        const auto unit = wchar_t(p[i] | (p[i + 1] << 8));
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

std::wstring clean_inserted_text(std::wstring_view units) {
    std::wstring out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const wchar_t u = units[i];
        // Line breaks and NULs are dropped, so inserted text stays on one line. A surrogate
        // without its partner becomes U+FFFD.
        if (u == L'\r' || u == L'\n' || u == 0) continue;
        if (is_high(u) && i + 1 < units.size() && is_low(units[i + 1])) {
            out.push_back(u);
            out.push_back(units[++i]);
        } else if (is_high(u) || is_low(u)) {
            out.push_back(wchar_t(0xFFFD));
        } else {
            out.push_back(u);
        }
    }
    return out;
}

std::int32_t caret_index_at(double x, const std::vector<float>& widths, const std::vector<std::uint32_t>& cluster_units,
                            std::int32_t length) {
    // widths is a leading 0 followed by one width per cluster, so k counts the clusters left of
    // the boundary at right.
    x = std::max(x, 0.0);
    double left = 0.0;
    std::int64_t k = 0;
    std::int64_t index = std::int64_t(widths.size());
    for (const float w : widths) {
        const double right = left + w;
        if (x <= std::floor(right + 0.5)) {
            // The caret goes to the nearer side of the cluster under x. With widths 0, 10, 10, an
            // x of 12 gives 1 and an x of 17 gives 2. An x past the last boundary keeps
            // widths.size() and is clamped below.
            index = k - ((x - left) < w * 0.5 ? 1 : 0);
            break;
        }
        ++k;
        left = right;
    }
    // The walk counts clusters; a cluster of a surrogate pair or a base with
    // its marks is several units.
    const std::int64_t clusters = widths.empty() ? 0 : std::int64_t(widths.size()) - 1;
    index = std::clamp<std::int64_t>(index, 0, cluster_units.empty() ? std::int64_t(length) : clusters);
    if (!cluster_units.empty()) {
        std::int64_t units = 0;
        for (std::int64_t c = 0; c < index && c < std::int64_t(cluster_units.size()); ++c) units += cluster_units[c];
        index = units;
    }
    return std::int32_t(std::clamp<std::int64_t>(index, 0, length));
}

std::size_t text_widths::update(std::wstring_view text, const measure_fn& measure) {
    const auto n_old = std::int32_t(text_.size()), n_new = std::int32_t(text.size());
    // Old and new text are compared from both ends; only what lies between the common prefix and
    // the common suffix has changed.
    std::int32_t prefix = 0;
    while (prefix < n_old && prefix < n_new && text_[std::size_t(prefix)] == text[std::size_t(prefix)]) ++prefix;
    if (prefix == n_old && prefix == n_new) return 0;
    std::int32_t suffix = 0;
    while (suffix < n_old - prefix && suffix < n_new - prefix &&
           text_[std::size_t(n_old - 1 - suffix)] == text[std::size_t(n_new - 1 - suffix)])
        ++suffix;
    // The changed part with context, widened to the clusters of the old
    // measurement around it.
    std::int32_t a = std::max(prefix - context_units, 0);
    while (a > 0 && !starts_[std::size_t(a)]) --a;
    std::int32_t b = std::min(n_new - suffix + context_units, n_new);
    // shift maps indices after the change from new text to old. Example: with old abc, new abXc
    // and context_units 1, the prefix is 2 and the suffix is 1. The piece is new [1, 4), bXc, and
    // it replaces old [1, 3).
    const std::int32_t shift = n_old - n_new;
    while (b < n_new && !starts_[std::size_t(b + shift)]) ++b;

    std::vector<float> piece_widths;
    std::vector<std::uint32_t> piece_units;
    const auto piece = text.substr(std::size_t(a), std::size_t(b - a));
    measure(piece, piece_widths, piece_units);
    std::vector<float> widths(piece.size(), 0.0f);
    std::vector<std::uint8_t> starts(piece.size(), 1);
    std::size_t at = 0;
    // Each cluster's width goes to its first unit, and its other units get width 0 and no start
    // mark. A cluster of 0 units counts as 1, and units no cluster covers stay starts with width
    // 0.
    for (std::size_t c = 0; c < piece_widths.size() && c < piece_units.size() && at < piece.size(); ++c) {
        widths[at] = piece_widths[c];
        const std::size_t end = std::min(piece.size(), at + std::max<std::size_t>(piece_units[c], 1));
        for (std::size_t k = at + 1; k < end; ++k) starts[k] = 0;
        at = end;
    }
    // The old span [a, b + shift) is swapped for the new measurement, which keeps width_ and
    // starts_ at one entry per unit of the new text.
    width_.erase(width_.begin() + a, width_.begin() + (b + shift));
    width_.insert(width_.begin() + a, widths.begin(), widths.end());
    starts_.erase(starts_.begin() + a, starts_.begin() + (b + shift));
    starts_.insert(starts_.begin() + a, starts.begin(), starts.end());
    text_.assign(text.data(), text.size());
    return piece.size();
}

void text_widths::clear() {
    text_.clear();
    width_.clear();
    starts_.clear();
}

double text_widths::width_before(std::int32_t units) const {
    const std::size_t n = std::min(std::size_t(std::max(units, 0)), width_.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += width_[i];
    return sum;
}

std::int32_t text_widths::cluster_start_at(double x) const {
    // The result is the last cluster start whose left edge is at or before x, or 0 for empty text.
    // With widths 5, 0, 7 and starts 1, 0, 1, an x of 6 gives 2 and an x of 4 gives 0.
    double sum = 0.0;
    std::int32_t last = 0;
    for (std::size_t i = 0; i < width_.size(); ++i) {
        if (starts_[i]) {
            if (sum > x) break;
            last = std::int32_t(i);
        }
        sum += width_[i];
    }
    return last;
}

std::int32_t text_widths::cluster_start_after(std::int32_t units) const {
    auto i = std::size_t(std::max(units, 0));
    while (i < starts_.size() && !starts_[i]) ++i;
    return std::int32_t(std::min(i, starts_.size()));
}

void text_widths::stops(std::vector<float>& widths, std::vector<std::uint32_t>& units) const {
    // The leading 0 stands for the caret stop before the first cluster. Units that come before any
    // start mark are dropped.
    widths.assign(1, 0.0f);
    units.clear();
    for (std::size_t i = 0; i < width_.size(); ++i) {
        if (starts_[i]) {
            widths.push_back(width_[i]);
            units.push_back(1);
        } else if (!units.empty()) {
            ++units.back();
        }
    }
}

text_editor::text_editor() : undo_ring_(undo_capacity) {}

std::wstring text_editor::selected_text() const {
    return text_.substr(std::size_t(selection_start()), std::size_t(selection_length()));
}

void text_editor::set_caret(std::int32_t caret, std::int32_t selection) {
    // Both ends move forward off the middle of a pair, and selection_ stays the signed distance
    // from the caret to the other end.
    const std::int32_t a = caret_stop_at_or_after(text_, std::int32_t(std::int64_t(caret) + selection));
    caret_ = caret_stop_at_or_after(text_, caret);
    selection_ = a - caret_;
}

void text_editor::select_all() {
    if (text_.empty()) return;
    caret_ = length();
    selection_ = -length();
}

void text_editor::move_caret(caret_move move, bool extend) {
    const std::int32_t anchor_before = anchor();
    std::int32_t to = caret_;
    switch (move) {
        case caret_move::home:
            to = 0;
            break;
        case caret_move::end:
            to = length();
            break;
        case caret_move::left:
        case caret_move::right:
            // Without Shift a selection collapses and the caret stays put.
            if (!extend && selection_ != 0) {
                selection_ = 0;
                return;
            }
            to = move == caret_move::left ? previous_caret_stop(text_, caret_) : next_caret_stop(text_, caret_);
            break;
    }
    if (to == caret_) {
        // At the limit: Shift changes nothing, a plain key drops the selection.
        if (!extend) selection_ = 0;
        return;
    }
    caret_ = to;
    // With Shift, the other end stays where it was, so the selection runs from it to the new
    // caret.
    selection_ = extend ? anchor_before - caret_ : 0;
}

std::int32_t text_editor::room(std::int32_t replaced) const {
    // A limit below the present length leaves no room at all.
    const std::uint64_t kept = std::uint64_t(length() - replaced);
    if (max_length <= kept) return 0;
    // Example: max_length 10 with 8 units, 2 of them replaced, gives 10 - 6 = 4. The INT32_MAX
    // bound keeps the new length within 32 bits.
    return std::int32_t(std::min<std::uint64_t>(max_length - kept, std::uint64_t(INT32_MAX) - kept));
}

insert_outcome text_editor::insert(std::wstring units, bool composing) {
    // Units are cleaned first. Then a single unit the filter refuses rejects the whole insertion,
    // leaving text, caret and undo untouched.
    units = clean_inserted_text(units);
    for (const wchar_t u : units)
        if (!accepted_by(filter, u)) return insert_outcome::refused;

    if (composing) {
        // The composition's range is kept off the middle of a pair, so its
        // replacement never leaves half of one behind.
        comp_start_ = caret_stop_at_or_after(text_, comp_start_);
        comp_length_ = caret_stop_at_or_after(text_, comp_start_ + std::max(comp_length_, 0)) - comp_start_;
    }
    // The composition being replaced does not count against the limit.
    const std::int32_t space = room(composing ? comp_length_ : 0);
    insert_outcome outcome = insert_outcome::inserted;
    if (units.size() > std::size_t(space)) {
        std::size_t keep = std::size_t(space);
        // A cut that would end on a high surrogate drops that surrogate too, so no half pair is
        // inserted.
        if (keep > 0 && is_high(units[keep - 1])) --keep;
        units.resize(keep);
        outcome = insert_outcome::cut;
    }
    const auto n = std::int32_t(units.size());
    if (!composing) {
        // A plain insert goes in at the caret and leaves any selected text in place; the selection
        // only collapses.
        text_.insert(std::size_t(caret_), units);
        caret_ += n;
    } else {
        text_.replace(std::size_t(comp_start_), std::size_t(comp_length_), units);
        comp_length_ = n;
        // comp_cursor is the caret's offset inside the composition, clamped to its new length.
        comp_cursor = std::clamp(comp_cursor, 0, n);
        caret_ = caret_stop_at_or_after(text_, comp_start_ + comp_cursor);
    }
    selection_ = 0;
    // Every insert that is not refused records a snapshot, including an empty or cut one.
    record_undo();
    return outcome;
}

std::int32_t text_editor::delete_range(std::int32_t index, std::int32_t count) {
    index = caret_stop_at_or_after(text_, index);
    const std::int32_t end =
        caret_stop_at_or_after(text_, std::int32_t(std::min<std::int64_t>(std::int64_t(index) + std::max(count, 0),
                                                                           length())));
    const std::int32_t removed = end - index;
    text_.erase(std::size_t(index), std::size_t(removed));
    // A composition after the range moves with the text; one it overlapped
    // keeps what is left of it.
    const std::int32_t comp_end = comp_start_ + comp_length_;
    // Example: for a composition at [5, 9) with [3, 7) deleted, the part [7, 9) is kept and moves
    // to [3, 5).
    const std::int32_t kept_end = comp_end >= end ? comp_end - removed : std::min(comp_end, index);
    comp_start_ = comp_start_ >= end ? comp_start_ - removed : std::min(comp_start_, index);
    comp_length_ = std::max(kept_end - comp_start_, 0);
    // The caret moves by what went before it, never past the range's start.
    if (caret_ >= end)
        caret_ -= removed;
    else if (caret_ > index)
        caret_ = index;
    selection_ = 0;
    record_undo();
    return removed;
}

bool text_editor::delete_selection() {
    if (selection_ == 0) return false;
    delete_range(selection_start(), selection_length());
    selection_ = 0;
    return true;
}

std::int32_t text_editor::delete_before_caret() {
    const std::int32_t from = previous_caret_stop(text_, caret_);
    // At the start of the text nothing is deleted and no snapshot is taken; otherwise a surrogate
    // pair is deleted as one.
    return from == caret_ ? 0 : delete_range(from, caret_ - from);
}

std::int32_t text_editor::delete_after_caret() {
    const std::int32_t to = next_caret_stop(text_, caret_);
    return to == caret_ ? 0 : delete_range(caret_, to - caret_);
}

void text_editor::record_undo() {
    ++undo_pos_;
    // undo_pos_ indexes the slot of the current text. A new record discards any redo steps and
    // overwrites the oldest slot once the ring is full.
    undo_ring_[undo_pos_ % undo_capacity] = text_;
    redo_count_ = 0;
    // One slot holds the current text, so at most undo_capacity - 1 steps back are kept.
    undo_depth_ = std::min(undo_depth_ + 1, undo_capacity - 1);
}

void text_editor::restore(const std::wstring& snapshot) {
    text_ = snapshot;
    caret_ = length();
    selection_ = 0;
    comp_start_ = comp_length_ = comp_cursor = 0;
}

bool text_editor::undo() {
    if (undo_depth_ == 0) return false;
    --undo_pos_;
    --undo_depth_;
    ++redo_count_;
    restore(undo_ring_[undo_pos_ % undo_capacity]);
    return true;
}

bool text_editor::redo() {
    if (redo_count_ == 0) return false;
    ++undo_pos_;
    ++undo_depth_;
    --redo_count_;
    restore(undo_ring_[undo_pos_ % undo_capacity]);
    return true;
}

void text_editor::begin_composition() {
    comp_start_ = caret_;
    comp_length_ = 0;
    comp_cursor = 0;
}

void text_editor::end_composition() {
    comp_start_ = comp_length_ = comp_cursor = 0;
}

}  // namespace twsdk::ui
