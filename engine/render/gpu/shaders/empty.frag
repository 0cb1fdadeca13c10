// Stands in for the program of an element whose drawing is not built yet.
void main() {
  gl_FragColor = vec4(0.0);
}
