#include "fxhost/sim_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/pixel_format.h"
#include "common/png_io.h"

namespace fxhost {

namespace {

float Channel(const PF_PixelFloat& p, int c) { return c == 0 ? p.alpha : c == 1 ? p.red : c == 2 ? p.green : p.blue; }
float& Channel(PF_PixelFloat& p, int c) { return c == 0 ? p.alpha : c == 1 ? p.red : c == 2 ? p.green : p.blue; }

const uint8_t* PixelAddress(const PF_EffectWorld& w, int16_t depth, A_long x, A_long y) {
  return static_cast<const uint8_t*>(w.data) + size_t(y) * size_t(w.rowbytes) + size_t(x) * size_t(BytesPerPixel(depth));
}

}  // namespace

SimWorld::SimWorld(A_long width, A_long height, int16_t depth, A_long row_padding, A_long origin_x, A_long origin_y,
                   uint8_t fill)
    : depth_(depth == 16 || depth == 32 ? depth : 8) {
  width = std::max<A_long>(width, 0);
  height = std::max<A_long>(height, 0);
  world_.width = width;
  world_.height = height;
  world_.rowbytes = width * BytesPerPixel(depth_) + std::max<A_long>(row_padding, 0);
  storage_.assign(size_t(world_.rowbytes) * size_t(height) + 16, fill);
  world_.data = storage_.data();
  world_.origin_x = origin_x;
  world_.origin_y = origin_y;
  world_.pix_aspect_ratio = {1, 1};
  world_.extent_hint = {0, 0, width, height};
  world_.world_flags = PF_WorldFlag_WRITEABLE | (depth_ == 16 ? PF_WorldFlag_DEEP : 0);
}

std::unique_ptr<SimWorld> SimWorld::FromImage(const SimImage& image, const PF_LRect& rect, int16_t depth,
                                              A_long row_padding) {
  const A_long left = std::max<A_long>(rect.left, 0), top = std::max<A_long>(rect.top, 0);
  const A_long right = std::min(rect.right, image.width), bottom = std::min(rect.bottom, image.height);
  auto world = std::make_unique<SimWorld>(right - left, bottom - top, depth, row_padding, left, top);
  for (A_long y = 0; y < world->height(); ++y)
    for (A_long x = 0; x < world->width(); ++x) world->Set(x, y, image.at(left + x, top + y));
  return world;
}

PF_PixelFloat SimWorld::Get(A_long x, A_long y) const {
  PF_PixelFloat p = RawPixel(world_, depth_, x, y);
  const float full = ChannelFullScale(depth_);
  for (int c = 0; c < 4; ++c) Channel(p, c) /= full;
  return p;
}

void SimWorld::Set(A_long x, A_long y, const PF_PixelFloat& value) {
  if (x < 0 || y < 0 || x >= world_.width || y >= world_.height) return;
  uint8_t* at = const_cast<uint8_t*>(PixelAddress(world_, depth_, x, y));
  for (int c = 0; c < 4; ++c) {
    const float v = Channel(value, c);
    if (depth_ == 32) {
      std::memcpy(at + 4 * c, &v, 4);
    } else {
      const float full = ChannelFullScale(depth_);
      const float scaled = std::round(std::min(std::max(v, 0.0f), 1.0f) * full);
      if (depth_ == 16) {
        const uint16_t s = uint16_t(scaled);
        std::memcpy(at + 2 * c, &s, 2);
      } else {
        at[c] = uint8_t(scaled);
      }
    }
  }
}

bool SimWorld::WritePng(const std::string& path) const {
  const A_long w = world_.width, h = world_.height;
  if (depth_ == 8) {
    std::vector<uint8_t> argb(size_t(w) * size_t(h) * 4);
    for (A_long y = 0; y < h; ++y)
      for (A_long x = 0; x < w; ++x) {
        const PF_PixelFloat p = Get(x, y);
        uint8_t* out = &argb[(size_t(y) * size_t(w) + size_t(x)) * 4];
        for (int c = 0; c < 4; ++c) out[c] = uint8_t(std::lround(std::min(std::max(Channel(p, c), 0.0f), 1.0f) * 255.0f));
      }
    return WritePngArgb8(path, argb.data(), w, h, w * 4);
  }
  // Deeper worlds keep their gradations: 16 bits per channel.
  std::vector<uint16_t> rgba(size_t(w) * size_t(h) * 4);
  for (A_long y = 0; y < h; ++y)
    for (A_long x = 0; x < w; ++x) {
      const PF_PixelFloat p = Get(x, y);
      uint16_t* out = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      const float channels[4] = {p.red, p.green, p.blue, p.alpha};
      for (int c = 0; c < 4; ++c) {
        const float v = channels[c] > 0.0f ? std::min(channels[c], 1.0f) : 0.0f;  // NaN too becomes 0
        out[c] = uint16_t(std::lround(v * 65535.0f));
      }
    }
  return WritePngRgba16(path, rgba.data(), w, h);
}

PF_PixelFloat RawPixel(const PF_EffectWorld& w, int16_t depth, A_long x, A_long y) {
  PF_PixelFloat p{0, 0, 0, 0};
  if (!w.data || x < 0 || y < 0 || x >= w.width || y >= w.height) return p;
  const uint8_t* at = PixelAddress(w, depth, x, y);
  for (int c = 0; c < 4; ++c) {
    if (depth == 32) {
      std::memcpy(&Channel(p, c), at + 4 * c, 4);
    } else if (depth == 16) {
      uint16_t s;
      std::memcpy(&s, at + 2 * c, 2);
      Channel(p, c) = s;
    } else {
      Channel(p, c) = at[c];
    }
  }
  return p;
}

PF_PixelFloat SampleNearest(const PF_EffectWorld& w, int16_t depth, double x, double y) {
  return RawPixel(w, depth, A_long(std::floor(x + 0.5)), A_long(std::floor(y + 0.5)));
}

PF_PixelFloat SampleBilinear(const PF_EffectWorld& w, int16_t depth, double x, double y) {
  const double fx = std::floor(x), fy = std::floor(y);
  const float tx = float(x - fx), ty = float(y - fy);
  const A_long x0 = A_long(fx), y0 = A_long(fy);
  const PF_PixelFloat q[4] = {RawPixel(w, depth, x0, y0), RawPixel(w, depth, x0 + 1, y0), RawPixel(w, depth, x0, y0 + 1),
                              RawPixel(w, depth, x0 + 1, y0 + 1)};
  PF_PixelFloat p{};
  for (int c = 0; c < 4; ++c)
    Channel(p, c) = (Channel(q[0], c) * (1 - tx) + Channel(q[1], c) * tx) * (1 - ty) +
                    (Channel(q[2], c) * (1 - tx) + Channel(q[3], c) * tx) * ty;
  return p;
}

PF_PixelFloat SampleArea(const PF_EffectWorld& w, int16_t depth, double x, double y, double rx, double ry) {
  if (!(rx > 0) || !(ry > 0)) return SampleNearest(w, depth, x, y);
  // Pixel i covers (i - 0.5 .. i + 0.5).
  const double x0 = x - rx, x1 = x + rx, y0 = y - ry, y1 = y + ry;
  PF_PixelFloat sum{0, 0, 0, 0};
  double total = 0;
  for (A_long py = A_long(std::floor(y0 + 0.5)); py <= A_long(std::floor(y1 + 0.5)); ++py) {
    const double cover_y = std::min(y1, py + 0.5) - std::max(y0, py - 0.5);
    if (cover_y <= 0) continue;
    for (A_long px = A_long(std::floor(x0 + 0.5)); px <= A_long(std::floor(x1 + 0.5)); ++px) {
      const double cover = cover_y * (std::min(x1, px + 0.5) - std::max(x0, px - 0.5));
      if (cover <= 0) continue;
      const PF_PixelFloat p = RawPixel(w, depth, px, py);
      for (int c = 0; c < 4; ++c) Channel(sum, c) += float(Channel(p, c) * cover);
      total += cover;
    }
  }
  if (total > 0)
    for (int c = 0; c < 4; ++c) Channel(sum, c) = float(Channel(sum, c) / total);
  return sum;
}

}  // namespace fxhost
