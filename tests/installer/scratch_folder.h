// A fresh temporary folder per test, removed afterwards, with the helpers
// the installer tests use to look at what landed on disk.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "twsdk/ui/platform/files.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "twsdk/ui/core/text_conversion.h"

namespace lv_test {

namespace fs = std::filesystem;

// Goes into each scratch folder's name so that test processes running side by side never share a
// folder.
inline int process_id() {
#ifdef _WIN32
    return static_cast<int>(GetCurrentProcessId());
#else
    return static_cast<int>(::getpid());
#endif
}

class ScratchFolder {
public:
    // The name is built from the test name, the process id and a counter, for example
    // lv_JoinParentAndLeaf_1234_0. The static counter separates several folders within one
    // process, and remove_all clears a leftover folder of the same name before it is recreated.
    ScratchFolder() {
        static std::atomic<int> counter{0};
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                (std::string("lv_") + (test ? test->name() : "scratch") + "_" + std::to_string(process_id()) + "_" +
                 std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    // The error_code overload keeps cleanup from throwing out of a destructor.
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& root() const { return root_; }

    // A path below the root as the installer takes it: UTF-16.
    std::wstring wide(const std::string& relative_utf8 = "") const {
        // An empty relative path gives the root itself. The path goes through UTF-8 to reach the
        // UTF-16 form the installer takes.
        fs::path p = relative_utf8.empty() ? root_ : root_ / fs::u8path(relative_utf8);
        return twsdk::ui::to_utf16(p.u8string());
    }
    fs::path at(const std::string& relative_utf8) const {
        // Backslashes become slashes so tests can write installer-style paths; "a\\b" becomes
        // root/a/b.
        std::string r = relative_utf8;
        std::replace(r.begin(), r.end(), '\\', '/');
        return root_ / fs::u8path(r);
    }

    // Every path below the root, relative, "/" separated, sorted.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        // Folders are listed as well as files, and generic_u8string gives "/" separators on every
        // platform.
        for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it)
            names.push_back(it->path().lexically_relative(root_).generic_u8string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path root_;
};

inline std::vector<std::uint8_t> read_bytes(const fs::path& p) {
    // A file that cannot be opened reads as an empty vector.
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const fs::path& p, const std::string& bytes) {
    // trunc replaces any earlier contents, so the file holds exactly these bytes.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct FileTimes {
    std::int64_t created;  // where the system keeps creation times
    std::int64_t modified;
};

inline FileTimes file_times(const fs::path& p) {
#ifdef _WIN32
    const twsdk::ui::file_info info(p.wstring());
    return {info.created, info.modified};
#else
    // POSIX fills both fields from st_mtime in whole seconds. When stat fails, the
    // zero-initialised struct yields 0 for both.
    struct stat st {};
    ::stat(p.c_str(), &st);
    return {st.st_mtime, st.st_mtime};
#endif
}

}  // namespace lv_test
