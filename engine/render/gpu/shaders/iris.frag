// Iris polygon: full inside, a soft edge towards the rim, an optional
// outline, cut by the completion, coloured from the rim inwards.
#pragma lv_include "spectrum.glsl"
#pragma lv_include "completion.glsl"
uniform vec2 irisData;  // edge smoothness, brightness
uniform float borderThick;
uniform float borderIntensity;
uniform float borderSmooth;
varying vec2 compDir;
varying float centre;

void main() {
  float dist = centre / irisData.x;
  dist = dist > 0.0 ? min(dist, 1.0) : 0.0;
  float val = dist * irisData.y;
  if (borderThick > 0.0) {
    float b = (borderThick - centre) / borderThick;
    if (b >= 0.0) val += min(b / borderSmooth, 1.0) * dist * borderIntensity;
  }
  val *= completionFactor(compDir);
  gl_FragColor = vec4(spectrumColorAt(1.0 - centre) * max(0.0, val), 1.0);
}
