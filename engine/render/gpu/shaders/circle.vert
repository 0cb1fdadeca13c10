// Circle: the unit quad becomes the circle's square, rotated, stretched by
// the aspect and sheared by the convexity; each corner carries its local
// position (-1..1) and the direction of the completion angle.
uniform vec2 circleScale;
uniform vec2 circlePos;
uniform float aspectRatio;
uniform float compOffset;
uniform float circleConvex;
uniform vec3 circleRotation;
varying vec2 pos;
varying vec2 compDir;

void main() {
  vec2 p = (gl_Vertex.xy - 0.5) * 2.0;
  pos = p;
  p *= circleScale;
  float a = length(p) + p.y == 0.0 ? 3.14159265 : atan(p.x, p.y);
  a += compOffset + circleRotation.z;
  compDir = vec2(cos(a), sin(a));
  vec2 r = vec2(p.x * circleRotation.x - p.y * circleRotation.y, p.x * circleRotation.y + p.y * circleRotation.x);
  r.x *= aspectRatio;
  r.x += r.y * circleConvex;
  gl_Position = vec4((r + circlePos) * 2.0 - 1.0, 0.0, 1.0);
}
