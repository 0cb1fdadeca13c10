// Glint: after the centre (vertex 0), four vertices per ray: a side point
// (z 1), the tip (z 0), the other side point (z -1) and the centre again
// (w 0), so that each ray fills two thin triangles.
uniform vec2 spikes[150];
uniform vec2 spikePos;
uniform vec2 spikeScale;
uniform vec2 spikeRotation;
uniform float spikeThickness;
uniform float aspectRatio;
uniform float compOffset;
varying vec2 completionDir;
varying vec2 spikeCoord;

void main() {
  vec2 spike = spikes[int(gl_Vertex.y) / 4];
  float z = gl_Vertex.z;
  float w = gl_Vertex.w;
  float e = spike.x - z * 1.5707963;
  float side = abs(z);
  float radius = ((1.0 - side) + 0.03 * side * spikeThickness) * w * spike.y;
  vec2 p = vec2(sin(e) * spikeScale.x, cos(e) * spikeScale.y) * radius;
  vec2 r = vec2(p.x * spikeRotation.x - p.y * spikeRotation.y, p.x * spikeRotation.y + p.y * spikeRotation.x);
  vec2 screen = vec2(r.x * aspectRatio, r.y) + spikePos;
  // The first centre points nowhere; the returning centre along its ray.
  completionDir = vec2(sin(e + compOffset), cos(e + compOffset)) * ((1.0 - side) + 0.03 * side) * gl_Vertex.x;
  spikeCoord = vec2(w, (1.0 - side) * w);
  gl_Position = vec4(screen * 2.0 - 1.0, 0.0, 1.0);
}
