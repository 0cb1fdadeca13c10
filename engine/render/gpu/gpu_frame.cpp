/*
 * Runs the GL side of a frame over two render targets: index 0 is the flare target, which element
 * draws add into, and index 1 is the frame target. BeginGpuTargets clears both and leaves target 0
 * bound with additive blending. DrawProgramQuad, DrawProgramBuffer and DrawProgramFan then add
 * into whatever target is bound, and MergeFlareTarget adds target 0 into target 1 and empties it
 * again. FinishGpuTargets scales the frame, can screen-blend it, draws the lens pass and maps the
 * read-back for the caller. The steps share GL's bound framebuffer, blend function, the device's
 * quadList and its profile times, so they must run in that order.
 */
#include "engine/render/gpu/gpu_frame.h"

#include <GL/glew.h>

namespace {

// glGetError returns and clears only one pending error flag, so any others stay queued for the
// next check.
bool GlClean() { return glGetError() == GL_NO_ERROR; }

bool BindTarget(GpuDevice* d, int index) {
  glBindFramebuffer(GL_FRAMEBUFFER, d->targetFramebuffers[index]);
  // The target counts as usable only when the bind raised no error and the framebuffer is
  // complete.
  return GlClean() && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// This dereferences the slot's program, so the slot must hold one. DrawProgramQuad and
// DrawProgramBuffer check for null before calling it.
void UseProgram(const GpuDevice* d, GpuProgramSlot slot) { glUseProgram(d->programs[slot]->program); }

// Stage 0 sums the lights and stage 1 lights the picture. renderTex and sumTex name texture units
// 0 and 1, which DrawLensPass binds before stage 1. targetSize is the whole target, not the layer.
void SetLensUniforms(const GpuDevice* d, const GpuLensPass& lens, int32_t stage) {
  const GpuProgramSlot slot = kProgramLensTexture;
  glUniform1i(UniformOf(d, slot, "lensStage"), stage);
  glUniform1i(UniformOf(d, slot, "renderTex"), 0);
  glUniform1i(UniformOf(d, slot, "sumTex"), 1);
  glUniform2f(UniformOf(d, slot, "texScale"), lens.scale[0], lens.scale[1]);
  glUniform2f(UniformOf(d, slot, "texOffset"), lens.offset[0], lens.offset[1]);
  glUniform2f(UniformOf(d, slot, "originOffset"), lens.originOffset[0], lens.originOffset[1]);
  glUniform1f(UniformOf(d, slot, "texInten"), lens.intensity);
  glUniform1f(UniformOf(d, slot, "texRadius"), lens.inverseRadius);
  glUniform1f(UniformOf(d, slot, "texFalloff"), lens.power);
  glUniform2f(UniformOf(d, slot, "targetSize"), static_cast<float>(d->targetWidth),
              static_cast<float>(d->targetHeight));
}

// The lens texture into target `result`: the lights' illumination is first
// summed into the other target, which holds nothing the frame still needs
// (the empty flare target, or the frame before its screen blend), eight
// lights per draw; then one draw lights the picture by that sum.
void DrawLensPass(GpuDevice* d, const GpuLensPass& lens, int result) {
  // For result 0 the scratch target is 1, and for result 1 it is 0.
  const int scratch = 1 - result;
  glBindFramebuffer(GL_FRAMEBUFFER, d->targetFramebuffers[scratch]);
  // The batches below add into the scratch target, so it must start at zero.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  UseProgram(d, kProgramLensTexture);
  SetLensUniforms(d, lens, 0);
  // For example, 19 lights draw three batches starting at 0, 8 and 16, and the last batch carries
  // 3 lights.
  for (size_t first = 0; first < lens.lights; first += 8) {
    // Both arrays are zeroed again for each batch. The unused slots of a short last batch
    // therefore hold brightness 0, not lights left over from the previous batch.
    GLfloat positions[16] = {}, brightness[8] = {};
    for (size_t k = 0; k < 8 && first + k < lens.lights; ++k) {
      positions[2 * k] = lens.lightXY[2 * (first + k)];
      positions[2 * k + 1] = lens.lightXY[2 * (first + k) + 1];
      brightness[k] = lens.brightness[first + k];
    }
    glUniform2fv(UniformOf(d, kProgramLensTexture, "lightPos"), 8, positions);
    glUniform1fv(UniformOf(d, kProgramLensTexture, "lightOn"), 8, brightness);
    glCallList(d->quadList);
  }
  // The lighting draw adds onto `result`, because the blend function is still (one, one).
  glBindFramebuffer(GL_FRAMEBUFFER, d->targetFramebuffers[result]);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, d->targetTextures[scratch]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, lens.texture);  // clamped to its edges since its upload
  SetLensUniforms(d, lens, 1);
  glCallList(d->quadList);
  // Unbinding unit 1 and then unit 0 leaves unit 0 active, which the code after this expects.
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// The uniforms of the program in use.
void SetUniforms(const GpuDevice* d, GpuProgramSlot slot, const GpuUniform* uniforms, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    const GpuUniform& u = uniforms[k];
    const GLint at = UniformOf(d, slot, u.name);
    switch (u.floats) {
      case 0:
        glUniform1i(at, u.i);
        break;
      case 1:
        glUniform1fv(at, 1, u.f);
        break;
      case 2:
        glUniform2fv(at, 1, u.f);
        break;
      case 3:
        glUniform3fv(at, 1, u.f);
        break;
      default:
        glUniform4fv(at, 1, u.f);
        break;
    }
  }
}

}  // namespace

