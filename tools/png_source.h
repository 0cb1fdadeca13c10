// Build tools that draw pictures write them as PNG bytes into a C++ source
// the plug-in compiles.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Encodes 8-bit alpha, red, green, blue rows as PNG bytes, through the file
// `scratch` (removed afterwards). False when that fails.
bool EncodePngArgb(const std::vector<uint8_t>& argb, int width, int height, const std::string& scratch,
                   std::vector<uint8_t>* png);

// Writes `extern const unsigned char NAME[]` holding `bytes` and
// `extern const size_t NAMEBytes`.
void WriteByteArray(std::ofstream& out, const char* name, const std::vector<uint8_t>& bytes);
