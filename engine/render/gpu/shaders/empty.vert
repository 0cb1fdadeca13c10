// Stands in for the program of an element whose drawing is not built yet:
// it compiles and links, and nothing ever draws with it.
void main() {
  gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
}
