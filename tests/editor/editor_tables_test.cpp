// The editor window's tables and arithmetic that need no window: keyboard
// shortcuts, Tab order over value fields, stored geometry, label texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "editor/1_core/editor_commands.h"
#include "editor/1_core/label_text.h"
#include "editor/1_core/tab_order.h"
#include "editor/1_core/window_geometry.h"

namespace {

struct KeyCase {
  bool textEntry;
  int key;
  bool ctrl;
  bool shift;
  int command;  // -1: no shortcut, the key goes on to the window under it
};

TEST(EditorShortcuts, KeysFindTheirCommandsInTheActiveTable) {
  const KeyCase cases[] = {
      {false, kKeyUp, false, false, kCommandPrevious},
      {false, kKeyDown, false, false, kCommandNext},
      {false, kKeyDelete, false, false, kCommandDelete},
      {false, kKeyD, true, false, kCommandDuplicate},
      {false, kKeyZ, true, false, kCommandUndo},
      {false, kKeyZ, true, true, kCommandRedo},
      {false, kKeyZ, false, true, -1},  // Shift+Z alone does nothing
      {false, kKeyZ, false, false, -1},
      {false, kKeyD, false, false, -1},
      {false, kKeyEnter, true, false, kCommandAccept},
      {false, kKeyEnter, false, false, -1},
      {false, kKeyEnter, true, true, -1},
      {false, kKeyW, true, false, kCommandCancel},
      {false, kKeyEscape, false, false, -1},  // Escape is no shortcut: Ctrl+W cancels
      {false, kKeyTab, false, false, kCommandNextField},
      {false, kKeyTab, false, true, kCommandPreviousField},
      {false, kKeyTab, true, false, -1},
      {false, kKeyUp, true, false, -1},
      {false, kKeyDelete, false, true, -1},
      // An open text entry keeps its editing keys: arrows, Delete (and so a
      // typed ".", whose character code is Delete's key code), Escape and
      // the Ctrl+letter edits.
      {true, kKeyUp, false, false, -1},
      {true, kKeyDown, false, false, -1},
      {true, kKeyDelete, false, false, -1},
      {true, kKeyEscape, false, false, -1},
      {true, kKeyZ, true, false, -1},
      {true, kKeyD, true, false, -1},
      {true, kKeyEnter, true, false, kCommandAccept},
      {true, kKeyEnter, false, false, -1},
      {true, kKeyW, true, false, kCommandCancel},
      {true, kKeyTab, false, false, kCommandNextField},
      {true, kKeyTab, false, true, kCommandPreviousField},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.textEntry ? "text entry" : "normal") << " key 0x" << std::hex << c.key
                                    << (c.ctrl ? " ctrl" : "") << (c.shift ? " shift" : ""));
    EXPECT_EQ(FindShortcut(ShortcutTable(c.textEntry), c.key, c.ctrl, c.shift), c.command);
  }
}

TEST(EditorShortcuts, NoTwoEntriesOfATableShareAKeyCombination) {
  for (bool textEntry : {false, true}) {
    std::set<std::vector<int>> seen;
    for (const Shortcut& s : ShortcutTable(textEntry))
      EXPECT_TRUE(seen.insert({s.key, s.ctrl, s.shift}).second) << "key 0x" << std::hex << s.key;
  }
}

TEST(EditorMenus, MenusListTheirItemsWithSeparatorsInOrder) {
  const auto labels = [](int menu) {
    std::string all;
    for (const EditorMenuItem& item : EditorMenuItems(menu))
      all += (all.empty() ? "" : "|") + (item.id == 0 ? std::string("-") : std::string(item.label));
    return all;
  };
  EXPECT_EQ(labels(0), "Save Preset|-|Preferences|-|Cancel Changes|Ok Changes");
  EXPECT_EQ(labels(1), "Undo|Redo|-|Duplicate|Clear All");
  EXPECT_EQ(labels(2), "Reset Window Layout");
  EXPECT_EQ(labels(3), "");
  EXPECT_EQ(labels(-1), "");
  EXPECT_STREQ(EditorMenuTitle(1), "Edit");
  EXPECT_STREQ(EditorMenuTitle(7), "");
}

// Fields by letter: 'g' greyed, anything else usable.
struct TabCase {
  const char* fields;
  int current;
  bool forward;
  int expected;
};

