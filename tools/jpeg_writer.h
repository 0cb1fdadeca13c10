// A baseline JPEG encoder for the pictures lv_make_theme draws (the
// installer's banner is a JPEG): 8-bit YCbCr without subsampling, the
// standard quantisation tables scaled by a quality, the standard Huffman
// tables. No library for it is among the build's dependencies.
#pragma once

#include <cstdint>
#include <vector>

// rgb: width * height pixels, three bytes each, top row first; quality 1..100.
// False when the sizes are out of the format's range.
bool encode_jpeg(const std::uint8_t* rgb, int width, int height, int quality, std::vector<std::uint8_t>& out);
