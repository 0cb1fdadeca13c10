// The GLSL sources of the GPU path, compressed into the plug-in at build
// time (tools/embed_shaders.cpp writes the definitions from the files in
// shaders/). Each is a zlib stream of a GLSL 1.10 text without a version
// line.
#pragma once
#include <cstdint>

struct EmbeddedShader {
  const unsigned char* stream;
  uint32_t storedLength;  // bytes of the zlib stream
  uint32_t textLength;    // bytes of the GLSL text it inflates to
};

extern const EmbeddedShader kShaderGlowVert;
extern const EmbeddedShader kShaderGlowFrag;
extern const EmbeddedShader kShaderFullScreenVert;
extern const EmbeddedShader kShaderColorizeFrag;
extern const EmbeddedShader kShaderCopyFrag;
extern const EmbeddedShader kShaderLogCopyFrag;
extern const EmbeddedShader kShaderLensTextureFrag;
extern const EmbeddedShader kShaderCircleVert;
extern const EmbeddedShader kShaderCircleFrag;
extern const EmbeddedShader kShaderIrisVert;
extern const EmbeddedShader kShaderIrisFrag;
extern const EmbeddedShader kShaderTextureShapeVert;
extern const EmbeddedShader kShaderTextureShapeFrag;
extern const EmbeddedShader kShaderStreakVert;
extern const EmbeddedShader kShaderStreakFrag;
extern const EmbeddedShader kShaderShimmerVert;
extern const EmbeddedShader kShaderGlintVert;
extern const EmbeddedShader kShaderSpikesFrag;
extern const EmbeddedShader kShaderSparkleVert;
extern const EmbeddedShader kShaderSparkleFrag;
extern const EmbeddedShader kShaderHoopBandVert;
extern const EmbeddedShader kShaderHoopBandFrag;
extern const EmbeddedShader kShaderHoopDashesVert;
extern const EmbeddedShader kShaderHoopDashesFrag;
extern const EmbeddedShader kShaderSpikeBallVert;
extern const EmbeddedShader kShaderSpikeBallFrag;
