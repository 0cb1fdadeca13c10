// Hoop dashes: six vertices per side (side, corner), a quad along the ray,
// moved out by the side's random offset.
#pragma lv_include "angle.glsl"
#pragma lv_include "hoop_side.glsl"
uniform vec2 hoopOpacity[150];
uniform vec2 direction[6];
uniform vec2 hoopPos;
uniform vec2 hoopAngle;
uniform float hoopLength;
uniform float hoopOffset;
uniform float hoopThick;
uniform float hoopSpacing;
uniform float aspectRatio;
varying vec4 hoopCoord;

void main() {
  float local = gl_Vertex.x;
  vec2 corner = direction[int(gl_Vertex.y)];
  vec2 c;
  vec2 dir;
  float lengthFactor;
  float opacity;
  hoopSide(hoopOffset + local, hoopSpacing, c, dir, lengthFactor, opacity);
  vec2 uv = hoopOpacity[int(local)];
  vec2 len = dir * hoopScale;
  vec2 side = vec2(dir.y, -dir.x) * hoopThick * 0.02;
  float dashLength = hoopLength * lengthFactor * (1.0 - uv.x);
  float dashOffset = uv.y * lengthFactor * hoopLength;
  vec2 p = c + len * dashOffset - side * 0.5 + corner.x * len * dashLength + corner.y * side;
  vec2 screen = vec2((hoopAngle.x * p.x - hoopAngle.y * p.y) * aspectRatio, hoopAngle.y * p.x + hoopAngle.x * p.y);
  hoopCoord = vec4(1.4142136 * (1.0 - 2.0 * corner.x), 1.4142136 * (1.0 - 2.0 * corner.y), opacity, corner.x);
  gl_Position = vec4((screen + hoopPos) * 2.0 - 1.0, 0.0, 1.0);
}
