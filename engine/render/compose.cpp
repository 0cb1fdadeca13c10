// Composition of the frame's float image into the caller's output buffer.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "common/pixel_format.h"
#include "engine/render/after_passes.h"
#include "engine/render/fast_math.h"
#include "common/pixel_format.h"
#include "engine/render/frame.h"

namespace {

// The caller's pixel layouts: alpha, red, green, blue.
template <class Channel>
struct OutputPixel {
  Channel alpha, red, green, blue;
};
using Pixel8 = OutputPixel<uint8_t>;
using Pixel16 = OutputPixel<uint16_t>;
using PixelFloat = OutputPixel<float>;
static_assert(sizeof(Pixel8) == BytesPerPixel(8) && sizeof(Pixel16) == BytesPerPixel(16) &&
                  sizeof(PixelFloat) == BytesPerPixel(32),
              "pixel layouts match the bytes per pixel");

// Each pixel is worked on as four lanes: red, green, blue and alpha (the
// frame's fourth channel is replaced by the output's alpha on the way).

// The output pixel as floats in lane order red, green, blue, alpha.
inline __m128 LoadPixel(const Pixel8& px) {
  int32_t word;
  std::memcpy(&word, &px, sizeof word);
  const __m128i zero = _mm_setzero_si128();
  const __m128i argb = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
  return _mm_cvtepi32_ps(_mm_shuffle_epi32(argb, _MM_SHUFFLE(0, 3, 2, 1)));
}

inline __m128 LoadPixel(const Pixel16& px) {
  const __m128i argb = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&px)), _mm_setzero_si128());
  return _mm_cvtepi32_ps(_mm_shuffle_epi32(argb, _MM_SHUFFLE(0, 3, 2, 1)));
}

// Stores lanes red, green, blue, alpha, each already inside the channel's
// range, as the output pixel.
inline void StorePixel(Pixel8& px, __m128 rgba) {
  __m128i v = _mm_shuffle_epi32(_mm_cvttps_epi32(rgba), _MM_SHUFFLE(2, 1, 0, 3));
  v = _mm_packus_epi16(_mm_packs_epi32(v, v), v);
  const int32_t word = _mm_cvtsi128_si32(v);
  std::memcpy(&px, &word, sizeof word);
}

inline void StorePixel(Pixel16& px, __m128 rgba) {
  // 0..65535 through the signed pack: shifted down by 32768 and back.
  __m128i v = _mm_shuffle_epi32(_mm_cvttps_epi32(rgba), _MM_SHUFFLE(2, 1, 0, 3));
  v = _mm_packs_epi32(_mm_sub_epi32(v, _mm_set1_epi32(32768)), v);
  v = _mm_xor_si128(v, _mm_set1_epi16(static_cast<int16_t>(0x8000)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&px), v);
}

// Red, green and blue of `rgb` with the alpha lane of `alpha`.
inline __m128 WithAlpha(__m128 rgb, __m128 alpha) {
  const __m128 alphaLane = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
  return _mm_or_ps(_mm_andnot_ps(alphaLane, rgb), _mm_and_ps(alphaLane, alpha));
}

// [0, limit], NaN to 0 (max returns its second operand for NaN).
inline __m128 Limit(__m128 v, __m128 limit) { return _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), limit); }

