// Glow: intensity falls off as a power of the inverse distance, cut at 0.005.
#pragma lv_include "spectrum.glsl"
uniform float glowGamma;
uniform float glowBrightness;
varying vec2 glowCoord;

void main() {
  float d = length(glowCoord);
  float val = pow(glowBrightness / (d + 0.5), glowGamma) - 0.005;
  gl_FragColor = vec4(spectrumColorAt(d) * max(0.0, val), 1.0);
}
