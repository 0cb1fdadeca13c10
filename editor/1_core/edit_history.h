// The editor's undo history as plain bookkeeping over whole-document
// snapshots, free of any window: recording a finished edit, the cap on the
// steps kept, and the button labels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/flare_document.h"

using FlareHistory = std::vector<std::unique_ptr<Flare>>;

// The history keeps the current state and at most this many steps back.
constexpr int kMaxUndoSteps = 25;

// Records a snapshot of `document` as the step after `*index`: the redo
// steps go, and the oldest snapshots beyond kMaxUndoSteps. Returns the
// copy's status. A snapshot that cannot be made (out of memory) leaves
// `*index` on the newest snapshot, which then no longer equals the
// document: the caller keeps that as `unrecorded` below. The redo steps go
// all the same, since the edit replaced their branch.
int32_t RecordSnapshot(FlareHistory* history, int* index, const Flare* document);

// `unrecorded`: the document holds edits that no snapshot records. Undo
// then first returns to the snapshot at `index`, the state before those
// edits, rather than past it.
inline int UndoSteps(int index, bool unrecorded = false) {
  return index + (unrecorded ? 1 : 0);
}
inline int RedoSteps(const FlareHistory& history, int index) { return int(history.size()) - index - 1; }
// The snapshot one step back (or forward with `redo`) restores; -1 for none.
int HistoryStepTarget(const FlareHistory& history, int index, bool unrecorded, bool redo);

// Where the element stands in the document's stack; -1 for none (the
// global parameters) or an element not in the stack.
int StackPosition(const Flare* document, const FlareElement* element);

// "Undo (3)", "Redo (0)".
std::string HistoryLabel(const char* verb, int steps);
