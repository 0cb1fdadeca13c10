/*
 * Keeps a private OpenGL context on a hidden window, along with the objects every GPU frame
 * shares. OpenGpuDevice walks a fixed chain: window, device context, pixel format, context,
 * capability checks, GLEW, quad list, vertex buffers, then each program in build order. It returns
 * the status of the first failing step and sets open first, so CloseGpuDevice removes whatever was
 * made. BuildShaderProgram inflates, compiles and links shader text, and EnsureRenderTargets makes
 * the float render targets and read-back buffer on demand.
 */
#include "engine/render/gpu/gpu_device.h"

#include <GL/glew.h>
#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The struct keeps these handles as void*, so its header needs no Windows types; these casts turn
// them back.
HWND WindowOf(const GpuDevice* d) { return static_cast<HWND>(d->hiddenWindow); }
HDC DcOf(const GpuDevice* d) { return static_cast<HDC>(d->deviceContext); }
HGLRC ContextOf(const GpuDevice* d) { return static_cast<HGLRC>(d->glContext); }

// glGetString returns null without a current context or on error; that becomes an empty text.
std::string GlText(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

// Whole-word search of the extension list.
bool HasExtension(const char* name) {
  const std::string list = GlText(GL_EXTENSIONS);
  const size_t length = std::strlen(name);
  // A hit that is only part of a longer name fails the start or end test, and the search resumes
  // one byte later, so every later occurrence is still tried.
  for (size_t at = list.find(name); at != std::string::npos; at = list.find(name, at + 1)) {
    const bool starts = at == 0 || list[at - 1] == ' ';
    const bool ends = at + length == list.size() || list[at + length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

int MajorVersion() {
  const std::string version = GlText(GL_VERSION);
  // atoi reads the leading integer, so "2.1.0 ..." gives 2; an empty or unparsable text gives 0,
  // which fails the version check.
  return version.empty() ? 0 : std::atoi(version.c_str());
}

bool GlClean() { return glGetError() == GL_NO_ERROR; }

// Clears errors a driver left pending before a step that checks its own.
void DrainGlErrors() {
  // Bounded at 32 reads so a driver that keeps reporting an error cannot hold the loop forever.
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// Vertex i of the fan buffer: (1, i - 1, c, d) around the centre vertex 0.
// Vertex i of the sprite buffer: (instance, corner, x, y), two triangles
// per instance.
void FillVertexBuffers(const GpuDevice* d) {
  // staging starts all zero, so fan vertex 0 stays (0, 0, 0, 0); each buffer holds 2000 vertices
  // of four 16-bit values, 16000 bytes.
  constexpr int kVertices = kGpuBufferVertices;
  std::vector<int16_t> staging(kVertices * 4);
  static const int16_t kFanCorner[4][2] = {{0, 0}, {1, 1}, {0, 1}, {-1, 1}};
  for (int i = 1; i < kVertices; ++i) {
    int16_t* v = &staging[i * 4];
    v[0] = 1;
    v[1] = static_cast<int16_t>(i - 1);
    v[2] = kFanCorner[i % 4][0];
    v[3] = kFanCorner[i % 4][1];
  }
  glBindBuffer(GL_ARRAY_BUFFER, d->vertexBuffers[0]);
  glBufferData(GL_ARRAY_BUFFER, staging.size() * sizeof(int16_t), staging.data(), GL_STATIC_DRAW);
  static const int16_t kSpriteCorner[6][2] = {{1, 1}, {-1, 1}, {1, -1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (int i = 0; i < kVertices; ++i) {
    int16_t* v = &staging[i * 4];
    // Six vertices per instance make two triangles: vertex 13 is instance 2, corner 1, at (-1, 1);
    // 2000 vertices hold 333 whole instances and two vertices of the next.
    v[0] = static_cast<int16_t>(i / 6);
    v[1] = static_cast<int16_t>(i % 6);
    v[2] = kSpriteCorner[i % 6][0];
    v[3] = kSpriteCorner[i % 6][1];
  }
  glBindBuffer(GL_ARRAY_BUFFER, d->vertexBuffers[1]);
  glBufferData(GL_ARRAY_BUFFER, staging.size() * sizeof(int16_t), staging.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Inflates a stream into exactly `length` bytes of text.
bool Inflate(const unsigned char* stream, uint32_t stored, uint32_t length, std::string* text) {
  if (stream == nullptr || length == 0) return false;
  text->assign(length, '\0');
  // uncompress2 writes at most `produced` bytes and reads at most `consumed` stored bytes;
  // requiring produced == length rejects a stream that inflates short.
  uLongf produced = length;
  uLong consumed = stored;
  return uncompress2(reinterpret_cast<Bytef*>(&(*text)[0]), &produced, stream, &consumed) == Z_OK &&
         produced == length;
}

GLuint CompileShader(GLenum stage, const std::string& text) {
  const GLuint shader = glCreateShader(stage);
  if (shader == 0) return 0;
  const GLchar* source = text.c_str();
  const GLint length = static_cast<GLint>(text.size());
  glShaderSource(shader, 1, &source, &length);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Zero ids are skipped, so a record whose compile failed or whose link never happened is deleted
// too; the context must be current.
void DeleteProgram(ShaderProgram* p) {
  if (p->program != 0) glDeleteProgram(p->program);
  if (p->vertexShader != 0) glDeleteShader(p->vertexShader);
  if (p->fragmentShader != 0) glDeleteShader(p->fragmentShader);
  delete p;
}

void DeleteTargets(GpuDevice* d) {
  for (int i = 0; i < 2; ++i) {
    if (d->targetFramebuffers[i] != 0) glDeleteFramebuffers(1, &d->targetFramebuffers[i]);
    if (d->targetTextures[i] != 0) glDeleteTextures(1, &d->targetTextures[i]);
    d->targetFramebuffers[i] = d->targetTextures[i] = 0;
  }
  if (d->readbackBuffer != 0) glDeleteBuffers(1, &d->readbackBuffer);
  d->readbackBuffer = 0;
  d->targetWidth = d->targetHeight = 0;
}

// Smallest power of two not below side: 600 gives 1024, and 1 or less gives 1.
int32_t NextPowerOfTwo(int32_t side) {
  int32_t p = 1;
  while (p < side) p <<= 1;
  return p;
}

// Build order differs from slot numbering. Shimmer and glint share one fragment source, and the
// four frame passes share the full-screen vertex source. Each failure status (16 to 29 or 31) lies
// outside the GpuStartStatus values.
const ProgramSources kBuildOrder[kProgramSlotCount] = {
    {kProgramGlow, 16, &kShaderGlowVert, &kShaderGlowFrag},
    {kProgramCircle, 17, &kShaderCircleVert, &kShaderCircleFrag},
    {kProgramStreak, 18, &kShaderStreakVert, &kShaderStreakFrag},
    {kProgramIris, 19, &kShaderIrisVert, &kShaderIrisFrag},
    {kProgramTextureShape, 20, &kShaderTextureShapeVert, &kShaderTextureShapeFrag},
    {kProgramShimmer, 21, &kShaderShimmerVert, &kShaderSpikesFrag},
    {kProgramSpikeBall, 31, &kShaderSpikeBallVert, &kShaderSpikeBallFrag},
    {kProgramGlint, 22, &kShaderGlintVert, &kShaderSpikesFrag},
    {kProgramSparkle, 23, &kShaderSparkleVert, &kShaderSparkleFrag},
    {kProgramHoop, 24, &kShaderHoopBandVert, &kShaderHoopBandFrag},
    {kProgramHoopSpectrum, 25, &kShaderHoopDashesVert, &kShaderHoopDashesFrag},
    {kProgramColorize, 26, &kShaderFullScreenVert, &kShaderColorizeFrag},
    {kProgramCopy, 27, &kShaderFullScreenVert, &kShaderCopyFrag},
    {kProgramLogCopy, 28, &kShaderFullScreenVert, &kShaderLogCopyFrag},
    {kProgramLensTexture, 29, &kShaderFullScreenVert, &kShaderLensTextureFrag},
};

}  // namespace

const ProgramSources* ProgramBuildOrder() { return kBuildOrder; }

double GpuClockMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ShaderProgram* BuildShaderProgram(const unsigned char* vertexStream, uint32_t vertexStored, uint32_t vertexLength,
                                  const unsigned char* fragmentStream, uint32_t fragmentStored,
                                  uint32_t fragmentLength) {
  // Both texts are inflated before any GL call, so a bad stream returns null having made no GL
  // object.
  std::string vertexText, fragmentText;
  if (!Inflate(vertexStream, vertexStored, vertexLength, &vertexText) ||
      !Inflate(fragmentStream, fragmentStored, fragmentLength, &fragmentText))
    return nullptr;
  DrainGlErrors();
  // Both stages are compiled even when one fails; program stays 0 until linked, which
  // DeleteProgram skips.
  auto* p = new ShaderProgram{CompileShader(GL_VERTEX_SHADER, vertexText),
                              CompileShader(GL_FRAGMENT_SHADER, fragmentText), 0};
  if (p->vertexShader == 0 || p->fragmentShader == 0 || !GlClean()) {
    DeleteProgram(p);
    return nullptr;
  }
  p->program = glCreateProgram();
  glAttachShader(p->program, p->vertexShader);
  glAttachShader(p->program, p->fragmentShader);
  glLinkProgram(p->program);
  GLint linked = GL_FALSE;
  glGetProgramiv(p->program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE || !GlClean()) {
    DeleteProgram(p);
    return nullptr;
  }
  return p;
}

int32_t OpenGpuDevice(GpuDevice* d, bool disabled, const ProgramSources* order) {
  // Set before any step, so every early return below still leaves the device for CloseGpuDevice to
  // take apart.
  d->open = true;
  // STATIC is a predefined window class, so nothing needs registering; without WS_VISIBLE the
  // window is never shown.
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return kGpuNoWindow;
  d->hiddenWindow = window;
  HDC dc = GetDC(window);
  if (dc == nullptr) return kGpuNoDeviceContext;
  d->deviceContext = dc;

  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.iLayerType = PFD_MAIN_PLANE;
  const int format = ChoosePixelFormat(dc, &pfd);
  if (format == 0) return kGpuNoPixelFormat;
  if (!SetPixelFormat(dc, format, &pfd)) return kGpuSetPixelFormatFailed;
  HGLRC context = wglCreateContext(dc);
  if (context == nullptr) return kGpuNoContext;
  d->glContext = context;
  if (!wglMakeCurrent(dc, context)) return kGpuMakeCurrentFailed;

  d->vendor = GlText(GL_VENDOR);
  d->renderer = GlText(GL_RENDERER);
  d->version = GlText(GL_VERSION);
  // Disabled stops after the texts: the window and context exist, but no objects or programs are
  // made.
  if (disabled) return kGpuStartDisabled;

  if (MajorVersion() < 2) return kGpuVersionTooOld;
  if (!HasExtension("GL_ARB_framebuffer_object") && !HasExtension("GL_EXT_framebuffer_object"))
    return kGpuNoFramebufferObject;
  if (!HasExtension("GL_ARB_vertex_buffer_object")) return kGpuNoVertexBufferObject;
  if (!HasExtension("GL_ARB_pixel_buffer_object")) return kGpuNoPixelBufferObject;
  d->exactTargetSize = HasExtension("GL_EXT_gpu_shader4");
  d->hasAbgr = HasExtension("GL_EXT_abgr");
  d->hasS3tc = HasExtension("GL_EXT_texture_compression_s3tc");
  // The entry points come after the checks: the ones above need none.
  if (glewInit() != GLEW_OK) return kGpuNoFramebufferObject;
  DrainGlErrors();

  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // maxTextureSize bounds the render targets in EnsureRenderTargets; maxAnisotropy stays 0 without
  // the anisotropic extension.
  d->maxTextureSize = maxSize;
  d->maxAnisotropy = 0;
  if (HasExtension("GL_EXT_texture_filter_anisotropic")) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &d->maxAnisotropy);

  d->quadList = glGenLists(1);
  glNewList(d->quadList, GL_COMPILE);
  glBegin(GL_QUADS);
  glVertex2f(1, 1);
  glVertex2f(1, 0);
  glVertex2f(0, 0);
  glVertex2f(0, 1);
  glEnd();
  glEndList();
  glGenBuffers(2, d->vertexBuffers);
  glBindBuffer(GL_ARRAY_BUFFER, d->vertexBuffers[0]);
  // Errors from every call since the drain, the list included, report as kGpuQuadListError.
  if (!GlClean()) return kGpuQuadListError;
  FillVertexBuffers(d);
  if (!GlClean()) return kGpuVertexBufferError;

  // Programs are built in table order and the first failure returns its status; programs already
  // built stay in their slots for CloseGpuDevice.
  if (order == nullptr) order = kBuildOrder;
  for (int i = 0; i < kProgramSlotCount; ++i) {
    const ProgramSources& s = order[i];
    ShaderProgram* program = BuildShaderProgram(s.vertex->stream, s.vertex->storedLength, s.vertex->textLength,
                                                s.fragment->stream, s.fragment->storedLength, s.fragment->textLength);
    if (program == nullptr) return s.failureStatus;
    d->programs[s.slot] = program;
  }
  if (!GlClean()) return kGpuProgramsError;
  return kGpuStartReady;
}

bool MakeDeviceCurrent(GpuDevice* d) {
  return d->open && d->glContext != nullptr && wglMakeCurrent(DcOf(d), ContextOf(d));
}

void CloseGpuDevice(GpuDevice* d) {
  if (!d->open) return;
  d->open = false;
  // GL objects can be deleted only with the context current; if it cannot be made current, they go
  // with the context when it is deleted.
  if (d->glContext != nullptr && wglMakeCurrent(DcOf(d), ContextOf(d))) {
    for (ShaderProgram*& p : d->programs) {
      if (p != nullptr) DeleteProgram(p);
      p = nullptr;
    }
    DeleteTargets(d);
    for (uint32_t& buffer : d->vertexBuffers) {
      if (buffer != 0) glDeleteBuffers(1, &buffer);
      buffer = 0;
    }
    if (d->quadList != 0) glDeleteLists(d->quadList, 1);
    d->quadList = 0;
  }
  // After the loop above every slot is null, so this frees records only when that loop did not
  // run.
  for (ShaderProgram*& p : d->programs) {  // without a context only the records go
    delete p;
    p = nullptr;
  }
  if (d->deviceContext != nullptr) {
    wglMakeCurrent(nullptr, nullptr);
    if (d->glContext != nullptr) wglDeleteContext(ContextOf(d));
    ReleaseDC(WindowOf(d), DcOf(d));
  }
  if (d->hiddenWindow != nullptr) DestroyWindow(WindowOf(d));
  d->hiddenWindow = d->deviceContext = d->glContext = nullptr;
  d->targetWidth = d->targetHeight = 0;
}

bool EnsureRenderTargets(GpuDevice* d, int32_t width, int32_t height) {
  // Targets only grow: existing ones at least as large on both sides are reused, e.g. 2048 x 2048
  // targets serve a 1920 x 1080 frame.
  if (d->targetWidth > 0 && d->targetWidth >= width && d->targetHeight >= height) return true;
  // Checked before DeleteTargets, so a request that is empty or too large leaves any existing
  // targets in place.
  if (width <= 0 || height <= 0 || d->maxTextureSize < width || d->maxTextureSize < height) return false;
  DeleteTargets(d);
  int32_t w = width, h = height;
  if (!d->exactTargetSize) {
    // Without exact sizes both sides take the larger power of two: 1920 x 1080 gives 2048 x 2048,
    // and 600 x 300 gives 1024 x 1024.
    w = h = std::max(NextPowerOfTwo(width), NextPowerOfTwo(height));
    // A square that outgrows the limit is still too large.
    if (w > d->maxTextureSize) return false;
  }
  DrainGlErrors();
  glGenTextures(2, d->targetTextures);
  glGenFramebuffers(2, d->targetFramebuffers);
  bool ok = true;
  for (int i = 0; i < 2 && ok; ++i) {
    glBindTexture(GL_TEXTURE_2D, d->targetTextures[i]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // RGBA32F is 16 bytes per texel, the same 16 that the read-back buffer is sized by.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, d->targetFramebuffers[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d->targetTextures[i], 0);
    ok = GlClean() && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (ok) {
    glGenBuffers(1, &d->readbackBuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, d->readbackBuffer);
    // For 2048 x 2048 targets this is 64 MiB; GL_STREAM_READ suits a buffer that GL fills for the
    // CPU to map.
    const uint64_t bytes = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 16;
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    ok = GlClean();
  }
  // The size is recorded only once everything exists, so a failure leaves
  // the targets not ready and the next frame tries again.
  if (!ok) {
    DeleteTargets(d);
    return false;
  }
  d->targetWidth = w;
  d->targetHeight = h;
  return true;
}

int32_t UniformOf(const GpuDevice* d, GpuProgramSlot slot, const char* name) {
  const ShaderProgram* p = d->programs[slot];
  return p != nullptr ? glGetUniformLocation(p->program, name) : -1;
}
