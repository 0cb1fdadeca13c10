// lv_embed_shaders OUT.cpp SOURCE...
// Writes the GLSL sources of the GPU path into a C++ file as zlib streams,
// one per source, for the plug-in to inflate when it builds its programs.
// A line `#pragma lv_include "file"` is replaced by that file of the same
// folder, so shared functions (the spectrum colouring) are written once.
// Each stream is declared as kShader<Name><Stage>: "log_copy.frag" gives
// kShaderLogCopyFrag (see engine/render/gpu/shader_sources.h).
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool ReadText(const fs::path& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

bool Expand(const fs::path& path, std::string* out) {
  std::string text;
  if (!ReadText(path, &text)) return false;
  std::istringstream lines(text);
  std::string line;
  const std::string marker = "#pragma lv_include \"";
  while (std::getline(lines, line)) {
    if (line.compare(0, marker.size(), marker) == 0) {
      const size_t end = line.find('"', marker.size());
      std::string included;
      if (end == std::string::npos || !ReadText(path.parent_path() / line.substr(marker.size(), end - marker.size()), &included))
        return false;
      *out += included;
    } else {
      *out += line + "\n";
    }
  }
  return true;
}

std::string SymbolOf(const fs::path& path) {
  std::string symbol = "kShader";
  bool upper = true;
  for (char c : path.filename().string()) {
    if (c == '_' || c == '.') {
      upper = true;
      continue;
    }
    symbol += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return symbol;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: lv_embed_shaders OUT.cpp SOURCE...\n");
    return 2;
  }
  std::ostringstream out;
  out << "// Written by lv_embed_shaders from the GLSL sources; not edited by hand.\n"
      << "#include \"engine/render/gpu/shader_sources.h\"\n\n";
  for (int i = 2; i < argc; ++i) {
    std::string text;
    if (!Expand(argv[i], &text)) {
      std::fprintf(stderr, "lv_embed_shaders: cannot read %s\n", argv[i]);
      return 1;
    }
    uLongf packedSize = compressBound(static_cast<uLong>(text.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK) {
      std::fprintf(stderr, "lv_embed_shaders: cannot compress %s\n", argv[i]);
      return 1;
    }
    const std::string symbol = SymbolOf(argv[i]);
    out << "static const unsigned char " << symbol << "Stream[] = {";
    for (uLongf k = 0; k < packedSize; ++k) out << (k % 20 == 0 ? "\n    " : "") << int(packed[k]) << ",";
    out << "};\nconst EmbeddedShader " << symbol << " = {" << symbol << "Stream, " << packedSize << "u, "
        << text.size() << "u};\n\n";
  }
  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  return file.flush() ? 0 : 1;
}
