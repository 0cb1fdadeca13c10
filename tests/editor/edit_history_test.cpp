// The undo history's bookkeeping: the cap of 25 steps, redo steps dropped
// by a new edit, labels, and snapshots that are copies, not the document.
#include <gtest/gtest.h>

#include "editor/1_core/edit_history.h"
#include "engine/element_factory.h"

namespace {

// The document's "Blend Mode" value marks which edit a snapshot holds.
int32_t Mark(const Flare& flare) { return FindParam(&flare, pid::kBlendMode)->value.index; }
void SetMark(Flare* flare, int32_t mark) { FindParam(flare, pid::kBlendMode)->value.index = mark; }

struct Labels {
  std::string undo, redo;
};
Labels LabelsOf(const FlareHistory& history, int index) {
  return {HistoryLabel("Undo", UndoSteps(index)), HistoryLabel("Redo", RedoSteps(history, index))};
}

TEST(EditHistory, ThirtyEditsKeepTwentyFiveStepsAndANewEditDropsTheRedoSteps) {
  Flare document;
  FlareHistory history;
  int index = -1;
  ASSERT_EQ(RecordSnapshot(&history, &index, &document), kFlareOk);  // the first snapshot
  ASSERT_EQ(index, 0);
  EXPECT_EQ(LabelsOf(history, index).undo, "Undo (0)");

  for (int edit = 1; edit <= 30; ++edit) {
    SetMark(&document, edit);
    ASSERT_EQ(RecordSnapshot(&history, &index, &document), kFlareOk);
  }
  EXPECT_EQ(index, 25);
  EXPECT_EQ(history.size(), 26u);
  EXPECT_EQ(LabelsOf(history, index).undo, "Undo (25)");
  EXPECT_EQ(LabelsOf(history, index).redo, "Redo (0)");
  EXPECT_EQ(Mark(*history.front()), 5) << "the oldest kept state";
  EXPECT_EQ(Mark(*history.back()), 30);

  index -= 3;  // three undos
  EXPECT_EQ(LabelsOf(history, index).undo, "Undo (22)");
  EXPECT_EQ(LabelsOf(history, index).redo, "Redo (3)");
  SetMark(&document, 99);
  ASSERT_EQ(RecordSnapshot(&history, &index, &document), kFlareOk);
  EXPECT_EQ(LabelsOf(history, index).undo, "Undo (23)");
  EXPECT_EQ(LabelsOf(history, index).redo, "Redo (0)");
  EXPECT_EQ(Mark(*history.back()), 99);
  EXPECT_EQ(Mark(*history[size_t(index) - 1]), 27);
}

TEST(EditHistory, SnapshotsAreDeepCopies) {
  Flare document;
  ASSERT_NE(AddElement(&document, kElementGlow), nullptr);
  FlareHistory history;
  int index = -1;
  ASSERT_EQ(RecordSnapshot(&history, &index, &document), kFlareOk);
  EXPECT_EQ(index, 0);
  document.elements[0]->name[0] = 'X';
  document.elements.clear();
  ASSERT_EQ(history[0]->elements.size(), 1u);
  EXPECT_NE(history[0]->elements[0]->name[0], 'X');
  EXPECT_NE(history[0]->elements[0].get(), nullptr);
  // A document that cannot be copied records nothing.
  Flare broken;
  DestroyFlare(&broken);
  EXPECT_NE(RecordSnapshot(&history, &index, &broken), kFlareOk);
  EXPECT_EQ(history.size(), 1u);
  EXPECT_EQ(index, 0);
}

// A snapshot that cannot be made still ends the redo steps (the edit
// replaced their branch), and the document is then ahead of the newest
// snapshot: undo returns to that snapshot first, and its label counts it.
TEST(EditHistory, AfterAFailedSnapshotUndoReturnsToTheNewestSnapshot) {
  Flare document;
  FlareHistory history;
  int index = -1;
  for (int edit = 0; edit < 3; ++edit) {
    SetMark(&document, edit);
    ASSERT_EQ(RecordSnapshot(&history, &index, &document), kFlareOk);
  }
  index = 1;  // one undo: one redo step
  EXPECT_EQ(HistoryStepTarget(history, index, false, true), 2);
  Flare broken;
  DestroyFlare(&broken);
  EXPECT_NE(RecordSnapshot(&history, &index, &broken), kFlareOk);
  EXPECT_EQ(history.size(), 2u);
  EXPECT_EQ(index, 1);

  EXPECT_EQ(HistoryStepTarget(history, index, true, false), 1);
  EXPECT_EQ(HistoryStepTarget(history, index, true, true), -1);
  EXPECT_EQ(HistoryLabel("Undo", UndoSteps(index, true)), "Undo (2)");
  EXPECT_EQ(HistoryLabel("Redo", RedoSteps(history, index)), "Redo (0)");
  // Once back on the snapshot, the steps are the usual ones.
  EXPECT_EQ(HistoryStepTarget(history, index, false, false), 0);
  EXPECT_EQ(HistoryStepTarget(history, 0, false, false), -1);
}

}  // namespace
