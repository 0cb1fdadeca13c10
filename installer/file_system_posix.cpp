// POSIX file system for native builds: backslashes become slashes.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "installer/file_system.h"
#include "twsdk/ui/core/text_conversion.h"

namespace installer {

namespace {

std::string native_path(const std::wstring& path) {
    // The path is converted to UTF-8 and backslashes become slashes, so "a\b" is opened as "a/b".
    std::string p = twsdk::ui::to_utf8(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

class PosixOutputFile final : public OutputFile {
public:
    explicit PosixOutputFile(int fd) : fd_(fd) {}
    ~PosixOutputFile() override {
        if (fd_ >= 0) ::close(fd_);
    }

    bool Write(const std::uint8_t* bytes, std::size_t count) override {
        // Loops over short writes and retries a write interrupted by EINTR; an error or a write of
        // zero bytes fails.
        while (count > 0) {
            const ssize_t n = ::write(fd_, bytes, count);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes += n;
            count -= static_cast<std::size_t>(n);
        }
        return true;
    }

    void SetTimes(std::int64_t, std::int64_t modified) override {
        // The creation time is ignored. UTIME_OMIT leaves the access time unchanged, and the
        // modified time is set in whole seconds. The result of futimens is ignored.
        struct timespec times[2] = {};
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = static_cast<time_t>(modified);
        ::futimens(fd_, times);
    }

    bool Close() override {
        const int fd = fd_;
        // fd_ is cleared before closing, so the destructor never closes the descriptor again, even
        // when close fails.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

class PosixFileSystem final : public FileSystem {
public:
    MakeDirectoryResult MakeDirectory(const std::wstring& path) override {
        // The 0755 mode is further narrowed by the process umask.
        if (::mkdir(native_path(path).c_str(), 0755) == 0) return MakeDirectoryResult::Created;
        if (errno == EEXIST) return MakeDirectoryResult::AlreadyExists;
        if (errno == ENOENT) return MakeDirectoryResult::ParentMissing;
        return MakeDirectoryResult::Failed;
    }

    PathKind Probe(const std::wstring& path) override {
        const std::string p = native_path(path);
        struct stat st {};
        // lstat reports a link as itself; stat then follows it to tell a LinkedDirectory apart,
        // and a broken link falls to Other.
        if (::lstat(p.c_str(), &st) != 0) return PathKind::Missing;
        if (S_ISDIR(st.st_mode)) return PathKind::Directory;
        if (S_ISLNK(st.st_mode) && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return PathKind::LinkedDirectory;
        return PathKind::Other;
    }

    std::unique_ptr<OutputFile> CreateNew(const std::wstring& path, bool& already_exists) override {
        // O_EXCL refuses any existing name and O_NOFOLLOW refuses a final link, so only a newly
        // made file is returned.
        const int fd = ::open(native_path(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        already_exists = fd < 0 && errno == EEXIST;
        if (fd < 0) return nullptr;
        return std::make_unique<PosixOutputFile>(fd);
    }

    bool Replace(const std::wstring& from, const std::wstring& to) override {
        // On POSIX, rename replaces an existing file at the target atomically.
        return std::rename(native_path(from).c_str(), native_path(to).c_str()) == 0;
    }

    void Remove(const std::wstring& path) override { ::unlink(native_path(path).c_str()); }

    // Only a leading slash counts as absolute.
    bool IsAbsolute(const std::wstring& path) const override { return !path.empty() && path[0] == L'/'; }
};

}  // namespace

FileSystem& NativeFileSystem() {
    // A single shared instance, created on the first call.
    static PosixFileSystem fs;
    return fs;
}

}  // namespace installer
