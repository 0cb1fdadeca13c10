// Screen blend: each channel c of the frame becomes 0.6 ln(2c + 1).
uniform sampler2D renderTex;
varying vec2 texCoord;

void main() {
  vec3 c = texture2D(renderTex, texCoord).rgb;
  gl_FragColor = vec4(0.6 * log(2.0 * c + 1.0), 1.0);
}
