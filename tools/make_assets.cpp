// lv_make_assets FOLDER
// Writes the stock asset tree the installer carries: the texture library
// (procedural iris, streak and lens-dirt pictures as scrambled texture
// files), then the stock presets in their themed folders, which refer to
// those textures by name. The layout is the one the plug-in reads from its
// data folder.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/texture_file.h"
#include "engine/render/texture_reading.h"
#include "tools/stock_presets.h"

namespace fs = std::filesystem;

namespace {

// Texture pictures: grey coverage 0..1 at (x, y) in -1..1, written as
// scrambled texture files (alpha 255, red = green = blue = coverage).
using Shape = float (*)(float x, float y);

float Clamp01(float v) { return std::fmin(1.0f, std::fmax(0.0f, v)); }
float Smooth(float edge0, float edge1, float v) {
  const float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

float Disc(float x, float y) { return 1.0f - Smooth(0.6f, 1.0f, std::sqrt(x * x + y * y)); }
float RingShape(float x, float y) {
  const float d = std::fabs(std::sqrt(x * x + y * y) - 0.75f);
  return 1.0f - Smooth(0.02f, 0.15f, d);
}

// An iris aperture of `blades` straight blades, slightly bright at its rim
// as a real aperture ghost is.
float Aperture(float x, float y, int blades, float rotation) {
  const float pi = 3.14159265f;
  const float angle = std::atan2(y, x) + rotation;
  const float sector = 2.0f * pi / blades;
  const float local = angle - sector * std::floor(angle / sector) - sector / 2;
  const float edge = std::sqrt(x * x + y * y) * std::cos(local) / std::cos(sector / 2);
  const float inside = 1.0f - Smooth(0.78f, 0.86f, edge);
  return inside * (0.55f + 0.45f * Smooth(0.3f, 0.8f, edge));
}
float IrisHexagon(float x, float y) { return Aperture(x, y, 6, 0.0f); }
float IrisHeptagon(float x, float y) { return Aperture(x, y, 7, 0.2f); }

// A thin horizontal streak that fades along its length.
float StreakShape(float x, float y) {
  const float along = 1.0f - x * x;
  return Clamp01(along * along * std::exp(-std::fabs(y) * 9.0f));
}

// Rays around a bright core.
float Starburst(float x, float y) {
  const float r = std::sqrt(x * x + y * y);
  const float a = std::atan2(y, x);
  const float rays = std::pow(std::fabs(std::cos(a * 6.0f)), 24.0f) + 0.5f * std::pow(std::fabs(std::cos(a * 6.0f + 0.26f)), 40.0f);
  return Clamp01(std::exp(-r * 6.0f) + rays * (1.0f - Smooth(0.0f, 1.0f, r)) * 0.8f);
}

// Deterministic pseudo-random numbers for the glass pictures.
struct Lcg {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

std::vector<uint8_t> Picture(int width, int height, const std::function<float(float, float)>& shape) {
  std::vector<uint8_t> pixels(size_t(width) * height * 4);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      const float x = (col + 0.5f) / width * 2 - 1, y = (row + 0.5f) / height * 2 - 1;
      uint8_t* p = &pixels[(size_t(row) * width + col) * 4];
      p[0] = 255;
      p[1] = p[2] = p[3] = uint8_t(std::lround(Clamp01(shape(x, y)) * 255));
    }
  return pixels;
}

// Lens dirt: soft smudges of many sizes and fine dust specks.
std::vector<uint8_t> LensDirt(int size) {
  struct Blob {
    float x, y, radius, strength;
  };
  std::vector<Blob> blobs;
  Lcg random{12345u};
  for (int i = 0; i < 60; ++i)
    blobs.push_back({random.Next() * 2 - 1, random.Next() * 2 - 1, 0.03f + 0.2f * random.Next() * random.Next(),
                     0.15f + 0.5f * random.Next()});
  for (int i = 0; i < 400; ++i)
    blobs.push_back({random.Next() * 2 - 1, random.Next() * 2 - 1, 0.004f + 0.01f * random.Next(), 0.6f + 0.4f * random.Next()});
  return Picture(size, size, [&blobs](float x, float y) {
    float v = 0.03f;
    for (const Blob& b : blobs) {
      const float dx = x - b.x, dy = y - b.y, d2 = (dx * dx + dy * dy) / (b.radius * b.radius);
      if (d2 < 4.0f) v += b.strength * std::exp(-d2 * 1.5f);
    }
    return v;
  });
}

// Fine scratches: thin straight lines at random angles.
std::vector<uint8_t> Scratches(int size) {
  struct Line {
    float x, y, dx, dy, length, strength;
  };
  std::vector<Line> lines;
  Lcg random{777u};
  for (int i = 0; i < 40; ++i) {
    const float a = random.Next() * 6.2831853f;
    lines.push_back({random.Next() * 2 - 1, random.Next() * 2 - 1, std::cos(a), std::sin(a), 0.1f + 0.6f * random.Next(),
                     0.3f + 0.7f * random.Next()});
  }
  return Picture(size, size, [&lines](float x, float y) {
    float v = 0.0f;
    for (const Line& l : lines) {
      const float px = x - l.x, py = y - l.y;
      const float along = px * l.dx + py * l.dy, across = std::fabs(px * l.dy - py * l.dx);
      if (std::fabs(along) > l.length || across > 0.02f) continue;
      v += l.strength * (1.0f - across / 0.02f) * (1.0f - std::fabs(along) / l.length);
    }
    return v;
  });
}

bool WriteTexture(const fs::path& path, int width, int height, const std::vector<uint8_t>& pixels) {
  const std::vector<uint8_t> file = EncodeLvtTexture(width, height, pixels);
  if (file.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  return bool(out.flush());
}

bool WriteShape(const fs::path& path, Shape shape, int width, int height) {
  return WriteTexture(path, width, height, Picture(width, height, shape));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lv_make_assets FOLDER\n");
    return 2;
  }
  const fs::path root = fs::path(argv[1]) / "Tarnwell" / "Lumivane";
  const fs::path presets = root / "Lumivane Presets";
  const fs::path textures = root / "Lumivane Textures";
  std::error_code ec;
  fs::remove_all(argv[1], ec);
  for (const fs::path& dir : {textures / "Elements", textures / "Glass"}) {
    fs::create_directories(dir, ec);
    if (ec) {
      std::fprintf(stderr, "lv_make_assets: cannot create %s\n", dir.string().c_str());
      return 1;
    }
  }

  const fs::path elements = textures / "Elements", glass = textures / "Glass";
  bool ok = WriteShape(elements / "Disc.lvt", Disc, 64, 64) && WriteShape(elements / "Ring.lvt", RingShape, 128, 128) &&
       WriteShape(elements / "Iris Hexagon.lvt", IrisHexagon, 128, 128) &&
       WriteShape(elements / "Iris Heptagon.lvt", IrisHeptagon, 128, 128) &&
       WriteShape(elements / "Streak.lvt", StreakShape, 256, 32) &&
       WriteShape(elements / "Starburst.lvt", Starburst, 128, 128) &&
       WriteTexture(glass / "Lens Dirt.lvt", 256, 256, LensDirt(256)) &&
       WriteTexture(glass / "Scratches.lvt", 256, 256, Scratches(256));
  // The presets name the textures as the texture library will list them.
  ShippedTextureNames names;
  for (const TextureFileName& file : ListTextureFolder(elements.u8string() + "/")) names.element.push_back(file.name);
  for (const TextureFileName& file : ListTextureFolder(glass.u8string() + "/")) names.glass.push_back(file.name);
  ok = ok && WriteStockPresets(presets, names) > 0;
  if (!ok) {
    std::fprintf(stderr, "lv_make_assets: writing the assets failed\n");
    return 1;
  }
  return 0;
}
