// Texture shape: the picture (red and blue arrive exchanged, so it is read
// as blue, green, red), weighted by its alpha, tinted along the distance
// from the middle, cut by the completion.
#pragma lv_include "spectrum.glsl"
#pragma lv_include "completion.glsl"
uniform sampler2D customTex;
uniform float customBright;
varying vec2 texCoord;
varying vec2 compDir;

void main() {
  float val = completionFactor(compDir);
  vec3 tint = spectrumColorAt(length(2.0 * texCoord - 1.0));
  vec4 texel = texture2D(customTex, texCoord);
  gl_FragColor = vec4(texel.bgr * texel.a * tint * val * customBright, 1.0);
}
