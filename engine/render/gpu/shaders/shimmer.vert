// Shimmer: a fan of the centre (vertex 0) and one rim vertex per spike
// (radius 1, index k) at the spike's angle and length.
uniform vec2 spikes[150];
uniform vec2 spikePos;
uniform vec2 spikeScale;
uniform vec2 spikeRotation;
uniform float aspectRatio;
uniform float compOffset;
varying vec2 completionDir;
varying vec2 spikeCoord;

void main() {
  float radius = gl_Vertex.x;
  vec2 spike = spikes[int(gl_Vertex.y)];
  float d = spike.x;
  vec2 p = vec2(sin(d) * spikeScale.x, cos(d) * spikeScale.y) * spike.y * radius;
  vec2 r = vec2(p.x * spikeRotation.x - p.y * spikeRotation.y, p.x * spikeRotation.y + p.y * spikeRotation.x);
  vec2 screen = vec2(r.x * aspectRatio, r.y) + spikePos;
  completionDir = vec2(sin(d + compOffset), cos(d + compOffset)) * radius;
  spikeCoord = vec2(radius, radius);
  gl_Position = vec4(screen * 2.0 - 1.0, 0.0, 1.0);
}
