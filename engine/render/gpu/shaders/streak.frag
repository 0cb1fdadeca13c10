// Streak: 1 / distance with a bright core, the arms' ends feathered, and a
// soft floor that takes the last of the falloff smoothly to 0.
#pragma lv_include "spectrum.glsl"
uniform float streakBrightness;
uniform float coreBright;
uniform float fanEnds;
uniform float outerFeathering;
varying vec3 streakCoord;

void main() {
  float u = streakCoord.x;
  float v = streakCoord.y;
  float feather = outerFeathering * max(0.0, (fanEnds - 1.0) * 0.1);
  float m = (1.42 - abs(u)) / 1.42 * feather + (1.0 - feather);
  float m2 = m * m;
  float m4 = m2 * m2;
  float d = sqrt((u * u + v * v * (m4 * m4 * m2)) * 100.0) + coreBright;
  float val = max(0.0, 1.0 / d - 0.09) * streakBrightness;
  if (val < 0.06) {
    float t = (val - 0.06) / 0.06;
    val *= max(0.0, 0.99 - t * t);
  }
  gl_FragColor = vec4(spectrumColorAt(streakCoord.z) * val, 1.0);
}
