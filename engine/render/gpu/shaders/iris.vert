// Iris polygon: a fan around the centre (vertex 0 of the fan buffer); rim
// vertex (1, step) lies on a regular polygon with rounded, notched and
// distorted sides, computed exactly as the CPU builder computes it.
uniform vec2 irisScale;
uniform vec2 irisPos;
uniform int irisSides;
uniform int irisTotalSides;
uniform float aspectRatio;
uniform float irisRoundness;
uniform float irisNotching;
uniform float compOffset;
uniform float irisOrient;
uniform float irisConvex;
uniform float irisDistort;
uniform vec3 irisRotation;
varying vec2 compDir;
varying float centre;

void main() {
  const float twoPi = 6.28318530718;
  float rim = gl_Vertex.x;
  float step = gl_Vertex.y;
  float n = float(irisSides);
  float t = float(irisTotalSides);
  float angle = step * twoPi / t + irisOrient;
  vec2 p;
  if (irisRoundness != 0.0 || irisNotching != 0.0) {
    // Whole-number quotients, safe from a division that rounds low.
    float side = floor((step * n + 0.5) / t);
    float k0 = side * twoPi / n + irisOrient;
    float k1 = (side + 1.0) * twoPi / n + irisOrient;
    if (floor(((step + 1.0) * n + 0.5) / t) != side && irisNotching != 0.0) angle = k1 - abs(irisNotching * 0.05);
    float delta = (angle - k0) / (twoPi / n);
    float q = delta * irisNotching * 0.1 + 1.0;
    float x = (sin(k0) * (1.0 - delta) + sin(k1) * delta) * (1.0 - irisRoundness) + sin(angle) * irisRoundness;
    x = x * (x * x * irisDistort + 1.0 - irisDistort);
    x *= x >= 0.0 ? 1.0 + irisDistort : 1.0 - 0.5 * irisDistort;
    float y = (cos(k0) * (1.0 - delta) + cos(k1) * delta) * (1.0 - irisRoundness) + cos(angle) * irisRoundness;
    p = vec2(x, y) * q;
  } else {
    p = vec2(sin(angle), cos(angle));
  }
  p *= irisScale * rim;
  float a = atan(p.x, p.y) + irisRotation.z + compOffset;
  compDir = rim > 0.0 ? vec2(cos(a), sin(a)) : vec2(0.0);
  centre = 1.0 - rim;
  vec2 r = vec2(p.x * irisRotation.x - p.y * irisRotation.y, p.x * irisRotation.y + p.y * irisRotation.x);
  r.x *= aspectRatio;
  r.x += r.y * irisConvex;
  gl_Position = vec4((r + irisPos) * 2.0 - 1.0, 0.0, 1.0);
}
