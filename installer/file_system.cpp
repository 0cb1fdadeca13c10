#include "installer/file_system.h"

#include <utility>
#include <vector>

#include "installer/package_paths.h"

namespace installer {

bool CreateDirectories(const std::wstring& path) { return CreateDirectories(NativeFileSystem(), path); }

bool CreateDirectories(FileSystem& fs, const std::wstring& path) {
    if (path.empty()) return false;
    // Each pending folder may send for its parent once; a folder whose parent
    // now exists but which still cannot be made is a failure, not a retry.
    struct Pending {
        std::wstring path;
        bool sent_for_parent;
    };
    std::vector<Pending> pending{{path, false}};
    while (!pending.empty()) {
        Pending& top = pending.back();
        switch (fs.MakeDirectory(top.path)) {
            case MakeDirectoryResult::Created:
                pending.pop_back();
                break;
            case MakeDirectoryResult::AlreadyExists: {
                const PathKind kind = fs.Probe(top.path);
                if (kind != PathKind::Directory && kind != PathKind::LinkedDirectory) return false;
                pending.pop_back();
                break;
            }
            case MakeDirectoryResult::ParentMissing: {
                if (top.sent_for_parent) return false;
                top.sent_for_parent = true;
                std::wstring parent = ParentPath(top.path);
                if (parent.empty()) return false;
                pending.push_back({std::move(parent), false});
                break;
            }
            case MakeDirectoryResult::Failed:
                return false;
        }
    }
    return true;
}

}  // namespace installer
