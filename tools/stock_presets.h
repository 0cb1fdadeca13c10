// The stock presets: themed folders of designed flares under "Lens Dadova"
// and one custom object per element type, built from a table of themes
// rather than written out one by one.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The shipped texture names in the order the texture library lists them:
// the element pictures, and the lens ("Glass") pictures after "None".
struct ShippedTextureNames {
  std::vector<std::string> element;
  std::vector<std::string> glass;
};

// Writes every stock preset below `presetsRoot` ("<root>/Lens Dadova/...",
// "<root>/Custom Objects/") and creates the empty "_Custom Presets" folder.
// Returns the number of presets written under "Lens Dadova", or -1 when a
// folder or file could not be written.
int WriteStockPresets(const std::filesystem::path& presetsRoot, const ShippedTextureNames& textures);
