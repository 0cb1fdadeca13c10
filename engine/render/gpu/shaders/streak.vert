// Streak: a fan of the centre (vertex 0) and seven rim vertices (radius 1,
// index k); each rim vertex is placed from its arm's angle and length pair
// and carries the streak coordinate and the distance along its arm.
uniform float streakAngles[7];
uniform vec2 streakLengths[7];
uniform vec2 streakPos;
uniform vec2 streakScale;
uniform vec2 streakRotation;
uniform float outerFeathering;
uniform float aspectRatio;
varying vec3 streakCoord;

void main() {
  float radius = gl_Vertex.x;
  int k = int(gl_Vertex.y);
  float a = streakAngles[k];
  vec2 l = streakLengths[k];
  float sx = sin(a);
  float sy = cos(a);
  vec2 p = vec2(sx * streakScale.x * l.x, sy * 1.15 * streakScale.y * l.y) * radius;
  vec2 r = vec2(p.x * streakRotation.x - p.y * streakRotation.y, p.x * streakRotation.y + p.y * streakRotation.x);
  vec2 screen = vec2(r.x * aspectRatio, r.y) + streakPos;
  streakCoord = vec3(sx * 1.42, sy * 1.15 * (l.y * outerFeathering + 1.0 - outerFeathering), abs(sx) * l.x) * radius;
  gl_Position = vec4(screen * 2.0 - 1.0, 0.0, 1.0);
}
