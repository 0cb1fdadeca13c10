// Shimmer and Glint: a falloff along each ray (distance 0 at the centre, 1
// at the tip), cut to the completion sector, coloured along the spectrum
// coordinate.
#pragma lv_include "spectrum.glsl"
#pragma lv_include "angle.glsl"
uniform float spikeBrightness;
uniform float completion;
uniform float compSoft;
varying vec2 completionDir;
varying vec2 spikeCoord;

void main() {
  float s = spikeCoord.x;
  float val = max(0.0, 0.5 / (0.3 * s + 0.05) * (1.0 - s) * spikeBrightness);
  if (completion < 3.14159265) {
    float theta = abs(angleOf(completionDir.x, completionDir.y));
    if (theta > completion) val *= max(0.0, 1.0 - (theta - completion) / ((6.28318531 - completion) * compSoft));
  }
  gl_FragColor = vec4(spectrumColorAt(spikeCoord.y) * val, 1.0);
}
