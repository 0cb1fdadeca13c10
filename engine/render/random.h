// The random generator that every element with random copies or objects
// shares: one 32-bit state for the process (held by the renderer), reseeded
// by each element before its loop so that its output depends only on its
// own seed.
#pragma once
#include <cstdint>

struct SharedRandom {
  uint32_t state = 0;

  void Seed(int32_t seed) { state = static_cast<uint32_t>(seed); }
  // 0..32767: bits 16 to 30 of the advanced state.
  int32_t Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
  }
};
