// Sparkle: 1 at a speck's centre, 0 at the middle of each edge and beyond.
#pragma lv_include "spectrum.glsl"
uniform float sparkleBrightness;
varying vec4 sparkleCoord;

void main() {
  float val = max(0.0, 1.0 - length(sparkleCoord.xy)) * sparkleBrightness * sparkleCoord.w;
  gl_FragColor = vec4(spectrumColorAt(sparkleCoord.z) * val, 1.0);
}
