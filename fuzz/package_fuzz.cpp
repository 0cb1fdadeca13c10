// Feeds arbitrary bytes to the install package extractor, writing into a
// scratch folder, and checks that nothing ever lands beside that folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "installer/package/package.h"
#include "twsdk/ui/core/text_conversion.h"

namespace fs = std::filesystem;

namespace {

// A folder of this process's own, made afresh for each input and removed
// after it, so nothing is left behind however the run ends.
fs::path scratch() {
    static const fs::path base = [] {
        const fs::path shm = "/dev/shm";
        const fs::path root = fs::is_directory(shm) ? shm : fs::temp_directory_path();
        return root / ("lv_fuzz_package_" + std::to_string(::getpid()));
    }();
    return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path base = scratch(), destination = base / "dest";
    fs::create_directories(base);
    installer::ExtractPackage(data, size, twsdk::ui::to_utf16(destination.u8string()),
                              [](std::uint32_t, std::uint32_t) { return true; });
    for (const auto& entry : fs::directory_iterator(base))
        if (entry.path() != destination) std::abort();  // written outside the destination
    fs::remove_all(base);
    return 0;
}
