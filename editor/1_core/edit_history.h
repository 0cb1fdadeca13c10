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
// steps go, and the oldest snapshots beyond kMaxUndoSteps. A snapshot that
// cannot be made (out of memory) changes nothing; its status is returned.
int32_t RecordSnapshot(FlareHistory* history, int* index, const Flare* document);

inline int UndoSteps(int index) { return index; }
inline int RedoSteps(const FlareHistory& history, int index) { return int(history.size()) - index - 1; }

// Where the element stands in the document's stack; -1 for none (the
// global parameters) or an element not in the stack.
int StackPosition(const Flare* document, const FlareElement* element);

// "Undo (3)", "Redo (0)".
std::string HistoryLabel(const char* verb, int steps);