bool BeginGpuTargets(GpuDevice* d, int32_t bufferWidth, int32_t bufferHeight, int32_t layerWidth,
                     int32_t layerHeight) {
  // The targets are sized to the whole buffer, but the clears below cover only the layer viewport.
  if (!EnsureRenderTargets(d, bufferWidth, bufferHeight)) return false;
  // Target 0 goes last so that it stays bound for the element draws.
  for (int index : {1, 0}) {  // the frame target, then the flare target, which stays bound
    if (!BindTarget(d, index)) return false;
    glViewport(0, 0, layerWidth, layerHeight);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_BLEND);
  // With (one, one) blending, every draw adds to what the target already holds.
  glBlendFunc(GL_ONE, GL_ONE);
  if (d->profile) {
    // glFinish keeps earlier queued GL work out of this frame's timing before the clock starts.
    glFinish();
    d->times = GpuFrameTimes{};
    d->frameStartMs = GpuClockMs();
  }
  // A GL error from any step of the setup makes the start fail.
  return GlClean();
}

void MergeFlareTarget(GpuDevice* d, int32_t layerWidth, int32_t layerHeight, float colorize, const float color[3]) {
  glBindFramebuffer(GL_FRAMEBUFFER, d->targetFramebuffers[1]);
  // The viewport covers the whole target so the quad maps target 0 texel for texel onto target 1.
  // The scissor then limits writing to the layer.
  glViewport(0, 0, d->targetWidth, d->targetHeight);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, layerWidth, layerHeight);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, d->targetTextures[0]);
  // A colorize of 0 or below uses the plain copy program.
  const GpuProgramSlot slot = colorize > 0 ? kProgramColorize : kProgramCopy;
  UseProgram(d, slot);
  glUniform1i(UniformOf(d, slot, "renderTex"), 0);
  if (slot == kProgramColorize) {
    glUniform1f(UniformOf(d, slot, "colorize"), colorize);
    glUniform3f(UniformOf(d, slot, "color"), color[0], color[1], color[2]);
  }
  // Additive blending adds the flare into the frame target.
  glCallList(d->quadList);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Target 0 is cleared and left bound, so the next flare starts from empty.
  glBindFramebuffer(GL_FRAMEBUFFER, d->targetFramebuffers[0]);
  glViewport(0, 0, layerWidth, layerHeight);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

void DrawProgramQuad(GpuDevice* d, GpuProgramSlot slot, const GpuUniform* uniforms, size_t count, GpuBox box) {
  // An empty or inverted box draws nothing; for example, xmin 10 and xmax 10 give a width of 0.
  if (d->programs[slot] == nullptr || box.xmin >= box.xmax || box.ymin >= box.ymax) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(box.xmin, box.ymin, box.xmax - box.xmin, box.ymax - box.ymin);
  UseProgram(d, slot);
  SetUniforms(d, slot, uniforms, count);
  glCallList(d->quadList);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
}

void DrawProgramTexturedQuad(GpuDevice* d, GpuProgramSlot slot, const GpuUniform* uniforms, size_t count, GpuBox box,
                             uint32_t texture) {
  // The texture stays bound during the draw and is unbound afterwards, even when DrawProgramQuad
  // returns early.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  DrawProgramQuad(d, slot, uniforms, count, box);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void DrawProgramFan(GpuDevice* d, GpuProgramSlot slot, const GpuUniform* uniforms, size_t count, int32_t vertexCount) {
  // Fewer than three vertices cannot form a triangle.
  if (vertexCount < 3) return;
  DrawProgramBuffer(d, {slot, uniforms, count, nullptr, 0, 0, kGpuFan, 0, vertexCount});
}

