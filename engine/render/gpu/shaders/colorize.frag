// Adds the flare target into the frame target, pulled towards the light's
// colour by its lightness.
uniform sampler2D renderTex;
uniform float colorize;
uniform vec3 color;
varying vec2 texCoord;

void main() {
  vec3 c = texture2D(renderTex, texCoord).rgb;
  float lum = (max(max(c.r, c.g), c.b) + min(min(c.r, c.g), c.b)) * 0.5;
  vec3 tinted = lum <= 0.5 ? color * (2.0 * lum) : color * (1.0 - min(1.0, (lum - 0.5) * 0.5)) + (lum - 0.5);
  gl_FragColor = vec4(c * (1.0 - colorize) + tinted * colorize, 1.0);
}