TEST(EditorTabOrder, TabWrapsAndPassesOverGreyedFieldsAndEndsWhenNoneIsUsable) {
  const TabCase cases[] = {
      {"", -1, true, -1},         // no value fields: Tab does nothing, and ends
      {"", -1, false, -1},
      {"ggg", -1, true, -1},      // every field greyed: likewise
      {"ggg", 1, false, -1},
      {"aaa", -1, true, 0},       // first Tab: the first field
      {"aaa", 0, true, 1},
      {"aaa", 2, true, 0},        // the last wraps to the first
      {"gaa", 2, true, 1},        // ... passing over a greyed first field
      {"aga", 0, true, 2},        // a greyed field in between is passed over
      {"aaa", -1, false, 2},      // Shift+Tab with none reached: the last
      {"aag", -1, false, 1},
      {"aaa", 0, false, 2},       // the first wraps to the last
      {"aga", 2, false, 0},
      {"gag", 1, true, 1},        // the only usable field stays reached
      {"gag", 1, false, 1},
      {"aaa", 7, true, 0},        // an index left from a longer list
      {"aaa", 7, false, 2},
  };
  for (const TabCase& c : cases) {
    const std::string fields = c.fields;
    SCOPED_TRACE(testing::Message() << "'" << fields << "' from " << c.current << (c.forward ? " Tab" : " Shift+Tab"));
    int asked = 0;
    const int reached = StepValueField(c.current, int(fields.size()), c.forward, [&](int i) {
      ++asked;
      EXPECT_GE(i, 0);
      EXPECT_LT(i, int(fields.size()));
      return fields[size_t(i)] != 'g';
    });
    EXPECT_EQ(reached, c.expected);
    EXPECT_LE(asked, int(fields.size())) << "a field was looked at twice";
  }
}

TEST(EditorGeometry, StoredValuesComeBackUnchangedAtEveryResolutionFrom96Up) {
  for (int dpi : {96, 120, 144, 168, 192, 240, 288}) {
    for (int32_t value : {0, 1, 7, 730, 1010, 1011, 1517, -5, -1921, 32000}) {
      const int32_t stored = GeometryToStored(value, dpi);
      EXPECT_EQ(GeometryFromStored(stored, dpi), value) << value << " at " << dpi << " dpi (stored " << stored << ")";
      // Stored units are screen pixels.
      EXPECT_NEAR(stored, value * dpi / 96.0, 0.5) << value << " at " << dpi << " dpi";
    }
  }
  EXPECT_EQ(GeometryToStored(1010, 144), 1515);
  EXPECT_EQ(GeometryFromStored(1515, 144), 1010);
}

TEST(EditorGeometry, ReopeningNeverDriftsBelow96DpiEither) {
  // Screen pixels are coarser than window units there: a value may move by
  // a unit once, and from then on stays put.
  for (int dpi : {48, 72, 80}) {
    for (int32_t value = -50; value < 1200; ++value) {
      const int32_t once = GeometryFromStored(GeometryToStored(value, dpi), dpi);
      EXPECT_LE(std::abs(once - value), 1) << value << " at " << dpi;
      EXPECT_EQ(GeometryFromStored(GeometryToStored(once, dpi), dpi), once) << value << " at " << dpi;
    }
  }
}

TEST(EditorGeometry, StoredValuesFromAHostileFileStayInRange) {
  EXPECT_EQ(GeometryFromStored(INT32_MAX, 48), INT32_MAX);
  EXPECT_EQ(GeometryFromStored(INT32_MIN, 48), INT32_MIN);
  EXPECT_EQ(GeometryToStored(INT32_MAX, 192), INT32_MAX);
  EXPECT_EQ(GeometryToStored(INT32_MIN, 192), INT32_MIN);
  // A screen that reports no resolution counts as 96 dpi.
  EXPECT_EQ(GeometryFromStored(800, 0), 800);
  EXPECT_EQ(GeometryToStored(800, -3), 800);
}

TEST(EditorLabels, LongLabelsAreCutAtACharacterBoundary) {
  const std::string ascii(70, 'a');
  EXPECT_EQ(CutLabel(ascii), std::string(63, 'a'));
  EXPECT_EQ(CutLabel("Undo (25)"), "Undo (25)");
  // 62 ASCII bytes, then a two-byte "é" that would end at byte 64: it goes.
  const std::string twoByte = std::string(62, 'a') + "\xC3\xA9";
  EXPECT_EQ(CutLabel(twoByte), std::string(62, 'a'));
  // A three-byte character ending exactly at byte 63 stays.
  const std::string threeByte = std::string(60, 'a') + "\xE2\x82\xAC" + "b";
  EXPECT_EQ(CutLabel(threeByte), std::string(60, 'a') + "\xE2\x82\xAC");
  // A four-byte character across the cut goes whole.
  const std::string fourByte = std::string(61, 'a') + "\xF0\x9F\x98\x80";
  EXPECT_EQ(CutLabel(fourByte), std::string(61, 'a'));
}

}  // namespace