void DrawProgramBuffer(GpuDevice* d, const GpuBufferDraw& draw) {
  // The end check is written as a subtraction so it cannot overflow: once `first` is at least 0,
  // `count` may be at most kGpuBufferVertices - first.
  if (draw.slot < 0 || draw.slot >= kProgramSlotCount || draw.buffer < 0 || draw.buffer > 1 ||
      draw.primitive < kGpuFan || draw.primitive > kGpuTriangles || draw.first < 0 || draw.count <= 0 ||
      draw.count > kGpuBufferVertices - draw.first)
    return;
  const auto slot = static_cast<GpuProgramSlot>(draw.slot);
  if (d->programs[slot] == nullptr) return;
  UseProgram(d, slot);
  SetUniforms(d, slot, draw.uniforms, draw.uniformCount);
  for (size_t k = 0; k < draw.arrayCount; ++k) {
    const GpuUniformArray& a = draw.arrays[k];
    const GLint at = UniformOf(d, slot, a.name);
    // An array whose floats value is not 1, 2 or 4 sets nothing.
    if (a.floats == 1) glUniform1fv(at, a.count, a.values);
    if (a.floats == 2) glUniform2fv(at, a.count, a.values);
    if (a.floats == 4) glUniform4fv(at, a.count, a.values);
  }
  // This table is indexed by draw.primitive, so kGpuFan through kGpuTriangles must map to indices
  // 0 to 2 in this order.
  static const GLenum kModes[] = {GL_TRIANGLE_FAN, GL_TRIANGLE_STRIP, GL_TRIANGLES};
  glBindBuffer(GL_ARRAY_BUFFER, d->vertexBuffers[draw.buffer]);
  glEnableClientState(GL_VERTEX_ARRAY);
  // Each vertex is four tightly packed shorts, starting at offset 0 of the bound buffer.
  glVertexPointer(4, GL_SHORT, 0, nullptr);
  glDrawArrays(kModes[draw.primitive], draw.first, draw.count);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
}

bool FinishGpuTargets(GpuDevice* d, const GpuFinish& f, void (*compose)(void*, float*), void* context) {
  if (f.weight != 1.0f) {
    // Blending (1, 1 - source alpha) with (0, 0, 0, 1 - w) multiplies the
    // frame target by w.
    glBindFramebuffer(GL_FRAMEBUFFER, d->targetFramebuffers[1]);
    // For example, weight 0.25 draws alpha 0.75, and each pixel becomes 0 + dst × 0.25.
    glViewport(0, 0, d->targetWidth, d->targetHeight);
    glDisable(GL_TEXTURE_2D);
    glUseProgram(0);
    // The translate and scale map the unit quad onto clip space from -1 to 1, so the quad covers
    // the whole target.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(-1, -1, 0);
    glScalef(2, 2, 2);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, 1.0f - f.weight);
    glCallList(d->quadList);
    // Additive blending is restored for the log copy and the lens pass.
    glBlendFunc(GL_ONE, GL_ONE);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
  }
  // The log copy reads the frame target and writes the result into target 0, inside the layer
  // only.
  if (f.screen) {
    // The flare target is empty since the last merge; it takes the log copy.
    glBindFramebuffer(GL_FRAMEBUFFER, d->targetFramebuffers[0]);
    glViewport(0, 0, d->targetWidth, d->targetHeight);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, f.layerWidth, f.layerHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d->targetTextures[1]);
    UseProgram(d, kProgramLogCopy);
    glUniform1i(UniformOf(d, kProgramLogCopy, "renderTex"), 0);
    glCallList(d->quadList);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, d->targetFramebuffers[1]);
  }
  glViewport(0, 0, f.layerWidth, f.layerHeight);
  // The result sits in target 0 after the screen blend and in target 1 otherwise.
  const int result = f.screen ? 0 : 1;
  if (f.lens != nullptr && f.lens->lights > 0) DrawLensPass(d, *f.lens, result);

  double at = 0;
  if (d->profile) {
    glFinish();
    at = GpuClockMs();
    // Draw time is the time since the frame started, minus the upload time that
    // UploadCustomLayerTextures added.
    d->times.draw = at - d->frameStartMs - d->times.upload;
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, d->readbackBuffer);
  // This reads the target that is still bound, which is `result`. With a pixel-pack buffer bound,
  // the null pointer means offset 0 of that buffer, and the whole buffer size is read, not just
  // the layer.
  glReadPixels(0, 0, f.bufferWidth, f.bufferHeight, GL_RGBA, GL_FLOAT, nullptr);
  // Mapping for read and write lets compose change the pixels in place.
  void* pixels = glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_WRITE);
  if (d->profile) {
    const double mapped = GpuClockMs();
    d->times.readBack = mapped - at;
    at = mapped;
  }
  if (pixels != nullptr) {
    // compose runs only on a mapped buffer, and the buffer is unmapped right after.
    compose(context, static_cast<float*>(pixels));
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  }
  if (d->profile) d->times.compose = GpuClockMs() - at;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The frame fails on a GL error or when the buffer did not map.
  return GlClean() && pixels != nullptr;
}
