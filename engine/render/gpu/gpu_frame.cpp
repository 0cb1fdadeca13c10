#include "engine/render/gpu/gpu_frame.h"

#include <GL/glew.h>

namespace {

bool GlClean() { return glGetError() == GL_NO_ERROR; }

bool BindTarget(GpuDevice* d, int index) {
  glBindFramebuffer(GL_FRAMEBUFFER, d->targetFramebuffers[index]);
  return GlClean() && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void UseProgram(const GpuDevice* d, GpuProgramSlot slot) { glUseProgram(d->programs[slot]->program); }

}  // namespace

bool BeginGpuTargets(GpuDevice* d, int32_t bufferWidth, int32_t bufferHeight, int32_t layerWidth,
                     int32_t layerHeight) {
  if (!EnsureRenderTargets(d, bufferWidth, bufferHeight)) return false;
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
  glBlendFunc(GL_ONE, GL_ONE);
  return GlClean();
}

void MergeFlareTarget(GpuDevice* d, int32_t layerWidth, int32_t layerHeight, float colorize, const float color[3]) {
  glBindFramebuffer(GL_FRAMEBUFFER, d->targetFramebuffers[1]);
  glViewport(0, 0, d->targetWidth, d->targetHeight);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, layerWidth, layerHeight);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, d->targetTextures[0]);
  const GpuProgramSlot slot = colorize > 0 ? kProgramColorize : kProgramCopy;
  UseProgram(d, slot);
  glUniform1i(UniformOf(d, slot, "renderTex"), 0);
  if (slot == kProgramColorize) {
    glUniform1f(UniformOf(d, slot, "colorize"), colorize);
    glUniform3f(UniformOf(d, slot, "color"), color[0], color[1], color[2]);
  }
  glCallList(d->quadList);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, d->targetFramebuffers[0]);
  glViewport(0, 0, layerWidth, layerHeight);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

void DrawGlowQuad(GpuDevice* d, const GlowDraw& g) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(g.box.xmin, g.box.ymin, g.box.xmax - g.box.xmin, g.box.ymax - g.box.ymin);
  UseProgram(d, kProgramGlow);
  const auto at = [d](const char* name) { return UniformOf(d, kProgramGlow, name); };
  glUniform2f(at("glowPos"), g.position[0], g.position[1]);
  glUniform2f(at("glowScale"), g.inverseScale[0], g.inverseScale[1]);
  glUniform2f(at("glowRotation"), g.rotation[0], g.rotation[1]);
  glUniform1f(at("aspectRatio"), g.aspect);
  glUniform1f(at("glowGamma"), g.inverseGamma);
  glUniform1f(at("glowBrightness"), g.brightness);
  glUniform1i(at("spectrumColor"), g.spectrumMode);
  glUniform1i(at("spectrumInvert"), g.invert);
  glUniform1f(at("spectrumLoops"), g.loops);
  glUniform1f(at("spectrumOffset"), g.offset);
  glUniform3f(at("color"), g.color[0], g.color[1], g.color[2]);
  glUniform3f(at("color2"), g.color2[0], g.color2[1], g.color2[2]);
  glCallList(d->quadList);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
}

bool FinishGpuTargets(GpuDevice* d, const GpuFinish& f, void (*compose)(void*, float*), void* context) {
  if (f.weight != 1.0f) {
    // Blending (1, 1 - source alpha) with (0, 0, 0, 1 - w) multiplies the
    // frame target by w.
    glBindFramebuffer(GL_FRAMEBUFFER, d->targetFramebuffers[1]);
    glViewport(0, 0, d->targetWidth, d->targetHeight);
    glDisable(GL_TEXTURE_2D);
    glUseProgram(0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(-1, -1, 0);
    glScalef(2, 2, 2);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, 1.0f - f.weight);
    glCallList(d->quadList);
    glBlendFunc(GL_ONE, GL_ONE);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
  }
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
  // The lens texture pass draws into the bound target here once it exists.

  glBindBuffer(GL_PIXEL_PACK_BUFFER, d->readbackBuffer);
  glReadPixels(0, 0, f.bufferWidth, f.bufferHeight, GL_RGBA, GL_FLOAT, nullptr);
  void* pixels = glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_WRITE);
  if (pixels != nullptr) {
    compose(context, static_cast<float*>(pixels));
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return GlClean() && pixels != nullptr;
}
