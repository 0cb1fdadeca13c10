// Glow: the unit quad covers the layer; each vertex carries its glow
// coordinate (distance 1 = the glow's scale), rotated and aspect-corrected.
uniform vec2 glowPos;
uniform vec2 glowScale;
uniform vec2 glowRotation;
uniform float aspectRatio;
varying vec2 glowCoord;

void main() {
  vec2 v = gl_Vertex.xy;
  vec2 p = v - glowPos;
  p.x /= aspectRatio;
  vec2 r = vec2(p.x * glowRotation.x - p.y * glowRotation.y, p.x * glowRotation.y + p.y * glowRotation.x);
  glowCoord = r * glowScale * 0.5;
  gl_Position = vec4(v * 2.0 - 1.0, 0.0, 1.0);
}
