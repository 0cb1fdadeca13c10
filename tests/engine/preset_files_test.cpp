/*
 * Tests saving a Flare as a preset file and finding it again. The fixture gives each test its own
 * empty root folder and a Flare holding a Glow and an Iris element. Each test calls SaveFlareFile
 * with a root, a name and an optional folder. It then checks the written bytes against
 * lvtest::Flatten, the folder listing and PresetFileExists. Refused saves must return kFlareError,
 * and a failed replacement must leave the old file and no temporary behind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

#include "doc_test_util.h"
#include "engine/element_factory.h"
#include "engine/flare_format.h"
#include "engine/preset_files.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder under the system's temporary folder, removed afterwards.
class PresetFiles : public ::testing::Test {
 protected:
  // The folder name joins the test name, a random number and a clock count, so parallel processes
  // on one machine pick different folders; remove_all clears any leftover of the same name before
  // creation.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Unique across concurrent runs of the suite on one machine.
    std::random_device random;
    root_ = fs::temp_directory_path() /
            fs::u8path(std::string("lv-doc-") + info->name() + "-" + std::to_string(random()) + "-" +
                       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // Both elements keep the Flare non-empty, which SaveFlareFile requires (see OtherRefusals,
    // where an emptied Flare is refused).
    AddElement(&flare_, kElementGlow);
    AddElement(&flare_, kElementIris);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    fs::remove_all(root_, ec);
  }
  // The API under test takes char paths, so the root is handed over in its UTF-8 form.
  std::string Root() const { return root_.u8string(); }
  static std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    // directory_iterator gives no defined order, so tests compare only one-entry listings or
    // counts.
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().u8string());
    return names;
  }

  fs::path root_;
  Flare flare_;
};

}  // namespace

// With no folder given, the file goes to root/Custom Objects/<name>.lvp and holds exactly the
// flattened Flare.
TEST_F(PresetFiles, SaveIntoCustomObjectsAndReadBack) {
  ASSERT_EQ(SaveFlareFile(&flare_, Root().c_str(), "Two Things", nullptr), kFlareOk);
  const fs::path file = root_ / "Custom Objects" / "Two Things.lvp";
  ASSERT_TRUE(fs::is_regular_file(file));
  const std::vector<uint8_t> bytes = ReadFile(file);
  EXPECT_EQ(bytes, lvtest::Flatten(flare_));
  Flare back;
  ASSERT_EQ(lvtest::Read(&back, bytes), kFlareOk);
  EXPECT_TRUE(lvtest::FlaresEqual(back, flare_));
  // The boolean chooses the folder searched: true looks in Custom Objects, false in the custom
  // presets folder (see the next test).
  EXPECT_TRUE(PresetFileExists(Root().c_str(), "Two Things", true, nullptr));
  EXPECT_FALSE(PresetFileExists(Root().c_str(), "Two Things", false, nullptr));
  EXPECT_FALSE(PresetFileExists(Root().c_str(), "Other", true, nullptr));
  EXPECT_EQ(Listing(root_ / "Custom Objects"), std::vector<std::string>{"Two Things.lvp"});  // no temporary left
}

TEST_F(PresetFiles, GivenFolderAndCustomPresetsFolder) {
  // Both folder helpers append a fixed subpath with a trailing separator to the root.
  const std::string presets = CustomPresetsFolder(Root().c_str());
  EXPECT_EQ(presets, Root() + "/Lens Dadova/_Custom Presets/");
  EXPECT_EQ(CustomObjectsFolder(Root().c_str()), Root() + "/Custom Objects/");
  // The parent is made here because a save creates at most one missing folder level (see the deep
  // path in OtherRefusals).
  fs::create_directories(fs::u8path(Root() + "/Lens Dadova"));
  ASSERT_EQ(SaveFlareFile(&flare_, Root().c_str(), "Mine", presets.c_str()), kFlareOk);
  EXPECT_TRUE(PresetFileExists(Root().c_str(), "Mine", false, nullptr));
  // An explicit folder works with a null root.
  EXPECT_TRUE(PresetFileExists(nullptr, "Mine", true, presets.c_str()));
  // A folder given without its separator gets one.
  const std::string bare = Root() + "/Plain";
  // Plain does not exist yet; the save creates that single level.
  ASSERT_EQ(SaveFlareFile(&flare_, nullptr, "X", bare.c_str()), kFlareOk);
  EXPECT_TRUE(fs::is_regular_file(root_ / "Plain" / "X.lvp"));
}

// A second save under the same name overwrites the first, and the single listing entry shows no
// temporary or backup was left.
TEST_F(PresetFiles, ReplacesAnExistingPreset) {
  ASSERT_EQ(SaveFlareFile(&flare_, Root().c_str(), "P", nullptr), kFlareOk);
  AddElement(&flare_, kElementHoop);
  ASSERT_EQ(SaveFlareFile(&flare_, Root().c_str(), "P", nullptr), kFlareOk);
  EXPECT_EQ(ReadFile(root_ / "Custom Objects" / "P.lvp"), lvtest::Flatten(flare_));
  EXPECT_EQ(Listing(root_ / "Custom Objects").size(), 1u);
}

// The UTF-8 bytes of the name become the file name unchanged, so fs::u8path of the same bytes
// finds it.
TEST_F(PresetFiles, Utf8NamesBecomeTheSameNameOnDisk) {
  const char* name = u8"Flåre \u2728 \u65e5\u672c";
  ASSERT_EQ(SaveFlareFile(&flare_, Root().c_str(), name, nullptr), kFlareOk);
  EXPECT_TRUE(fs::is_regular_file(root_ / "Custom Objects" / fs::u8path(std::string(name) + ".lvp")));
  EXPECT_TRUE(PresetFileExists(Root().c_str(), name, true, nullptr));
  // A folder with non-ASCII characters too.
  const std::string folder = Root() + u8"/Ordner \u00e4\u00f6\u00fc/";
  ASSERT_EQ(SaveFlareFile(&flare_, nullptr, "A", folder.c_str()), kFlareOk);
  EXPECT_TRUE(fs::is_regular_file(fs::u8path(folder + "A.lvp")));
}

TEST_F(PresetFiles, UnsafeNamesAreRefused) {
  // Empty names, separators, a drive colon, control characters, dot names, leading dots, leading
  // or trailing spaces and dots, device names in any case (with or without an extension), wildcard
  // and quote characters, and several byte sequences must all be refused.
  const char* bad[] = {"",        "a/b",      "a\\b",     "c:x",      "tab\there", "nl\n",     "\x7f",
                       ".",       "..",       ".hidden",  "trailing.", " lead",    "trail ",   "CON",
                       "con",     "NUL",      "Aux",      "prn",      "COM1",      "lpt9",     "CON.backup",
                       "nul .x",  "CONIN$",   "a*b",      "a?b",      "a\"b",      "a<b",      "a>b",
                       "a|b",     "\xff\xfe", "\xc3",     "\xed\xa0\x80", "CLOCK$",  "clock$.lvp", "COM\xc2\xb9",
                       "lpt\xc2\xb3.x"};
  for (const char* name : bad) {
    EXPECT_FALSE(IsValidPresetName(name)) << name;
    // Each refused name must also fail the save and never be reported as existing.
    EXPECT_EQ(SaveFlareFile(&flare_, Root().c_str(), name, nullptr), kFlareError) << name;
    EXPECT_FALSE(PresetFileExists(Root().c_str(), name, true, nullptr)) << name;
  }
  EXPECT_FALSE(IsValidPresetName(nullptr));
  EXPECT_EQ(SaveFlareFile(&flare_, Root().c_str(), nullptr, nullptr), kFlareError);
  // Only the custom-objects folder may have been made; it holds nothing.
  if (fs::exists(root_ / "Custom Objects")) {
    EXPECT_TRUE(Listing(root_ / "Custom Objects").empty());
  }
  // Device names are matched as the whole stem, so COM10, CONSOLE, Com and LPT pass while
  // CON.backup does not.
  for (const char* good : {"Lens 1", "COM10", "CONSOLE", "a.b", "x..y", "Ünïcødé", "Com", "LPT"})
    EXPECT_TRUE(IsValidPresetName(good)) << good;
}

TEST_F(PresetFiles, OtherRefusals) {
  // DestroyFlare leaves the Flare with nothing to save, so the save is refused.
  Flare empty;
  DestroyFlare(&empty);
  EXPECT_EQ(SaveFlareFile(&empty, Root().c_str(), "E", nullptr), kFlareError);
  EXPECT_EQ(SaveFlareFile(nullptr, Root().c_str(), "E", nullptr), kFlareError);
  // A null root and a null folder leave nowhere to write.
  EXPECT_EQ(SaveFlareFile(&flare_, nullptr, "E", nullptr), kFlareError);  // no root, no folder
  // Empty strings count as missing.
  EXPECT_EQ(SaveFlareFile(&flare_, "", "E", ""), kFlareError);
  EXPECT_FALSE(PresetFileExists(nullptr, "E", true, nullptr));
  // Paths longer than 511 bytes.
  const std::string longName(512 - (Root().size() + 20), 'n');
  EXPECT_EQ(SaveFlareFile(&flare_, Root().c_str(), longName.c_str(), nullptr), kFlareError);
  EXPECT_FALSE(PresetFileExists(Root().c_str(), longName.c_str(), true, nullptr));
  // Two missing levels: only one is created, so the file cannot be.
  const std::string deep = Root() + "/missing/level/";
  EXPECT_EQ(SaveFlareFile(&flare_, nullptr, "D", deep.c_str()), kFlareError);
}

TEST_F(PresetFiles, FailedReplaceLeavesNoTemporary) {
  // The target name is taken by a folder: the temporary is written, the
  // replacement fails, and the temporary is removed.
  const fs::path objects = root_ / "Custom Objects";
  // A folder already holding the target name makes the final replacement fail after the temporary
  // has been written.
  fs::create_directories(objects / "Taken.lvp");
  EXPECT_EQ(SaveFlareFile(&flare_, Root().c_str(), "Taken", nullptr), kFlareError);
  // The folder survives, and it is the only entry, so the temporary was removed.
  EXPECT_TRUE(fs::is_directory(objects / "Taken.lvp"));
  EXPECT_EQ(Listing(objects), std::vector<std::string>{"Taken.lvp"});
}

#ifndef _WIN32
// A short write (here: the file-size limit) fails the save and the old
// preset keeps its bytes.
TEST_F(PresetFiles, ShortWriteKeepsTheOldFile) {
  ASSERT_EQ(SaveFlareFile(&flare_, Root().c_str(), "Keep", nullptr), kFlareOk);
  const fs::path file = root_ / "Custom Objects" / "Keep.lvp";
  const std::vector<uint8_t> old = ReadFile(file);
  // Five more elements are meant to push the flattened size past the 2000-byte file-size limit set
  // below.
  for (int i = 0; i < 5; ++i) AddElement(&flare_, kElementMultiIris);

  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with an error instead of ending the test
  // process.
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 2000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int32_t status = SaveFlareFile(&flare_, Root().c_str(), "Keep", nullptr);
  // The limit and the handler are restored right after the save and before any check, so later
  // tests write normally.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(status, kFlareError);
  // The old preset keeps its bytes, and the listing shows no temporary.
  EXPECT_EQ(ReadFile(file), old);
  EXPECT_EQ(Listing(root_ / "Custom Objects"), std::vector<std::string>{"Keep.lvp"});
}
#endif
