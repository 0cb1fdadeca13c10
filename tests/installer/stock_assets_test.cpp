// The asset package the build makes for the installer: it extracts, and
// every preset and texture in it reads back with the plug-in's own readers.
#include <gtest/gtest.h>

#include "engine/flare_document.h"
#include "engine/flare_format.h"
#include "engine/render/texture_reading.h"
#include "installer/package/package.h"
#include "scratch_folder.h"

// Reads the package the build produced at LV_ASSET_PACKAGE; an empty result means the file could
// not be read.
TEST(StockAssets, PackageExtractsIntoTheDataFolderLayout) {
  const std::vector<std::uint8_t> package = lv_test::read_bytes(LV_ASSET_PACKAGE);
  ASSERT_FALSE(package.empty());
  lv_test::ScratchFolder scratch;
  // Zero is the success result, the value packer_test names PackageOk.
  ASSERT_EQ(installer::ExtractPackage(package.data(), package.size(), scratch.wide(), nullptr), 0);

  namespace fs = std::filesystem;
  const fs::path root = scratch.at("Tarnwell/Lumivane");
  // Checked by existence alone, since some of these folders, such as _Custom Presets, ship empty.
  for (const char* dir : {"Lumivane Presets/Custom Objects", "Lumivane Presets/Lens Dadova/_Custom Presets",
                          "Lumivane Textures/Elements", "Lumivane Textures/Glass"})
    EXPECT_TRUE(fs::is_directory(root / dir)) << dir;

  int presets = 0, textures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext == ".lvp") {
      std::vector<std::uint8_t> bytes = lv_test::read_bytes(entry.path());
      Flare flare;
      // Each preset is parsed without texture lists and must parse with result 0 and hold at least
      // one element.
      EXPECT_EQ(UnflattenFlare(&flare, bytes.data(), bytes.size(), nullptr), 0) << entry.path();
      EXPECT_FALSE(flare.elements.empty()) << entry.path();
      ++presets;
    } else if (TextureKindOfName(ext.c_str()) != TextureKind::kNone) {
      const std::string name = entry.path().filename().u8string();
      TexturePixels picture;
      EXPECT_TRUE(ReadTextureFile({name, entry.path().u8string(), TextureKindOfName(name.c_str())}, &picture))
          << entry.path();
      EXPECT_GT(picture.width, 0);
      ++textures;
    }
  }
  // Both counts must be above zero, so a package missing either kind of file cannot pass.
  EXPECT_GT(presets, 0);
  EXPECT_GT(textures, 0);
}
