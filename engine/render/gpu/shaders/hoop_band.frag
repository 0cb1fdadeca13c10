// Hoop band: brightest halfway along the ray, 0 at both ends.
#pragma lv_include "spectrum.glsl"
uniform float hoopBrightness;
varying vec4 hoopCoord;

void main() {
  float across = 2.0 * hoopCoord.x - 1.0;
  float val = (1.0 - across * across) * hoopCoord.y * hoopBrightness;
  gl_FragColor = vec4(spectrumColorAt(hoopCoord.x) * max(0.0, val), 1.0);
}
