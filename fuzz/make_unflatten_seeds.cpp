// Writes the seed corpus of fuzz_unflatten (fuzz/corpus/unflatten/): a few
// real flattened flares and two hand-made images in the old style.
//   lv_unflatten_seeds <folder>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/element_factory.h"
#include "engine/flare_document.h"
#include "engine/flare_format.h"

namespace {

// Creates or truncates `path`; returns false if it cannot be opened, the write comes up short or
// closing fails.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  // The write result is kept so that fclose still runs after a short write.
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> Flat(const Flare& f) {
  // The buffer is sized by FlareFlatSize; FlattenFlare's result is not checked here.
  std::vector<uint8_t> out(FlareFlatSize(&f));
  FlattenFlare(&f, out.data(), out.size());
  return out;
}

// Builds an image by hand. It holds the four header bytes, then records, each a 16-bit tag and a
// 16-bit byte count (both little-endian) followed by that many bytes. For example, Int(1, 10)
// appends 01 00 04 00 0A 00 00 00.
struct Records {
  std::vector<uint8_t> b{'L', 'V', 'P', 3};
  void Head(uint16_t tag, uint16_t n) {
    for (uint16_t v : {tag, n}) {
      b.push_back(uint8_t(v));
      b.push_back(uint8_t(v >> 8));
    }
  }
  void Int(uint16_t tag, int32_t v) {
    Head(tag, 4);
    for (int s = 0; s < 32; s += 8) b.push_back(uint8_t(uint32_t(v) >> s));
  }
  void Marker(uint16_t tag) {
    Head(tag, 1);
    b.push_back(0);
  }
  // Writes Int records 50 (id) and 51 (kind), then a 32-byte record 52 copied from value32, which
  // must hold 32 bytes, then marker 2000.
  void Value(int32_t id, int32_t kind, const void* value32) {
    Int(50, id);
    Int(51, kind);
    Head(52, 32);
    const uint8_t* p = static_cast<const uint8_t*>(value32);
    b.insert(b.end(), p, p + 32);
    Marker(2000);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  // Combined with &= so that every seed is still tried after a failed write.
  bool ok = true;

  Flare empty;
  ok &= Write(dir + "empty-flare.lvp", Flat(empty));

  Flare glow;
  FlareElement* g = AddElement(&glow, kElementGlow);
  std::strcpy(g->name, "Hot Core");
  g->hidden = 1;
  FindParam(g, 0)->value.f = 640;
  FindParam(g, 83)->value.color.enabled = 1;
  ok &= Write(dir + "one-glow.lvp", Flat(glow));

  Flare textures;
  std::strcpy(FindParam(&textures, 19)->value.texture.name, "dust");
  FlareElement* multi = AddElement(&textures, kElementMultiIris);
  FindParam(multi, 11)->value.index = 2;
  std::strcpy(FindParam(multi, 19)->value.texture.name, "Star Burst (U)");
  FlareElement* ring = AddElement(&textures, kElementRing);
  ring->solo = 1;
  ok &= Write(dir + "textures.lvp", Flat(textures));

  Records header;
  ok &= Write(dir + "header-only.lvp", header.b);

  // Old style: id 91 for "Color Source", an unknown tag, a reserved type,
  // values of an older element without ids 122/123.
  Records old;
  uint8_t value[32] = {};
  old.Marker(3000);
  // The float's four bytes fill the start of an otherwise zero value.
  float scale = 150;
  std::memcpy(value, &scale, 4);
  old.Value(112, 0, value);
  old.Marker(4000);
  old.Int(1, kElementSpikeBall);
  old.Head(2, 10);
  // Ten characters, matching the count given to Head.
  for (char c : std::string("Spiky Ball")) old.b.push_back(uint8_t(c));
  old.Head(77, 3);
  old.b.insert(old.b.end(), {1, 2, 3});
  // Cleared so that the float bytes do not carry over; after this, only byte 0 is 1.
  std::memset(value, 0, sizeof value);
  value[0] = 1;
  old.Value(91, 3, value);
  old.Marker(1000);
  old.Int(1, 10);
  old.Value(0, 0, value);
  old.Marker(1000);
  ok &= Write(dir + "old-style.lvp", old.b);

  if (!ok) std::fprintf(stderr, "could not write the seeds into %s\n", argv[1]);
  // Returns 1 if any seed failed to write; 2 is kept for a bad command line.
  return ok ? 0 : 1;
}
