// Lens texture, in two stages so that the falloff power applies to the sum
// of every light however many there are:
//   stage 0 adds the illumination of up to 8 lights into a scratch target
//           (drawn once per group of 8);
//   stage 1 reads the summed illumination back and adds the lens picture,
//           lit by its power.
// Positions are the layer's, normalised, at pixel centres.
uniform sampler2D renderTex;  // the lens picture: b, g, r carry red, green, blue
uniform sampler2D sumTex;     // stage 1: the summed illumination in red
uniform int lensStage;
uniform vec2 texScale;
uniform vec2 texOffset;
uniform float texInten;
uniform float texRadius;   // 1 / illumination radius
uniform float texFalloff;  // the power
uniform vec2 lightPos[8];
uniform float lightOn[8];  // each light's brightness; 0 for an empty slot
uniform vec2 originOffset;
uniform vec2 targetSize;
varying vec2 texCoord;

void main() {
  vec2 p = texCoord + originOffset;
  if (lensStage == 0) {
    float sum = 0.0;
    for (int i = 0; i < 8; i++) {
      vec2 d = lightPos[i] - p;
      sum += max(0.0, (1.0 - sqrt(dot(d, d) + 0.01) * texRadius) * lightOn[i]);
    }
    gl_FragColor = vec4(sum, 0.0, 0.0, 0.0);
    return;
  }
  float sum = texture2D(sumTex, gl_FragCoord.xy / targetSize).r;
  vec2 t = (p - 0.5) * texScale - texOffset;
  if (sum <= 0.0 || t.x < 0.0 || t.x > 1.0 || t.y < 0.0 || t.y > 1.0) {
    gl_FragColor = vec4(0.0);
    return;
  }
  vec4 texel = texture2D(renderTex, t);
  float val = pow(sum, texFalloff) * texInten;
  gl_FragColor = vec4(texel.bgr * texel.a * val, 0.0);
}
