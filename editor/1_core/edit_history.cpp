/*
 * Keeps the undo history as a vector of whole-document snapshots, with `index` naming the snapshot
 * that matches the document. RecordSnapshot appends and trims the vector, and the other functions
 * read the index for the Undo and Redo buttons.
 */
#include "editor/1_core/edit_history.h"

#include <cstdio>
#include <new>

int32_t RecordSnapshot(FlareHistory* history, int* index, const Flare* document) {
  // The copy is made before the history changes: one that fails costs the
  // redo steps only.
  int next = *index + 1;
  std::unique_ptr<Flare> snapshot;
  int32_t status = kFlareOutOfMemory;
  try {
    snapshot = std::make_unique<Flare>();
    status = CopyFlare(snapshot.get(), document);
  } catch (const std::bad_alloc&) {
  }
  // With index 3 in six snapshots, next is 4 and snapshots 4 and 5 go, even when the copy failed.
  if (size_t(next) < history->size()) history->erase(history->begin() + next, history->end());
  if (status != kFlareOk) return status;
  history->push_back(std::move(snapshot));
  next = int(history->size()) - 1;
  // After the push the newest snapshot is the current one, so at most kMaxUndoSteps + 1 snapshots
  // stay; the oldest go first.
  while (next > kMaxUndoSteps) {
    history->erase(history->begin());
    --next;
  }
  *index = next;
  return kFlareOk;
}

int HistoryStepTarget(const FlareHistory& history, int index, bool unrecorded, bool redo) {
  const int target = redo ? (unrecorded ? -1 : index + 1) : (unrecorded ? index : index - 1);
  return target >= 0 && size_t(target) < history.size() ? target : -1;
}

std::string HistoryLabel(const char* verb, int steps) {
  char label[64];
  std::snprintf(label, sizeof label, "%s (%d)", verb, steps);
  return label;
}

int StackPosition(const Flare* document, const FlareElement* element) {
  if (!document || !element) return -1;
  for (size_t i = 0; i < document->elements.size(); ++i)
    if (document->elements[i].get() == element) return int(i);
  return -1;
}
