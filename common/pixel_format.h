// The host's pixel formats, by bits per channel: four channels in the order
// alpha, red, green, blue; 8 bits (0-255), 16 bits (0-32768, not 65535) or
// 32-bit floats (0-1). Anything that is not 16 or 32 is taken as 8.
#pragma once

#include <cstdint>

constexpr int32_t BytesPerPixel(int32_t bitDepth) { return bitDepth == 16 ? 8 : bitDepth == 32 ? 16 : 4; }

// The channel value of full intensity.
constexpr float ChannelFullScale(int32_t bitDepth) {
  return bitDepth == 16 ? 32768.0f : bitDepth == 32 ? 1.0f : 255.0f;
}
