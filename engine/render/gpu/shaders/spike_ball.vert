// Spike Ball: six vertices per spike (spike, corner, z, w); corner (z, w)
// goes to max(0, z) x forward + w x side.
uniform vec4 spikes[150];
uniform vec2 spikePos;
uniform vec2 spikeScale;
uniform vec2 spikeRotation;
uniform float aspectRatio;
varying vec3 spikeCoord;

void main() {
  vec4 s = spikes[int(gl_Vertex.x)];
  float along = max(0.0, gl_Vertex.z);
  float across = gl_Vertex.w;
  vec2 forward = vec2(sin(s.x) * spikeScale.x, cos(s.x) * spikeScale.y) * s.y;
  vec2 side = vec2(cos(s.x) * spikeScale.x, -sin(s.x) * spikeScale.y) * s.y * s.z;
  vec2 p = along * forward + across * side;
  vec2 r = vec2(p.x * spikeRotation.x - p.y * spikeRotation.y, p.x * spikeRotation.y + p.y * spikeRotation.x);
  vec2 screen = vec2(r.x * aspectRatio, r.y) + spikePos;
  spikeCoord = vec3(along, across, s.w);
  gl_Position = vec4(screen * 2.0 - 1.0, 0.0, 1.0);
}
