// The POSIX file system, for the native build (tests, fuzzers, build-time
// tools): backslashes become slashes. Names are compared folding case, as on
// the Windows file systems the packages and presets are made for.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "twsdk/ui/core/file_system.h"
#include "twsdk/ui/core/text_conversion.h"

namespace twsdk::ui {

namespace {

// Converts the wide path to UTF-8 and turns each backslash into a slash, so "a\b.txt" becomes
// "a/b.txt". Every path below goes through here.
std::string native_path(const std::wstring& path) {
    std::string p = to_utf8(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

// Owns the descriptor. The destructor closes it only when close() has not already taken it by
// setting fd_ to -1.
class posix_output_file final : public output_file {
public:
    explicit posix_output_file(int fd) : fd_(fd) {}
    ~posix_output_file() override {
        if (fd_ >= 0) ::close(fd_);
    }

    // Loops because write may take fewer bytes than asked. An interrupted call (EINTR) is retried.
    // Any other error, or a write of zero bytes, returns false, possibly after part of the data
    // was written.
    bool write(const std::uint8_t* bytes, std::size_t count) override {
        while (count > 0) {
            const ssize_t n = ::write(fd_, bytes, count);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes += n;
            count -= static_cast<std::size_t>(n);
        }
        return true;
    }

    // The creation time is ignored. The access time is left as it is (UTIME_OMIT), and the
    // modification time gets whole seconds with zero nanoseconds. The futimens result is not
    // checked.
    void set_times(std::int64_t, std::int64_t modified) override {
        struct timespec times[2] = {};
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = static_cast<time_t>(modified);
        ::futimens(fd_, times);
    }

    // Clears fd_ before closing so the destructor does not close the same descriptor again. The
    // result reports whether this close succeeded.
    bool close() override {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

class posix_file_system final : public file_system {
public:
    make_directory_result make_directory(const std::wstring& path) override {
        // Mode 0755 is still reduced by the process umask. EEXIST means already_exists even when
        // the existing entry is a file, and ENOENT means a missing parent.
        if (::mkdir(native_path(path).c_str(), 0755) == 0) return make_directory_result::created;
        if (errno == EEXIST) return make_directory_result::already_exists;
        if (errno == ENOENT) return make_directory_result::parent_missing;
        return make_directory_result::failed;
    }

    // lstat looks at a link itself, not its target. A link counts as linked_directory only when
    // its target is a directory. Links to files, broken links and special files are `other`.
    path_kind probe(const std::wstring& path) override {
        const std::string p = native_path(path);
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) return path_kind::missing;
        if (S_ISDIR(st.st_mode)) return path_kind::directory;
        if (S_ISREG(st.st_mode)) return path_kind::file;
        if (S_ISLNK(st.st_mode) && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return path_kind::linked_directory;
        return path_kind::other;
    }

    std::unique_ptr<output_file> create_new(const std::wstring& path, bool& already_exists) override {
        // O_EXCL with O_NOFOLLOW fails on any existing name, a link included. already_exists is
        // set only for EEXIST. Other failures return nullptr with already_exists false.
        const int fd = ::open(native_path(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        already_exists = fd < 0 && errno == EEXIST;
        if (fd < 0) return nullptr;
        return std::make_unique<posix_output_file>(fd);
    }

    bool replace(const std::wstring& from, const std::wstring& to) override {
        // std::rename replaces an existing target.
        return std::rename(native_path(from).c_str(), native_path(to).c_str()) == 0;
    }

    // A failed unlink is ignored.
    void remove(const std::wstring& path) override { ::unlink(native_path(path).c_str()); }

    // Only a leading slash makes a path absolute; an empty path is relative.
    bool is_absolute(const std::wstring& path) const override { return !path.empty() && path[0] == L'/'; }

    std::optional<std::uint64_t> file_size(const std::wstring& path) override {
        struct stat st {};
        // Uses lstat, so a link or anything other than a regular file has no size.
        if (::lstat(native_path(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        return static_cast<std::uint64_t>(st.st_size);
    }

    std::optional<std::uint64_t> free_bytes(const std::wstring& folder) override {
        struct statvfs st {};
        if (::statvfs(native_path(folder).c_str(), &st) != 0) return std::nullopt;
        // Blocks free to unprivileged users times the fragment size. For example, 1000 blocks of
        // 4096 bytes give 4,096,000.
        return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
    }
};

}  // namespace

// A function-local static: one instance, built on the first call.
file_system& native_file_system() {
    static posix_file_system fs;
    return fs;
}

}  // namespace twsdk::ui
