// Sparkle: six vertices per speck (index, corner, z, w): a quad along the
// speck's direction at its distance from the element.
uniform vec4 sparkles[75];
uniform float sparkleThickness[75];
uniform vec2 sparklePos;
uniform vec2 sparkleScale;
uniform vec2 sparkleRotation;
uniform float aspectRatio;
varying vec4 sparkleCoord;

void main() {
  int k = int(gl_Vertex.x);
  vec4 s = sparkles[k];
  float z = gl_Vertex.z;
  float w = gl_Vertex.w;
  vec2 dir = vec2(sin(s.x) * sparkleScale.x, cos(s.x) * sparkleScale.y);
  vec2 f = dir * 0.1;
  vec2 side = vec2(f.y, -f.x) * sparkleThickness[k] * 0.03;
  vec2 p = f * s.y * z + side * w + dir * s.z;
  vec2 r = vec2(p.x * sparkleRotation.x - p.y * sparkleRotation.y, p.x * sparkleRotation.y + p.y * sparkleRotation.x);
  vec2 screen = vec2(r.x * aspectRatio, r.y) + sparklePos;
  sparkleCoord = vec4(1.4142136 * z, 1.4142136 * w, s.z * 10.0 - s.y * 0.5 * z, s.w);
  gl_Position = vec4(screen * 2.0 - 1.0, 0.0, 1.0);
}
