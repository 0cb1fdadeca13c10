// Full-screen passes: the unit quad covers the whole target and hands its
// corner on as the texture coordinate.
varying vec2 texCoord;

void main() {
  texCoord = gl_Vertex.xy;
  gl_Position = vec4(gl_Vertex.xy * 2.0 - 1.0, 0.0, 1.0);
}
