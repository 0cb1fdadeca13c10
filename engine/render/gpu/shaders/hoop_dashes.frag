// Hoop dashes: 1 at a dash's centre, 0 at the middle of each edge.
#pragma lv_include "spectrum.glsl"
uniform float hoopBrightness;
varying vec4 hoopCoord;

void main() {
  float val = max(0.0, 1.0 - length(hoopCoord.xy)) * hoopCoord.z * hoopBrightness;
  gl_FragColor = vec4(spectrumColorAt(hoopCoord.w) * val, 1.0);
}
