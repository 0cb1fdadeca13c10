/*
 * Encodes ARGB pixels as PNG bytes through a scratch file, then writes bytes out as a C++ array
 * definition with its size.
 */
#include "tools/png_source.h"

#include <cstdio>
#include <iterator>

#include "common/png_io.h"

bool EncodePngArgb(const std::vector<uint8_t>& argb, int width, int height, const std::string& scratch,
                   std::vector<uint8_t>* png) {
  if (!WritePngArgb8(scratch, argb.data(), width, height, width * 4)) return false;
  std::ifstream in(scratch, std::ios::binary);
  png->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  in.close();
  std::remove(scratch.c_str());
  return !png->empty();
}

void WriteByteArray(std::ofstream& out, const char* name, const std::vector<uint8_t>& bytes) {
  out << "extern const unsigned char " << name << "[] = {";
  // Each multiple of 16, index 0 included, starts a new indented line; the rest follow a space.
  for (size_t i = 0; i < bytes.size(); ++i) out << (i % 16 ? " " : "\n    ") << int(bytes[i]) << ",";
  out << "\n};\nextern const size_t " << name << "Bytes = " << bytes.size() << ";\n\n";
}
