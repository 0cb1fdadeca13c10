// Colour along a spectrum coordinate s, as the CPU shaders colour it:
// spectrumColor 0 plain colour, 1 spectrum, 2 two-colour gradient.
uniform int spectrumColor;
uniform int spectrumInvert;
uniform float spectrumLoops;
uniform float spectrumOffset;
uniform vec3 color;
uniform vec3 color2;

float spectrumLobe(float v) {
  float x = 2.5 * v - 1.0;
  return max(0.0, 1.0 - x * x);
}

vec3 spectrumColorAt(float s) {
  if (spectrumColor == 2) {
    float t = sin((s * spectrumLoops + spectrumOffset) * 6.28318) * 0.5 + 0.5;
    if (spectrumInvert != 0) t = 1.0 - t;
    return color * (1.0 - t) + color2 * t;
  }
  if (spectrumColor == 1) {
    float x = s * spectrumLoops + spectrumOffset;
    float u = x - floor(x);
    if (spectrumInvert != 0) u = 1.0 - u;
    return vec3(spectrumLobe(fract(u - 0.3)), spectrumLobe(u), spectrumLobe(fract(u + 0.3)));
  }
  return color;
}
