// Hoop band: a strip of two vertices per side (vertex y = side x 2 + up),
// on the circle (up 0) and at the ray's end (up 1).
#pragma lv_include "angle.glsl"
#pragma lv_include "hoop_side.glsl"
uniform vec2 hoopOpacity[150];
uniform vec2 hoopPos;
uniform vec2 hoopAngle;
uniform float hoopLength;
uniform float hoopOffset;
uniform float aspectRatio;
varying vec4 hoopCoord;

void main() {
  float local = floor(gl_Vertex.y * 0.5);
  float up = gl_Vertex.y - 2.0 * local;
  vec2 c;
  vec2 dir;
  float lengthFactor;
  float opacity;
  hoopSide(hoopOffset + local, 1.0, c, dir, lengthFactor, opacity);
  vec2 uv = hoopOpacity[int(local)];
  vec2 p = c + dir * hoopScale * ((1.0 - uv.x) * hoopLength * lengthFactor * up);
  vec2 screen = vec2((hoopAngle.x * p.x - hoopAngle.y * p.y) * aspectRatio, hoopAngle.y * p.x + hoopAngle.x * p.y);
  hoopCoord = vec4(up, opacity * mix(1.0, 0.8 + 2.0 * uv.y, up), 0.0, 0.0);
  gl_Position = vec4((screen + hoopPos) * 2.0 - 1.0, 0.0, 1.0);
}
