// The angle of (x, y) as the C library's atan2(y, x) gives it, 0 at the
// origin (where GLSL's atan leaves it undefined).
float angleOf(float y, float x) {
  if (x == 0.0 && y == 0.0) return 0.0;
  return atan(y, x);
}
