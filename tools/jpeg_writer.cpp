/*
 * Encodes an RGB picture as a baseline JPEG and appends the bytes to a caller's vector.
 * encode_jpeg writes the markers and tables, then walks the picture in 8 x 8 blocks and converts
 * each into three YCbCr blocks. encode_block transforms each block with forward_dct, quantises it,
 * reorders it by kZigzag and Huffman-codes it through a bit_writer that appends to the same
 * vector. The table segments written before the scan must name the same tables the encode_block
 * calls use. Each component's DC value is coded as a difference from its previous block, so blocks
 * go left to right, top down, Y then Cb then Cr.
 */
#include "jpeg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Position in the block of the k-th coefficient of the zig-zag order.
constexpr int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                             41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                             30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

constexpr int kLumaQuant[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr int kChromaQuant[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// A Huffman table as the file stores it: code counts per length 1..16, then
// the symbols in code order.
struct huffman_spec {
  std::uint8_t counts[16];
  std::vector<std::uint8_t> symbols;
};

const huffman_spec kLumaDc = {{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const huffman_spec kChromaDc = {{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const huffman_spec kLumaAc = {
    {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d},
    {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
     0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
     0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
     0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
     0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
     0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
     0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
     0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
     0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};
const huffman_spec kChromaAc = {
    {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
    {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
     0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
     0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
     0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
     0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
     0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
     0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
     0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
     0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};

// Code and length per symbol, assigned in order of length (canonical codes).
struct huffman_codes {
  std::uint16_t code[256] = {};
  std::uint8_t length[256] = {};

  // Canonical assignment: codes of one length are consecutive, and moving to the next length
  // doubles the counter. With counts 0, 1, 2 the length-2 symbol gets 00; next becomes 1, then 2
  // after the shift, so the two length-3 symbols get 010 and 011.
  explicit huffman_codes(const huffman_spec& spec) {
    std::uint16_t next = 0;
    std::size_t k = 0;
    for (int len = 1; len <= 16; ++len) {
      for (int i = 0; i < spec.counts[len - 1] && k < spec.symbols.size(); ++i, ++k) {
        code[spec.symbols[k]] = next++;
        length[spec.symbols[k]] = std::uint8_t(len);
      }
      next = std::uint16_t(next << 1);
    }
  }
};

class bit_writer {
 public:
  explicit bit_writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void put(std::uint32_t bits, int count) {
    // Bits go most significant first, and a byte is emitted as soon as eight have gathered.
    for (int i = count - 1; i >= 0; --i) {
      acc_ = std::uint8_t((acc_ << 1) | ((bits >> i) & 1u));
      if (++filled_ == 8) flush_byte();
    }
  }
  // Pads the last byte with one-bits, as the format asks.
  void finish() {
    while (filled_ != 0) put(1, 1);
  }

 private:
  void flush_byte() {
    out_.push_back(acc_);
    // Without the stuffed zero a decoder would read the 0xFF and the byte after it as a marker.
    if (acc_ == 0xFF) out_.push_back(0);  // a data byte 0xFF is followed by a stuffed zero
    acc_ = 0;
    filled_ = 0;
  }
  std::vector<std::uint8_t>& out_;
  std::uint8_t acc_ = 0;
  int filled_ = 0;
};

void put16(std::vector<std::uint8_t>& out, int v) {
  out.push_back(std::uint8_t(v >> 8));
  out.push_back(std::uint8_t(v));
}

void write_huffman_table(std::vector<std::uint8_t>& out, int table_class_and_id, const huffman_spec& spec) {
  out.insert(out.end(), {0xFF, 0xC4});
  // The length counts itself (2), the class/id byte, the 16 counts and the symbols.
  put16(out, int(2 + 1 + 16 + spec.symbols.size()));
  // High nibble is the class (0 DC, 1 AC), low nibble the table id.
  out.push_back(std::uint8_t(table_class_and_id));
  out.insert(out.end(), spec.counts, spec.counts + 16);
  out.insert(out.end(), spec.symbols.begin(), spec.symbols.end());
}

// Bits needed for |v|, and the value's bits as the format stores them
// (negative values as v - 1 in that many bits).
int magnitude_bits(int v) {
  // Example: -5 needs 3 bits, and value_bits(-5, 3) = -5 + 8 - 1 = 2, stored as 010; +5 is stored
  // as 101. Zero needs no bits.
  int a = v < 0 ? -v : v, n = 0;
  while (a) {
    ++n;
    a >>= 1;
  }
  return n;
}
std::uint32_t value_bits(int v, int n) {
  return std::uint32_t(v < 0 ? v + (1 << n) - 1 : v);
}

// The forward DCT of one 8 x 8 block of level-shifted samples.
void forward_dct(const float in[64], float out[64]) {
  // The separable 1-D basis is computed once on the first call. Row 0 is scaled by sqrt(1/8) and
  // the others by 1/2, which makes the transform orthonormal.
  static float basis[8][8];
  static bool ready = false;
  if (!ready) {
    for (int u = 0; u < 8; ++u)
      for (int x = 0; x < 8; ++x)
        basis[u][x] = float((u == 0 ? std::sqrt(0.125) : 0.5) * std::cos((2 * x + 1) * u * M_PI / 16.0));
    ready = true;
  }
  float rows[64];
  // First pass: a 1-D transform along each row, giving horizontal frequency u per row.
  for (int y = 0; y < 8; ++y)
    for (int u = 0; u < 8; ++u) {
      float s = 0;
      for (int x = 0; x < 8; ++x) s += basis[u][x] * in[y * 8 + x];
      rows[y * 8 + u] = s;
    }
  // Second pass down the columns. The output is in natural order, v vertical and u horizontal; the
  // zig-zag reordering happens in encode_block.
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v) {
      float s = 0;
      for (int y = 0; y < 8; ++y) s += basis[v][y] * rows[y * 8 + u];
      out[v * 8 + u] = s;
    }
}

void encode_block(bit_writer& bits, const float samples[64], const int quant[64], int& previous_dc,
                  const huffman_codes& dc, const huffman_codes& ac) {
  float coefficients[64];
  forward_dct(samples, coefficients);
  int q[64];
  // q[k] is the k-th coefficient in zig-zag order, divided by the step for that same position and
  // rounded.
  for (int k = 0; k < 64; ++k) q[k] = int(std::lround(coefficients[kZigzag[k]] / float(quant[kZigzag[k]])));

  // The predictor is updated before anything is written, so the next block of this component is
  // coded against this block's value.
  const int diff = q[0] - previous_dc;
  previous_dc = q[0];
  const int dc_bits = magnitude_bits(diff);
  bits.put(dc.code[dc_bits], dc.length[dc_bits]);
  if (dc_bits) bits.put(value_bits(diff, dc_bits), dc_bits);

  int run = 0;
  for (int k = 1; k < 64; ++k) {
    if (q[k] == 0) {
      ++run;
      continue;
    }
    // A run longer than 15 zeros cannot fit the 4-bit run field, so each full sixteen is sent as
    // symbol 0xF0. Example: 18 zeros then a 3 give one 0xF0, then symbol 0x22 (run 2, 2 bits) and
    // the bits 11.
    for (; run > 15; run -= 16) bits.put(ac.code[0xF0], ac.length[0xF0]);
    const int n = magnitude_bits(q[k]);
    const int symbol = (run << 4) | n;
    bits.put(ac.code[symbol], ac.length[symbol]);
    bits.put(value_bits(q[k], n), n);
    run = 0;
  }
  // End of block is only sent when zeros trail; if coefficient 63 is nonzero, the run is 0 and
  // nothing follows.
  if (run > 0) bits.put(ac.code[0x00], ac.length[0x00]);
}

}  // namespace

bool encode_jpeg(const std::uint8_t* rgb, int width, int height, int quality, std::vector<std::uint8_t>& out) {
  // Height and width go into 16-bit fields of the frame header.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  // Clamping also keeps 5000 / quality away from division by zero.
  quality = std::clamp(quality, 1, 100);
  // Example: quality 75 gives scale 50, so a base step of 16 becomes (800 + 50) / 100 = 8. Quality
  // 25 gives scale 200, so 16 becomes 32. Quality 100 gives scale 0, so every step becomes 0 and
  // is clamped to 1.
  const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  int quant[2][64];
  for (int i = 0; i < 64; ++i) {
    quant[0][i] = std::clamp((kLumaQuant[i] * scale + 50) / 100, 1, 255);
    quant[1][i] = std::clamp((kChromaQuant[i] * scale + 50) / 100, 1, 255);
  }

  out.insert(out.end(), {0xFF, 0xD8});
  // JFIF header: version 1.1, no density unit, 1:1 aspect, no thumbnail.
  out.insert(out.end(), {0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  for (int t = 0; t < 2; ++t) {
    out.insert(out.end(), {0xFF, 0xDB});
    // The length counts itself, one id byte and 64 steps. Steps are written in zig-zag order,
    // matching how encode_block reads them.
    put16(out, 2 + 65);
    out.push_back(std::uint8_t(t));
    for (int k = 0; k < 64; ++k) out.push_back(std::uint8_t(quant[t][kZigzag[k]]));
  }
  // Frame: 8-bit samples, three components, each sampled 1 x 1.
  out.insert(out.end(), {0xFF, 0xC0});
  // The frame header is 8 fixed bytes plus 3 per component; each component entry gives its id, its
  // sampling and its quantisation table.
  put16(out, 8 + 3 * 3);
  out.push_back(8);
  put16(out, height);
  put16(out, width);
  // Component 1 uses quantisation table 0 and components 2 and 3 use table 1, matching quant[0]
  // and quant[1] in the encode_block calls below.
  out.insert(out.end(), {3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});
  write_huffman_table(out, 0x00, kLumaDc);
  write_huffman_table(out, 0x10, kLumaAc);
  write_huffman_table(out, 0x01, kChromaDc);
  write_huffman_table(out, 0x11, kChromaAc);
  out.insert(out.end(), {0xFF, 0xDA});
  // The scan header gives each component's DC and AC table ids, 0 for luma and 1 for both chroma
  // components, then the full coefficient range 0 to 63 with no approximation.
  put16(out, 6 + 2 * 3);
  out.insert(out.end(), {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});

  const huffman_codes luma_dc(kLumaDc), luma_ac(kLumaAc), chroma_dc(kChromaDc), chroma_ac(kChromaAc);
  bit_writer bits(out);
  int previous_dc[3] = {0, 0, 0};
  float block[3][64];
  // With no subsampling, each 8 x 8 block of the picture gives one block per component.
  for (int by = 0; by < height; by += 8)
    for (int bx = 0; bx < width; bx += 8) {
      // Blocks past the picture's edge repeat its last row and column.
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          const int sx = std::min(bx + x, width - 1), sy = std::min(by + y, height - 1);
          const std::uint8_t* p = rgb + (std::size_t(sy) * width + sx) * 3;
          const float r = p[0], g = p[1], b = p[2];
          // Only luma is shifted by 128; the chroma formulas already centre on zero, spanning
          // about -127.5 to 127.5.
          block[0][y * 8 + x] = 0.299f * r + 0.587f * g + 0.114f * b - 128.0f;
          block[1][y * 8 + x] = -0.168736f * r - 0.331264f * g + 0.5f * b;
          block[2][y * 8 + x] = 0.5f * r - 0.418688f * g - 0.081312f * b;
        }
      encode_block(bits, block[0], quant[0], previous_dc[0], luma_dc, luma_ac);
      encode_block(bits, block[1], quant[1], previous_dc[1], chroma_dc, chroma_ac);
      encode_block(bits, block[2], quant[1], previous_dc[2], chroma_dc, chroma_ac);
    }
  // The one-bit padding must land before the end marker so that the marker starts on a byte
  // boundary.
  bits.finish();
  out.insert(out.end(), {0xFF, 0xD9});
  return true;
}
