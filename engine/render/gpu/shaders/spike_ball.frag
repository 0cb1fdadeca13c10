// Spike Ball: brightest at the element, 0 at the tip and the side edges,
// narrowed into a point by the angle from the spike's axis.
#pragma lv_include "spectrum.glsl"
uniform float spikeBrightness;
varying vec3 spikeCoord;

void main() {
  float x = spikeCoord.x;
  float y = spikeCoord.y;
  float c = sqrt(x * x + y * y);
  float v = sqrt(25.0 * x * x + 5.0 * y * y);
  float val = max(0.0, 1.0 - c) * spikeCoord.z * spikeBrightness / (v + 0.25);
  float taper = abs(y) <= 0.001 ? 0.0 : abs(2.0 * atan((c - x) / y));
  val *= max(0.0, 1.0 - 0.77 * taper);
  gl_FragColor = vec4(spectrumColorAt(x) * val, 1.0);
}
