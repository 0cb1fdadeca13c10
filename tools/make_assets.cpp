// lv_make_assets FOLDER
// Writes the stock asset tree the installer carries: preset folders with a
// few presets, and the texture library with small generated pictures. The
// stock content is placeholder material; its layout is the one the plug-in
// reads from its data folder.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/png_io.h"
#include "engine/element_factory.h"
#include "engine/flare_document.h"
#include "engine/flare_format.h"

namespace fs = std::filesystem;

namespace {

bool WriteFlare(const fs::path& path, const Flare& flare) {
  std::vector<uint8_t> bytes(FlareFlatSize(&flare));
  if (bytes.empty() || FlattenFlare(&flare, bytes.data(), bytes.size()) != 0) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out.flush());
}

void SetFloat(FlareElement* element, int32_t id, float value) {
  if (FlareParam* p = FindParam(element, id)) p->value.f = value;
}

// A flare of the default set with every element's brightness and scale
// multiplied, so the stock presets differ visibly.
bool DefaultVariant(Flare* flare, float brightness, float scale) {
  if (BuildDefaultFlare(flare) != 0) return false;
  for (auto& e : flare->elements) {
    if (!e) continue;
    if (const FlareParam* b = FindParam(e.get(), 0)) SetFloat(e.get(), 0, b->value.f * brightness);
    if (const FlareParam* s = FindParam(e.get(), 1)) SetFloat(e.get(), 1, s->value.f * scale);
  }
  return true;
}

bool SingleElement(Flare* flare, int32_t type) {
  ClearElements(flare);
  return AddElement(flare, type) != nullptr;
}

// Texture pictures: alpha, red, green, blue bytes per pixel.
using Shape = float (*)(float x, float y);  // x, y in -1..1 → coverage 0..1

float Disc(float x, float y) { return std::fmax(0.0f, 1.0f - std::sqrt(x * x + y * y)); }
float RingShape(float x, float y) {
  float d = std::fabs(std::sqrt(x * x + y * y) - 0.75f);
  return std::fmax(0.0f, 1.0f - d * 8.0f);
}
float Hexagon(float x, float y) {
  float ax = std::fabs(x), ay = std::fabs(y);
  float d = std::fmax(ax * 0.866f + ay * 0.5f, ay);
  return d < 0.8f ? 1.0f : std::fmax(0.0f, 1.0f - (d - 0.8f) * 10.0f);
}
float Dust(float x, float y) {
  // deterministic speckle
  uint32_t h = uint32_t((x + 1) * 997) * 2654435761u ^ uint32_t((y + 1) * 991) * 40503u;
  h ^= h >> 13;
  return (h % 97) < 3 ? 0.9f : 0.05f;
}

bool WriteTexture(const fs::path& path, Shape shape, int size) {
  std::vector<uint8_t> pixels(size_t(size) * size * 4);
  for (int row = 0; row < size; ++row)
    for (int col = 0; col < size; ++col) {
      float x = (col + 0.5f) / size * 2 - 1, y = (row + 0.5f) / size * 2 - 1;
      uint8_t v = uint8_t(std::lround(std::fmin(1.0f, std::fmax(0.0f, shape(x, y))) * 255));
      uint8_t* p = &pixels[(size_t(row) * size + col) * 4];
      p[0] = 255;
      p[1] = p[2] = p[3] = v;
    }
  return WritePngArgb8(path.string(), pixels.data(), size, size, size * 4);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lv_make_assets FOLDER\n");
    return 2;
  }
  const fs::path root = fs::path(argv[1]) / "Tarnwell" / "Lumivane";
  const fs::path presets = root / "Lumivane Presets";
  const fs::path dadova = presets / "Lens Dadova";
  const fs::path textures = root / "Lumivane Textures";
  std::error_code ec;
  fs::remove_all(argv[1], ec);
  for (const fs::path& dir : {presets / "Custom Objects", dadova / "_Custom Presets", dadova / "Light",
                              dadova / "Natural Dadova", textures / "Elements", textures / "Glass"}) {
    fs::create_directories(dir, ec);
    if (ec) {
      std::fprintf(stderr, "lv_make_assets: cannot create %s\n", dir.string().c_str());
      return 1;
    }
  }

  bool ok = true;
  Flare flare;
  struct Variant {
    fs::path file;
    float brightness, scale;
  } variants[] = {{dadova / "Light" / "Default.lvp", 1.0f, 1.0f},
                  {dadova / "Light" / "Soft Light.lvp", 0.6f, 1.3f},
                  {dadova / "Natural Dadova" / "Bright Sun.lvp", 1.4f, 0.8f}};
  for (const Variant& v : variants) ok = ok && DefaultVariant(&flare, v.brightness, v.scale) && WriteFlare(v.file, flare);
  struct Single {
    const char* name;
    int32_t type;
  } singles[] = {{"Glow.lvp", kElementGlow}, {"Streak.lvp", kElementStreak}, {"Ring.lvp", kElementRing}};
  for (const Single& s : singles)
    ok = ok && SingleElement(&flare, s.type) && WriteFlare(presets / "Custom Objects" / s.name, flare);

  ok = ok && WriteTexture(textures / "Elements" / "Disc.png", Disc, 64) &&
       WriteTexture(textures / "Elements" / "Hexagon.png", Hexagon, 64) &&
       WriteTexture(textures / "Elements" / "Ring.png", RingShape, 64) &&
       WriteTexture(textures / "Glass" / "Dust.png", Dust, 128);
  if (!ok) {
    std::fprintf(stderr, "lv_make_assets: writing the assets failed\n");
    return 1;
  }
  return 0;
}
