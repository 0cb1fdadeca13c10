// One side of the hoop from its number k: where it meets the circle (from
// the element), the unit direction of its ray in pixels, its length factor
// and its opacity. Spacing 1 spreads the sides as the band does.
uniform vec2 layerSize;
uniform vec2 hoopScale;
uniform float hoopSides;
uniform float hoopCenter;
uniform float completion;
uniform float compSoftness;
uniform float compRotation;

void hoopSide(float k, float spacing, out vec2 c, out vec2 dir, out float lengthFactor, out float opacity) {
  float q = k / hoopSides;
  float e = 2.0 * q - 1.0;
  float e2 = e * e;
  float crowded = (e2 * e2 * e * 0.5 + 0.5) * 0.6 + 0.4 * q;
  float deg = 6.28318531 * (crowded * spacing + q * (1.0 - spacing));
  float delta = abs(deg);
  if (delta > 3.14159265) delta = abs(6.28318531 - delta);
  lengthFactor = 0.5 * log(5.0 * delta + 1.0);
  opacity = 1.0;
  if (completion < 3.14159265) {
    float x = 3.14159265 - deg + compRotation - 1.57079633;
    float theta = abs(angleOf(sin(x), cos(x)));
    if (theta > completion) opacity = max(0.0, 1.0 - (theta - completion) / ((3.14159265 - completion) * compSoftness));
  }
  c = vec2(sin(deg) * hoopScale.x, (cos(deg) - 1.0) * hoopScale.y) * hoopCenter;
  float rho = angleOf(c.x * layerSize.x, c.y * layerSize.y);
  dir = vec2(sin(rho), cos(rho));
}
