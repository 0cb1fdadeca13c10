// Circle: a disc with a soft edge, hollowed into a ring or outlined, cut by
// the completion, coloured along its radius.
#pragma lv_include "spectrum.glsl"
#pragma lv_include "completion.glsl"
uniform float circleBrightness;
uniform float circleSmooth;
uniform float circleChroma;
uniform float borderThick;
uniform float borderIntensity;
uniform float borderSmooth;
uniform float insideSmooth;
varying vec2 pos;
varying vec2 compDir;

void main() {
  float r = length(pos);
  float d = 1.0 - r;
  float dist = d / circleSmooth;
  float val = 0.0;
  float s = r;
  if (dist > 0.0) {
    dist = min(dist, 1.0);
    val = dist * circleBrightness;
    if (circleChroma > 0.0) {
      s = 1.0 - d / circleChroma;
      val *= clamp((circleChroma - d) / insideSmooth, 0.0, 1.0);
    } else if (borderThick > 0.0) {
      float b = (borderThick - d) / borderThick;
      if (b >= 0.0) val += min(b / borderSmooth, 1.0) * dist * borderIntensity;
    }
    val *= completionFactor(compDir);
  }
  gl_FragColor = vec4(spectrumColorAt(s) * max(0.0, val), 1.0);
}