// Integer outputs see every channel as a number in [0, +inf]: NaN and
// negative values (which no drawing produces, but parameters can) become 0,
// so that every conversion has its operand inside the channel's range.
template <class Pixel, int M, int Mode>
void ComposeInteger(const FlareRenderer& r, const float* src) {
  using Channel = decltype(Pixel::red);
  const __m128 m = _mm_set1_ps(static_cast<float>(M));
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 top = _mm_set1_ps(static_cast<float>(std::numeric_limits<Channel>::max()));
  auto* row = static_cast<unsigned char*>(r.frame.outputPixels);
  for (int32_t y = 0; y < r.frame.bufferHeight; ++y, row += r.frame.outputRowBytes) {
    Pixel* out = reinterpret_cast<Pixel*>(row);
    for (int32_t x = 0; x < r.frame.bufferWidth; ++x, src += 4) {
      const __m128 c = _mm_max_ps(_mm_loadu_ps(src), _mm_setzero_ps());
      const __m128 old = LoadPixel(out[x]);
      __m128 result;
      if constexpr (Mode == kOnBlack) {
        result = WithAlpha(_mm_min_ps(_mm_mul_ps(c, m), m), old);
      } else if constexpr (Mode == kOnTransparent) {
        // e = the brightest of red, green and blue, at most 1.
        __m128 e = _mm_max_ps(_mm_max_ps(c, _mm_shuffle_ps(c, c, _MM_SHUFFLE(1, 1, 1, 1))),
                              _mm_shuffle_ps(c, c, _MM_SHUFFLE(2, 2, 2, 2)));
        e = _mm_min_ps(_mm_shuffle_ps(e, e, _MM_SHUFFLE(0, 0, 0, 0)), one);
        // Where e is 0 every channel is 0 too: 0 x infinity is NaN, which
        // Limit turns into the 0 that k = 0 gives.
        const __m128 k = _mm_div_ps(m, e);
        result = WithAlpha(Limit(_mm_mul_ps(_mm_min_ps(c, one), k), m), Limit(_mm_mul_ps(old, e), top));
      } else {
        // A screen between the existing value and m (an existing 16-bit
        // value may lie above 32768).
        const __m128 screen = _mm_sub_ps(m, _mm_mul_ps(_mm_sub_ps(one, _mm_min_ps(c, one)), _mm_sub_ps(m, old)));
        result = WithAlpha(Limit(screen, top), old);
      }
      StorePixel(out[x], result);
    }
  }
}

// Float outputs keep the values as drawn, except NaN.
template <int Mode>
void ComposeFloat(const FlareRenderer& r, const float* src) {
  auto* row = static_cast<unsigned char*>(r.frame.outputPixels);
  for (int32_t y = 0; y < r.frame.bufferHeight; ++y, row += r.frame.outputRowBytes) {
    PixelFloat* out = reinterpret_cast<PixelFloat*>(row);
    for (int32_t x = 0; x < r.frame.bufferWidth; ++x, src += 4) {
      alignas(16) float c[4];
      _mm_store_ps(c, lvmath::NanToZero(_mm_loadu_ps(src)));
      PixelFloat& px = out[x];
      if constexpr (Mode == kOnBlack) {
        px.red = c[0], px.green = c[1], px.blue = c[2];
      } else if constexpr (Mode == kOnTransparent) {
        const float e = lvmath::MinF(lvmath::MaxF(lvmath::MaxF(lvmath::MaxF(c[0], c[1]), c[2]), 0.0f), 1.0f);
        px.alpha *= e;
        const float k = e != 0.0f ? 1.0f / e : 0.0f;
        px.red = k * c[0], px.green = k * c[1], px.blue = k * c[2];
      } else {
        px.red += c[0], px.green += c[1], px.blue += c[2];
      }
    }
  }
}

template <template <int> class Compose>
void ByMode(const FlareRenderer& r, const float* src) {
  if (r.frame.renderMode == kOnBlack)
    Compose<kOnBlack>::Run(r, src);
  else if (r.frame.renderMode == kOnTransparent)
    Compose<kOnTransparent>::Run(r, src);
  else
    Compose<kOverOriginal>::Run(r, src);
}

template <int Mode>
struct Compose8 {
  static void Run(const FlareRenderer& r, const float* s) { ComposeInteger<Pixel8, 255, Mode>(r, s); }
};
template <int Mode>
struct Compose16 {
  static void Run(const FlareRenderer& r, const float* s) { ComposeInteger<Pixel16, 32768, Mode>(r, s); }
};
template <int Mode>
struct Compose32 {
  static void Run(const FlareRenderer& r, const float* s) { ComposeFloat<Mode>(r, s); }
};

}  // namespace

void ComposeOutput(FlareRenderer* r, float* pixels) {
  ApplyLensTexture(r, pixels);
  ApplyChromaticAberration(r, pixels);
  ApplyColorCorrection(r, pixels);
  DrawTriggerPreview(r, pixels);
  if (r->frame.pixelCount == 0 || r->frame.outputPixels == nullptr) return;
  if (r->frame.bitDepth == 32)
    ByMode<Compose32>(*r, pixels);
  else if (r->frame.bitDepth == 16)
    ByMode<Compose16>(*r, pixels);
  else
    ByMode<Compose8>(*r, pixels);
}
