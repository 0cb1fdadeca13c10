// "Circular Completion": the factor of a fragment whose completion
// direction is `dir` (cos, sin of the angle measured a quarter turn off).
uniform float completion;
uniform float compSoft;

float completionFactor(vec2 dir) {
  float angle = abs(atan(dir.x, dir.y));
  if (!(angle > completion)) return 1.0;
  return max(0.0, 1.0 - (angle - completion) / ((6.28318530718 - completion) * compSoft));
}
