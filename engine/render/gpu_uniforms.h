// Uniform values that several element programs share.
#pragma once
#include "engine/render/element_state.h"
#include "engine/render/gpu/gpu_device.h"

// The spectrum colouring of an element (spectrum.glsl): six uniforms.
constexpr size_t kSpectrumUniformCount = 6;
inline void SpectrumUniforms(const ElementState& s, GpuUniform* out) {
  out[0] = GpuInt("spectrumColor", s.spectrumMode);
  out[1] = GpuInt("spectrumInvert", s.invertGradient);
  out[2] = GpuFloat("spectrumLoops", s.gradientLoops);
  out[3] = GpuFloat("spectrumOffset", s.gradientOffset);
  out[4] = GpuVec3("color", s.color1);
  out[5] = GpuVec3("color2", s.color2);
}
