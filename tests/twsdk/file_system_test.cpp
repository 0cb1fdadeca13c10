#include "twsdk/ui/core/file_system.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using twsdk::ui::path_kind;
using twsdk::ui::windows_path_kind;

// Only symbolic links and junctions lead elsewhere. Other reparse points
// stand for the file or folder itself: a Documents folder synced to the
// cloud carries placeholder tags and must still count as a real folder.
TEST(FileSystemTest, OnlySymbolicLinksAndJunctionsAreLinks) {
    constexpr std::uint32_t kDirectory = 0x10, kArchive = 0x20, kReparse = 0x400, kOffline = 0x1000;
    struct Case {
        const char* what;
        std::uint32_t attributes, tag;
        path_kind kind;
    };
    const Case cases[] = {
        {"plain folder", kDirectory, 0, path_kind::directory},
        {"plain file", kArchive, 0, path_kind::file},
        {"junction", kDirectory | kReparse, 0xA0000003u, path_kind::linked_directory},
        {"folder symbolic link", kDirectory | kReparse, 0xA000000Cu, path_kind::linked_directory},
        {"file symbolic link", kArchive | kReparse, 0xA000000Cu, path_kind::other},
        {"cloud placeholder folder", kDirectory | kReparse, 0x9000001Au, path_kind::directory},
        {"cloud placeholder folder, other flavour", kDirectory | kReparse, 0x9000601Au, path_kind::directory},
        {"cloud placeholder file", kArchive | kReparse | kOffline, 0x9000101Au, path_kind::file},
        {"deduplicated file", kArchive | kReparse, 0x80000013u, path_kind::file},
        {"unreadable tag: may be a link", kDirectory | kReparse, 0, path_kind::linked_directory},
        {"a link tag without the reparse attribute", kDirectory, 0xA0000003u, path_kind::directory},
    };
    for (const Case& c : cases) EXPECT_EQ(windows_path_kind(c.attributes, c.tag), c.kind) << c.what;
}

}  // namespace
