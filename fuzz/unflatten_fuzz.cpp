// fuzz_unflatten: UnflattenFlare on arbitrary bytes, as preset files and
// project data reach it.
//
// Beyond the sanitizers' checks, each input must either
//   - fail for one of the reader's reasons, answered to the host as 512 or
//     4, and leave the target flare exactly as it was, or
//   - succeed with at most kMaxFlareElements elements, and the result must
//     write and read back to the very same image (everything the reader
//     accepts is already in range, terminated and resolved).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/element_factory.h"
#include "engine/flare_document.h"
#include "engine/flare_format.h"
#include "engine/texture_names.h"

namespace {

const TextureNameLists& Lists() {
  static const SimpleTextureNameLists lists(
      {"Hexagon", "Star Burst", "Star Burst (U)", "Custom Layer 1", "Custom Layer 2", "Custom Layer 3",
       "Custom Layer 4", "Custom Layer 5"},
      {"None", "Dust", "Smudge", "Custom Layer 1", "Custom Layer 2", "Custom Layer 3", "Custom Layer 4",
       "Custom Layer 5"});
  return lists;
}

void Require(bool ok) {
  if (!ok) std::abort();
}

std::vector<uint8_t> Image(const Flare& f) {
  std::vector<uint8_t> out(FlareFlatSize(&f));
  Require(!out.empty() && FlattenFlare(&f, out.data(), out.size()) == kFlareOk);
  return out;
}

// The flare every input is read into: not a fresh one, so that "left as it
// was" means something.
void MakeTarget(Flare* f) {
  FindParam(f, pid::kGlobalScale)->value.f = 321;
  FlareElement* e = AddElement(f, kElementRing);
  std::strcpy(e->name, "Before");
  e->solo = 1;
}

const std::vector<uint8_t>& TargetImage() {
  static const std::vector<uint8_t> image = [] {
    Flare f;
    MakeTarget(&f);
    return Image(f);
  }();
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Flare flare;
  MakeTarget(&flare);
  const EngineStatus why = ReadFlareImage(&flare, data, size, &Lists());
  if (why != EngineStatus::kOk) {
    Require(why >= EngineStatus::kOutOfMemory && why <= EngineStatus::kTooManyElements &&
            why != EngineStatus::kBadArgument);
    Require(Image(flare) == TargetImage());
    Require(UnflattenFlare(&flare, data, size, &Lists()) == HostStatus(why));
    Require(Image(flare) == TargetImage());
    return 0;
  }
  Require(flare.elements.size() <= kMaxFlareElements);
  const std::vector<uint8_t> first = Image(flare);
  Flare again;
  Require(UnflattenFlare(&again, first.data(), first.size(), &Lists()) == kFlareOk);
  Require(Image(again) == first);
  return 0;
}
