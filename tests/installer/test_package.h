// Bytes and asset packages the installer tests and their screen program
// install: reproducible from a seed, so what landed can be compared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/package_writer.h"

namespace lv_test {

// `size` letters from a small linear congruential sequence.
inline std::vector<std::uint8_t> pattern(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> v(size);
    for (auto& b : v) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>((seed >> 16) % 11 + 'a');
    }
    return v;
}

// A package of two folders and `files` presets "Tarnwell\Lumivane\f<i>.lvp",
// preset i holding pattern(bytes + i * growth, i) with the given times.
// Empty, with `error` set, when the package cannot be written.
inline std::vector<std::uint8_t> asset_package(std::size_t files, std::size_t bytes, std::size_t growth,
                                               std::int64_t created, std::int64_t modified, std::string& error) {
    lv_tools::PackageContents contents;
    contents.directories = {"Tarnwell", "Tarnwell\\Lumivane"};
    for (std::size_t i = 0; i < files; ++i)
        contents.files.push_back(lv_tools::MakePackedFile("Tarnwell\\Lumivane\\f" + std::to_string(i) + ".lvp",
                                                          pattern(bytes + i * growth, std::uint32_t(i)), created,
                                                          modified));
    std::vector<std::uint8_t> out;
    if (!lv_tools::SerializePackage(contents, out, error)) out.clear();
    return out;
}

}  // namespace lv_test
