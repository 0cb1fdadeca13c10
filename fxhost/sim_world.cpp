/*
 * Keeps test worlds: pixel buffers in the PF_EffectWorld layout with guard bytes before the first
 * row and after the last. CheckGuards uses them, and the row padding, to find writes outside the
 * pixels. MakeReadOnly can move the pixels into read-only pages followed by an inaccessible fence
 * page. A vectored exception handler, shared by every protected world through a mutex-guarded
 * list, turns access violations in those pages into recorded faults and reopens the pages so the
 * run continues. Get and Set convert pixels to and from floats scaled to 0..1 at 8 and 16 bits
 * (raw at 32). The free sampling helpers read raw channel values and treat anything outside the
 * world as zero.
 */
#include "fxhost/sim_world.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "common/pixel_format.h"
#include "common/png_io.h"

namespace fxhost {

// The page-protected copy of a read-only world: its pixels at the end of
// read-only pages, then one page that cannot be touched at all.
struct SimWorld::Protection {
  // The pixels end exactly where the fence page begins, so any read or write past the last row
  // touches the fence.
  uint8_t* base = nullptr;  // VirtualAlloc'd: `readable` bytes, then the fence page
  size_t readable = 0;
  size_t page = 0;
  std::vector<std::string> faults;
};

namespace {

// storage_ is laid out as kGuardBytes of guard, then rowbytes times height, then kGuardBytes of
// guard, all first filled with kGuardByte.
constexpr size_t kGuardBytes = 64;  // before the first row and after the last
constexpr uint8_t kGuardByte = 0xA7;

// Every read-only world there is, for the fault handler.
std::mutex g_protected_mutex;
// The pointers are owned by their SimWorld. The destructor removes its entry under the mutex
// before freeing the pages, so the handler never scans freed memory.
std::vector<SimWorld::Protection*> g_protected;

// A fault on a read-only world is the effect's doing: it is recorded, the
// page is opened, and the program goes on, so one test reports it instead of
// the plug-in's guard ending the command. Other faults are not ours.
LONG CALLBACK OnProtectedWorldFault(EXCEPTION_POINTERS* e) {
  const EXCEPTION_RECORD* r = e->ExceptionRecord;
  // For an access violation, ExceptionInformation[0] is 1 on a write and ExceptionInformation[1]
  // is the faulting address.
  if (r->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || r->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
  const bool write = r->ExceptionInformation[0] == 1;
  const uintptr_t at = r->ExceptionInformation[1];
  std::lock_guard<std::mutex> lock(g_protected_mutex);
  for (SimWorld::Protection* p : g_protected) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(p->base);
    DWORD old = 0;
    // Reads of the readable part never fault, so only writes are reported there. The whole
    // readable part is then made writable, so further writes to that world are not reported again.
    if (write && at >= base && at < base + p->readable) {
      p->faults.push_back("the effect wrote into an input world");
      VirtualProtect(p->base, p->readable, PAGE_READWRITE, &old);
      // Continuing execution retries the faulting instruction, which now succeeds on the reopened
      // page.
      return EXCEPTION_CONTINUE_EXECUTION;
    }
    // Any access to the fence page, read or write, is past the end of the pixels.
    if (at >= base + p->readable && at < base + p->readable + p->page) {
      p->faults.push_back(write ? "the effect wrote past the end of an input world"
                                : "the effect read past the end of an input world");
      VirtualProtect(p->base + p->readable, p->page, PAGE_READWRITE, &old);
      return EXCEPTION_CONTINUE_EXECUTION;
    }
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

// Index 0 to 3 maps to alpha, red, green and blue, the order the channels lie in memory.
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
  // Padding bytes are added to each row. With width 10 and row_padding 8, rowbytes is 10 pixels'
  // bytes plus 8.
  world_.rowbytes = width * BytesPerPixel(depth_) + std::max<A_long>(row_padding, 0);
  storage_.assign(kGuardBytes + size_t(world_.rowbytes) * size_t(height) + kGuardBytes, kGuardByte);
  world_.data = storage_.data() + kGuardBytes;
  const size_t pixel_bytes = size_t(width) * size_t(BytesPerPixel(depth_));
  // Only the pixel bytes of each row take the fill value, so the padding keeps kGuardByte for
  // CheckGuards.
  for (A_long y = 0; y < height; ++y) std::memset(pixels() + size_t(y) * size_t(world_.rowbytes), fill, pixel_bytes);
  world_.origin_x = origin_x;
  world_.origin_y = origin_y;
  world_.pix_aspect_ratio = {1, 1};
  world_.extent_hint = {0, 0, width, height};
  world_.world_flags = PF_WorldFlag_WRITEABLE | (depth_ == 16 ? PF_WorldFlag_DEEP : 0);
}

SimWorld::~SimWorld() {
  if (!protection_) return;
  {
    std::lock_guard<std::mutex> lock(g_protected_mutex);
    // The entry is unlinked before VirtualFree, so the handler cannot match an address in released
    // pages.
    g_protected.erase(std::find(g_protected.begin(), g_protected.end(), protection_.get()));
  }
  VirtualFree(protection_->base, 0, MEM_RELEASE);
}

std::unique_ptr<SimWorld> SimWorld::FromImage(const SimImage& image, const PF_LRect& rect, int16_t depth,
                                              A_long row_padding, PF_RationalScale downsample_x,
                                              PF_RationalScale downsample_y) {
  // The pixel of the full image that a pixel at the lower resolution shows.
  const auto source = [](A_long at, const PF_RationalScale& s, A_long size) {
    // Maps the centre of a low-resolution pixel (at + 0.5) back to full resolution. At num 1, den
    // 2: at 3 gives 7*2/2 = 7, and at 0 gives 1. A scale with num of 0 or less keeps the
    // coordinate, and the result is clamped into the image.
    const A_long full = s.num > 0 ? A_long((int64_t(at) * 2 + 1) * A_long(s.den) / (int64_t(s.num) * 2)) : at;
    return std::min(std::max<A_long>(full, 0), size - 1);
  };
  const A_long left = std::max<A_long>(rect.left, 0), top = std::max<A_long>(rect.top, 0);
  // The rectangle is clipped to the image's size at the downsampled resolution. If the clip leaves
  // it empty, the negative size is clamped to 0 by the constructor.
  const A_long right = std::min(rect.right, A_long(AtResolution(image.width, downsample_x)));
  const A_long bottom = std::min(rect.bottom, A_long(AtResolution(image.height, downsample_y)));
  // The world's origin records where the clipped rectangle starts.
  auto world = std::make_unique<SimWorld>(right - left, bottom - top, depth, row_padding, left, top);
  for (A_long y = 0; y < world->height(); ++y)
    for (A_long x = 0; x < world->width(); ++x)
      world->Set(x, y,
                 image.at(source(left + x, downsample_x, image.width), source(top + y, downsample_y, image.height)));
  return world;
}

bool SimWorld::MakeReadOnly() {
  if (protection_) return true;
  // The handler is installed once, as the first handler called, and stays installed for the
  // process.
  static PVOID handler = AddVectoredExceptionHandler(1, &OnProtectedWorldFault);
  if (!handler) return false;
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const size_t page = system.dwPageSize;
  const size_t bytes = size_t(world_.rowbytes) * size_t(world_.height);
  auto p = std::make_unique<Protection>();
  p->page = page;
  // Rounded up to whole pages, with at least one page even for zero bytes. With a 4096-byte page,
  // 5000 bytes need 8192.
  p->readable = (bytes + page - 1) / page * page + (bytes == 0 ? page : 0);
  p->base = static_cast<uint8_t*>(VirtualAlloc(nullptr, p->readable + page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (!p->base) return false;
  // The last row ends where the fence begins (to the 16 bytes the pixels
  // are aligned to).
  uint8_t* data = p->base + ((p->readable - bytes) & ~size_t(15));
  // In that example the pixels start at (8192 - 5000) & ~15 = 3184, so the last row ends 8 bytes
  // before the fence.
  std::memcpy(data, world_.data, bytes);
  DWORD old = 0;
  if (!VirtualProtect(p->base, p->readable, PAGE_READONLY, &old) ||
      !VirtualProtect(p->base + p->readable, page, PAGE_NOACCESS, &old)) {
    // On failure the world stays on storage_ and is still writeable.
    VirtualFree(p->base, 0, MEM_RELEASE);
    return false;
  }
  // From here the plug-in sees the protected copy, while storage_ keeps the original pixels and
  // their guard bytes.
  world_.data = data;
  world_.world_flags &= ~PF_WorldFlag_WRITEABLE;
  {
    std::lock_guard<std::mutex> lock(g_protected_mutex);
    g_protected.push_back(p.get());
  }
  protection_ = std::move(p);
  return true;
}

// Returns a description of the first damaged byte found, or an empty string when every guard and
// padding byte is intact.
std::string SimWorld::CheckGuards() const {
  const uint8_t* first = storage_.data();
  const uint8_t* last = storage_.data() + storage_.size() - kGuardBytes;
  for (size_t i = 0; i < kGuardBytes; ++i) {
    if (first[i] != kGuardByte) return "the effect wrote before the first row of a world";
    if (last[i] != kGuardByte) return "the effect wrote after the last row of a world";
  }
  const size_t pixel_bytes = size_t(world_.width) * size_t(BytesPerPixel(depth_));
  for (A_long y = 0; y < world_.height; ++y) {
    const uint8_t* row = storage_.data() + kGuardBytes + size_t(y) * size_t(world_.rowbytes);
    // The bytes from pixel_bytes up to rowbytes are the row's padding.
    for (size_t i = pixel_bytes; i < size_t(world_.rowbytes); ++i)
      if (row[i] != kGuardByte) return "the effect wrote into the padding of row " + std::to_string(y) + " of a world";
  }
  return std::string();
}

std::vector<std::string> SimWorld::Faults() const {
  if (!protection_) return {};
  // The lock is needed because the handler may append to faults from another thread.
  std::lock_guard<std::mutex> lock(g_protected_mutex);
  return protection_->faults;
}

PF_PixelFloat SimWorld::Get(A_long x, A_long y) const {
  PF_PixelFloat p = RawPixel(world_, depth_, x, y);
  // Each raw channel is divided by the depth's full scale, so 8- and 16-bit values come out as
  // fractions of it.
  const float full = ChannelFullScale(depth_);
  for (int c = 0; c < 4; ++c) Channel(p, c) /= full;
  return p;
}

void SimWorld::Set(A_long x, A_long y, const PF_PixelFloat& value) {
  // Coordinates outside the world are ignored without an error.
  if (x < 0 || y < 0 || x >= world_.width || y >= world_.height) return;
  uint8_t* at = const_cast<uint8_t*>(PixelAddress(world_, depth_, x, y));
  for (int c = 0; c < 4; ++c) {
    const float v = Channel(value, c);
    if (depth_ == 32) {
      std::memcpy(at + 4 * c, &v, 4);
    } else {
      const float full = ChannelFullScale(depth_);
      // Values are clamped before scaling, so 1.2 stores full scale and -0.1 stores 0. 32-bit
      // worlds store the float unclamped.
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
        // Produces 8 bits per channel in ARGB order, with rows w*4 bytes apart as the writer is
        // told.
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
      // The 16-bit writer takes RGBA order, so the channels are reordered here.
      const float channels[4] = {p.red, p.green, p.blue, p.alpha};
      for (int c = 0; c < 4; ++c) {
        const float v = channels[c] > 0.0f ? std::min(channels[c], 1.0f) : 0.0f;  // NaN too becomes 0
        // A value of 0.5 gives lround(32767.5) = 32768.
        out[c] = uint16_t(std::lround(v * 65535.0f));
      }
    }
  return WritePngRgba16(path, rgba.data(), w, h);
}

// With a den of 0 the size is unchanged. Otherwise it truncates: 5 at 1/2 gives 2, and 1920 gives
// 960.
int64_t AtResolution(int64_t n, const PF_RationalScale& s) { return s.den ? n * s.num / A_long(s.den) : n; }

PF_PixelFloat RawPixel(const PF_EffectWorld& w, int16_t depth, A_long x, A_long y) {
  PF_PixelFloat p{0, 0, 0, 0};
  // No data, or any coordinate outside the world, gives a pixel of all zeros.
  if (!w.data || x < 0 || y < 0 || x >= w.width || y >= w.height) return p;
  const uint8_t* at = PixelAddress(w, depth, x, y);
  for (int c = 0; c < 4; ++c) {
    if (depth == 32) {
      std::memcpy(&Channel(p, c), at + 4 * c, 4);
    } else if (depth == 16) {
      uint16_t s;
      std::memcpy(&s, at + 2 * c, 2);
      // Raw values are not normalised: a 16-bit channel comes back in its integer range.
      Channel(p, c) = s;
    } else {
      Channel(p, c) = at[c];
    }
  }
  return p;
}

PF_PixelFloat SampleNearest(const PF_EffectWorld& w, int16_t depth, double x, double y) {
  // Rounds half up, so 2.5 reads pixel 3 and -0.5 reads pixel 0.
  return RawPixel(w, depth, A_long(std::floor(x + 0.5)), A_long(std::floor(y + 0.5)));
}

PF_PixelFloat SampleBilinear(const PF_EffectWorld& w, int16_t depth, double x, double y) {
  const double fx = std::floor(x), fy = std::floor(y);
  // At x = 1.25, x0 is 1 and tx is 0.25, so pixel 1 weighs 0.75 and pixel 2 weighs 0.25.
  // Neighbours outside the world blend in as zero.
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
  // A radius that is zero, negative or NaN falls back to nearest sampling.
  if (!(rx > 0) || !(ry > 0)) return SampleNearest(w, depth, x, y);
  // Pixel i covers (i - 0.5 .. i + 0.5).
  const double x0 = x - rx, x1 = x + rx, y0 = y - ry, y1 = y + ry;
  PF_PixelFloat sum{0, 0, 0, 0};
  double total = 0;
  // Each pixel's weight is the overlap of the box with its unit square.
  for (A_long py = A_long(std::floor(y0 + 0.5)); py <= A_long(std::floor(y1 + 0.5)); ++py) {
    const double cover_y = std::min(y1, py + 0.5) - std::max(y0, py - 0.5);
    if (cover_y <= 0) continue;
    for (A_long px = A_long(std::floor(x0 + 0.5)); px <= A_long(std::floor(x1 + 0.5)); ++px) {
      // At x = 2 and rx = 0.75 the box is 1.25 to 2.75, so pixel 1 covers 0.25, pixel 2 covers 1
      // and pixel 3 covers 0.25.
      const double cover = cover_y * (std::min(x1, px + 0.5) - std::max(x0, px - 0.5));
      if (cover <= 0) continue;
      // Pixels outside the world read as zero but still add their coverage, so averages near the
      // edges fall toward zero.
      const PF_PixelFloat p = RawPixel(w, depth, px, py);
      for (int c = 0; c < 4; ++c) Channel(sum, c) += float(Channel(p, c) * cover);
      total += cover;
    }
  }
  // Dividing by the total coverage turns the weighted sum into an average.
  if (total > 0)
    for (int c = 0; c < 4; ++c) Channel(sum, c) = float(Channel(sum, c) / total);
  return sum;
}

}  // namespace fxhost
