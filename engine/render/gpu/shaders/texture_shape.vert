// Texture shape: the unit quad becomes the picture's rectangle (its
// proportions kept by the pre-scale), turned by the shape's orientation,
// scaled, rotated, stretched by the aspect and sheared by the convexity.
uniform vec2 customScale;
uniform vec2 customPos;
uniform vec2 customOrient;
uniform vec2 customPreScale;
uniform float aspectRatio;
uniform float compOffset;
uniform float customConvex;
uniform vec3 customRotation;
varying vec2 texCoord;
varying vec2 compDir;

void main() {
  vec2 v = gl_Vertex.xy;
  vec2 p = (v - 0.5) * customPreScale * 1.41421356;
  p = vec2(p.x * customOrient.x - p.y * customOrient.y, p.x * customOrient.y + p.y * customOrient.x);
  p *= customScale;
  float a = length(p) + p.y == 0.0 ? 3.14159265 : atan(p.x, p.y);
  a += compOffset + customRotation.z;
  compDir = vec2(cos(a), sin(a));
  vec2 r = vec2(p.x * customRotation.x - p.y * customRotation.y, p.x * customRotation.y + p.y * customRotation.x);
  r.x *= aspectRatio;
  r.x += r.y * customConvex;
  texCoord = v;
  gl_Position = vec4((r + customPos) * 2.0 - 1.0, 0.0, 1.0);
}
