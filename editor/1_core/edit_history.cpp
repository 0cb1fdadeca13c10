#include "editor/1_core/edit_history.h"

#include <cstdio>

int32_t RecordSnapshot(FlareHistory* history, int* index, const Flare* document) {
  // Made before anything changes, so a failed copy leaves the history whole.
  auto snapshot = std::make_unique<Flare>();
  if (int32_t status = CopyFlare(snapshot.get(), document)) return status;
  int next = *index + 1;
  if (size_t(next) < history->size()) history->erase(history->begin() + next, history->end());
  history->push_back(std::move(snapshot));
  next = int(history->size()) - 1;
  while (next > kMaxUndoSteps) {
    history->erase(history->begin());
    --next;
  }
  *index = next;
  return kFlareOk;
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
