// The renderer's own OpenGL context on a hidden window, the objects that
// every GPU frame shares (unit-quad list, the two vertex buffers, the two
// float render targets, the read-back buffer) and the 15 shader programs.
//
// Nothing here knows the renderer: the frame code (gpu_frame.cpp) and the
// texture upload use a GpuDevice, and the renderer keeps one.
#pragma once
#include <cstdint>
#include <string>

#include "engine/render/gpu/shader_sources.h"

// GPU status codes of the context start (0 = ready).
enum GpuStartStatus : int32_t {
  kGpuStartReady = 0,
  kGpuStartDisabled = -1,
  kGpuNoWindow = 1,
  kGpuNoDeviceContext = 2,
  kGpuNoPixelFormat = 3,
  kGpuSetPixelFormatFailed = 4,
  kGpuNoContext = 5,
  kGpuMakeCurrentFailed = 6,
  kGpuVersionTooOld = 10,
  kGpuNoFramebufferObject = 11,
  kGpuNoVertexBufferObject = 12,
  kGpuNoPixelBufferObject = 13,
  kGpuQuadListError = 14,
  kGpuVertexBufferError = 15,
  kGpuProgramsError = 30,
};

// Program slots: the elements' programs, then the frame passes'.
enum GpuProgramSlot : int32_t {
  kProgramGlow = 0,
  kProgramCircle = 1,
  kProgramIris = 2,
  kProgramShimmer = 3,
  kProgramGlint = 4,
  kProgramHoop = 5,
  kProgramHoopSpectrum = 6,
  kProgramSpikeBall = 7,
  kProgramTextureShape = 8,
  kProgramStreak = 9,
  kProgramSparkle = 10,
  kProgramColorize = 11,
  kProgramCopy = 12,
  kProgramLogCopy = 13,
  kProgramLensTexture = 14,
  kProgramSlotCount = 15,
};

// A value for a uniform of a program: one to four floats, or one int.
struct GpuUniform {
  const char* name;
  int32_t floats;  // 1 to 4; 0 for an int
  float f[4];
  int32_t i;
};
inline GpuUniform GpuFloat(const char* name, float x) { return {name, 1, {x, 0, 0, 0}, 0}; }
inline GpuUniform GpuVec2(const char* name, float x, float y) { return {name, 2, {x, y, 0, 0}, 0}; }
inline GpuUniform GpuVec3(const char* name, const float* v) { return {name, 3, {v[0], v[1], v[2], 0}, 0}; }
inline GpuUniform GpuInt(const char* name, int32_t v) { return {name, 0, {0, 0, 0, 0}, v}; }

// A uniform array: `count` entries of `floats` (1, 2 or 4) floats each.
struct GpuUniformArray {
  const char* name;
  int32_t floats;
  int32_t count;
  const float* values;
};

// Vertices in each of the two shared vertex buffers.
constexpr int32_t kGpuBufferVertices = 2000;

// How a buffer draw assembles triangles; numbered as the CPU rasteriser's
// modes.
enum GpuPrimitive : int32_t { kGpuFan = 0, kGpuStrip = 1, kGpuTriangles = 2 };

// An element's draw from one of the shared vertex buffers: the program
// computes every vertex from the buffer's numbering and the uniforms.
struct GpuBufferDraw {
  int32_t slot;  // GpuProgramSlot
  const GpuUniform* uniforms;
  size_t uniformCount;
  const GpuUniformArray* arrays;
  size_t arrayCount;
  int32_t buffer;     // 0 the fan buffer, 1 the sprite buffer
  int32_t primitive;  // GpuPrimitive
  int32_t first, count;
};

// Where the time of the last GPU frame went, in milliseconds, measured
// only while GpuDevice::profile is set (the benchmark): measuring waits for
// the GPU between the steps, which a normal frame must not do.
struct GpuFrameTimes {
  double upload = 0;    // custom-layer textures
  double draw = 0;      // from the frame start to the last draw done
  double readBack = 0;  // reading the frame into the read-back buffer and mapping it
  double compose = 0;   // the after-passes and composition on the mapped pixels
};

struct ShaderProgram {
  uint32_t vertexShader;
  uint32_t fragmentShader;
  uint32_t program;
};

// The sources of one program slot and the status its failure gives.
struct ProgramSources {
  GpuProgramSlot slot;
  int32_t failureStatus;
  const EmbeddedShader* vertex;
  const EmbeddedShader* fragment;
};

// The slots in build order (each is built only when all before it were).
const ProgramSources* ProgramBuildOrder();  // kProgramSlotCount entries

struct GpuDevice {
  bool open = false;  // from the start of OpenGpuDevice until CloseGpuDevice
  void* hiddenWindow = nullptr;
  void* deviceContext = nullptr;
  void* glContext = nullptr;
  std::string vendor, renderer, version;

  int32_t maxTextureSize = 0;
  float maxAnisotropy = 0;    // 0 without anisotropic filtering
  bool exactTargetSize = false;  // "GL_EXT_gpu_shader4": targets need not be square powers of two
  bool hasAbgr = false;          // "GL_EXT_abgr": alpha-first bytes upload as they are
  bool hasS3tc = false;          // "GL_EXT_texture_compression_s3tc"
  uint32_t quadList = 0;
  uint32_t vertexBuffers[2] = {0, 0};
  uint32_t targetTextures[2] = {0, 0};      // [0] flare target, [1] frame target
  uint32_t targetFramebuffers[2] = {0, 0};
  uint32_t readbackBuffer = 0;
  int32_t targetWidth = 0, targetHeight = 0;  // 0 x 0 while the targets are not ready
  ShaderProgram* programs[kProgramSlotCount] = {};

  bool profile = false;
  GpuFrameTimes times;
  double frameStartMs = 0;
};

// Milliseconds of a steady clock, for the frame times.
double GpuClockMs();

// Opens the context and, unless `disabled`, checks the capabilities,
// makes the shared objects and builds the programs. Returns a
// GpuStartStatus or a program slot's failure status; the vendor, renderer
// and version texts are recorded as soon as the context is current (also
// when disabled). What it made stays until CloseGpuDevice, also on failure.
// `order` replaces the built-in sources (tests give a broken one).
int32_t OpenGpuDevice(GpuDevice* device, bool disabled, const ProgramSources* order = nullptr);

// Makes the device's context current on the calling thread.
bool MakeDeviceCurrent(GpuDevice* device);

// Deletes every program, buffer, target and the list, then the context and
// the window; does its work once per OpenGpuDevice. The caller deletes its
// own textures first (the context must still be current for that).
void CloseGpuDevice(GpuDevice* device);

// Makes both render targets and the read-back buffer at least width x
// height: reused when large enough, else made anew (square powers of two
// unless exactTargetSize). False, with the targets marked not ready, when
// a side exceeds maxTextureSize or OpenGL fails.
bool EnsureRenderTargets(GpuDevice* device, int32_t width, int32_t height);

// Inflates both sources, compiles and links them; null on any failure
// (nothing is left behind).
ShaderProgram* BuildShaderProgram(const unsigned char* vertexStream, uint32_t vertexStored, uint32_t vertexLength,
                                  const unsigned char* fragmentStream, uint32_t fragmentStored,
                                  uint32_t fragmentLength);

// Location of a uniform of a program slot (-1 when absent).
int32_t UniformOf(const GpuDevice* device, GpuProgramSlot slot, const char* name);
