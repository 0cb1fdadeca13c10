// Adds the flare target into the frame target unchanged.
uniform sampler2D renderTex;
varying vec2 texCoord;

void main() {
  gl_FragColor = vec4(texture2D(renderTex, texCoord).rgb, 1.0);
}
