// The two texture name lists that the flare reader resolves stored texture
// names against (the texture library's element list and lens "Glass" list).
//
// The reader needs only names, so it depends on this interface rather than on
// the renderer: a document can be read before any renderer exists, and tests
// fill the lists themselves. The renderer implements it over its entries.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Each texture list ends with this many custom-layer slots, filled from the
// effect's custom layers 1 to 5.
constexpr int32_t kCustomLayerSlots = 5;

class TextureNameLists {
 public:
  virtual ~TextureNameLists() = default;
  // Entries in the lens list (lens true) or in the element list.
  virtual int32_t Count(bool lens) const = 0;
  // NUL-terminated name of entry `index`, 0 <= index < Count(lens).
  virtual const char* Name(bool lens, int32_t index) const = 0;
};

// Plain lists of names, for tests, tools and the fuzz target.
class SimpleTextureNameLists : public TextureNameLists {
 public:
  SimpleTextureNameLists() = default;
  SimpleTextureNameLists(std::vector<std::string> element, std::vector<std::string> lens)
      : element_(std::move(element)), lens_(std::move(lens)) {}
  int32_t Count(bool lens) const override { return static_cast<int32_t>((lens ? lens_ : element_).size()); }
  const char* Name(bool lens, int32_t index) const override {
    return (lens ? lens_ : element_)[static_cast<size_t>(index)].c_str();
  }

 private:
  std::vector<std::string> element_, lens_;
};
