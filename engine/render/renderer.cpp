#include "engine/render/renderer.h"

#include <thread>

#include "engine/render/frame.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/host_memory.h"
#include "engine/render/power_table.h"

int32_t InitRenderer(FlareRenderer* renderer, PF_InData* inData, const char* dataFolder) {
  renderer->deviceContext = renderer->glContext = renderer->hiddenWindow = nullptr;
  renderer->flareBufferHandle = renderer->frameBufferHandle = nullptr;
  renderer->bufferCapacity = 0;
  renderer->previewElement = nullptr;

  const unsigned processors = std::thread::hardware_concurrency();
  renderer->processorCount = processors > 0 ? processors : 1;

  renderer->scratchHandle = HostNew(inData, kScratchBytes);
  renderer->scratchVertices = nullptr;
  renderer->gpuContextOpen = 0;
  if (renderer->scratchHandle == nullptr) return kRenderOutOfMemory;

  renderer->gpuStatus = InitGpuContext(renderer, inData);
  if (renderer->gpuStatus != kGpuReady) ReleaseGpu(renderer);

  const int32_t textures = LoadTextureLibrary(renderer, inData, dataFolder);
  if (textures != 0) return textures;

  BuildPowerTables();
  return kRenderOk;
}

int32_t ReleaseRenderer(FlareRenderer* renderer, PF_InData* inData) {
  ReleaseGpu(renderer);
  ReleaseFrameBuffers(renderer, inData);
  HostDispose(inData, renderer->scratchHandle);
  renderer->scratchHandle = nullptr;
  ReleaseTextureLists(renderer, inData);
  return kRenderOk;
}
