/*
 * Builds the shared file operations on top of any file_system: making a chain of folders, making a
 * temporary file beside a target, and reading a Windows entry's kind from its attributes.
 * create_directories keeps a stack of folders still to make. Each folder climbs to its parent at
 * most once, so a file in the path ends the walk instead of looping.
 */
#include "twsdk/ui/core/file_system.h"

#include <utility>
#include <vector>

#include "twsdk/ui/core/file_names.h"
#include "twsdk/ui/core/paths.h"

namespace twsdk::ui {

namespace {

// Names ~lv0.tmp through ~lv63.tmp are tried before giving up.
constexpr int temporary_name_attempts = 64;

}  // namespace

int file_system::compare_names(std::wstring_view a, std::wstring_view b) const {
    return compare_names_folding_case(a, b);
}

bool create_directories(file_system& fs, const std::wstring& path) {
    if (path.empty()) return false;
    // Each pending folder may send for its parent once; a folder whose parent
    // now exists but which still cannot be made is a failure, not a retry.
    struct pending_folder {
        std::wstring path;
        bool sent_for_parent;
    };
    // The back of the stack is the deepest folder still to make; once its parent exists, the loop
    // tries it again. Example: "a\b\c" with only "a" present: c gets parent_missing, so b is
    // pushed; b is created and popped; c is then created.
    std::vector<pending_folder> pending{{path, false}};
    while (!pending.empty()) {
        pending_folder& top = pending.back();
        switch (fs.make_directory(top.path)) {
            case make_directory_result::created:
                pending.pop_back();
                break;
            case make_directory_result::already_exists: {
                const path_kind kind = fs.probe(top.path);
                // A file or a non-folder link at this name means the folder can never exist here.
                if (kind != path_kind::directory && kind != path_kind::linked_directory) return false;
                pending.pop_back();
                break;
            }
            case make_directory_result::parent_missing: {
                if (top.sent_for_parent) return false;
                top.sent_for_parent = true;
                std::wstring parent = parent_path(top.path);
                // An empty parent leaves nowhere further to climb.
                if (parent.empty()) return false;
                pending.push_back({std::move(parent), false});
                break;
            }
            case make_directory_result::failed:
                return false;
        }
    }
    return true;
}

std::unique_ptr<output_file> create_temporary_beside(file_system& fs, const std::wstring& target,
                                                     std::wstring& temporary) {
    // Only a backslash is looked for. A target without one gives the temporary name no folder
    // prefix.
    const std::size_t cut = target.rfind(L'\\');
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : target.substr(0, cut + 1);
    for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
        temporary = folder + L"~lv" + std::to_wstring(attempt) + L".tmp";
        bool already_exists = false;
        if (auto file = fs.create_new(temporary, already_exists)) return file;
        // Only a name clash moves on to the next number; any other error ends the search at once.
        if (!already_exists) break;
    }
    temporary.clear();
    return nullptr;
}

path_kind windows_path_kind(std::uint32_t attributes, std::uint32_t reparse_tag) {
    constexpr std::uint32_t attribute_directory = 0x10, attribute_reparse_point = 0x400;
    constexpr std::uint32_t tag_mount_point = 0xA0000003u, tag_symlink = 0xA000000Cu;
    const bool directory = (attributes & attribute_directory) != 0;
    // Tag 0 is no tag: the point could not be read, so it may be a link.
    const bool link = (attributes & attribute_reparse_point) != 0 &&
                      (reparse_tag == tag_mount_point || reparse_tag == tag_symlink || reparse_tag == 0);
    // A link tag on a directory gives linked_directory; on anything else it gives other.
    if (directory) return link ? path_kind::linked_directory : path_kind::directory;
    return link ? path_kind::other : path_kind::file;
}

}  // namespace twsdk::ui
