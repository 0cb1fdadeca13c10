/*
 * Brings the process-wide renderer up and takes it down again. InitRenderer clears the handles,
 * counts processors, takes the scratch vertex memory from the host's handle memory, builds the
 * power tables and loads the texture library, and only then starts the GPU. ReleaseRenderer undoes
 * this with the GPU first and the textures last.
 */
#include "engine/render/renderer.h"

#include <thread>

#include "engine/render/frame.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/power_table.h"

int32_t InitRenderer(FlareRenderer* renderer, HandleMemory* memory, const char* dataFolder) {
  renderer->memory = memory;
  renderer->gpu.deviceContext = renderer->gpu.glContext = renderer->gpu.hiddenWindow = nullptr;
  renderer->cpu.flareBufferHandle = renderer->cpu.frameBufferHandle = nullptr;
  renderer->cpu.capacity = 0;
  renderer->previewElement = nullptr;

  // hardware_concurrency returns 0 when the count is unknown, so at least one processor is
  // recorded.
  const unsigned processors = std::thread::hardware_concurrency();
  renderer->processorCount = processors > 0 ? processors : 1;

  renderer->cpu.scratchHandle = memory != nullptr ? memory->NewHandle(kScratchBytes) : nullptr;
  renderer->cpu.scratchVertices = nullptr;
  renderer->gpu.contextOpen = 0;
  if (renderer->cpu.scratchHandle == nullptr) return kRenderOutOfMemory;

  // The GPU starts last: its self-test draws with the tables and the
  // texture lists of a complete renderer.
  BuildPowerTables();
  const int32_t textures = LoadTextureLibrary(renderer, dataFolder);

  renderer->gpu.status = InitGpuContext(renderer);
  // Any status other than ready releases whatever the GPU start left behind. The return value is
  // the texture library's code whatever the GPU status is.
  if (renderer->gpu.status != kGpuReady) ReleaseGpu(renderer);
  return textures;
}

int32_t ReleaseRenderer(FlareRenderer* renderer) {
  ReleaseGpu(renderer);
  ReleaseFrameBuffers(renderer);
  if (renderer->memory != nullptr) renderer->memory->DisposeHandle(renderer->cpu.scratchHandle);
  renderer->cpu.scratchHandle = nullptr;
  ReleaseTextureLists(renderer);
  return kRenderOk;
}
