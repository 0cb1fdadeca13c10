/*
 * Tests the Windows file helpers against real files in a fresh temporary folder: the shell folder
 * paths, mapped_file for reading, creating and growing files, and file_info for kinds, sizes and
 * times. The fixture makes a uniquely named folder in SetUp and deletes its files and then the
 * folder in TearDown, so each test starts empty. mapped_file takes a mode number (0 reads, 1
 * creates, 2 maps writable at a given size) and its fields are read directly. file_info's kind is
 * checked as 0 for a file, 1 for a folder and 2 for a missing path.
 */
#include "twsdk/ui/platform/files.h"

#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <string>

#include "twsdk/ui/core/file_time.h"

namespace {

using namespace twsdk::ui;

// A fresh folder in the temporary folder, removed with its files.
struct FilesTest : ::testing::Test {
    std::wstring folder;

    void SetUp() override {
        // MAX_PATH + 1 leaves room for the terminator; GetTempPathW returns 0 on failure.
        wchar_t temp[MAX_PATH + 1];
        ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
        // The process id and tick count keep the name apart across parallel processes and repeated
        // runs.
        folder = std::wstring(temp) + L"lv_files_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                 std::to_wstring(GetTickCount64());
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    }
    void TearDown() override {
        WIN32_FIND_DATAW found;
        // Every entry is tried, including "." and "..", whose DeleteFileW calls just fail;
        // subfolders are not removed, so a test must leave only files.
        HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileW((folder + L"\\" + found.cFileName).c_str());
            } while (FindNextFileW(h, &found));
            FindClose(h);
        }
        RemoveDirectoryW(folder.c_str());
    }
    std::wstring path(const wchar_t* name) const { return folder + L"\\" + name; }

    // An ASSERT here returns only from write, not from the test, which carries on after a failed
    // write.
    void write(const std::wstring& p, const std::string& bytes) {
        HANDLE h = CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        CloseHandle(h);
    }
};

TEST_F(FilesTest, ShellFoldersAreAbsoluteWithBackslashesOnly) {
    for (const std::wstring& f : {documents_folder(), common_app_data_folder()}) {
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(f.find(L'/'), std::wstring::npos);
        EXPECT_NE(f.back(), L'\\');
        EXPECT_EQ(f[1], L':');
    }
}

TEST_F(FilesTest, MapsAWholeFileForReading) {
    write(path(L"data.bin"), "mapped bytes");
    mapped_file m(path(L"data.bin"), 0);
    ASSERT_TRUE(m.opened);
    ASSERT_EQ(m.size, 12u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data), 12), "mapped bytes");
    // The second release must find data null and the handle invalid and do nothing.
    m.release();
    m.release();
    EXPECT_EQ(m.data, nullptr);
    EXPECT_EQ(m.file, INVALID_HANDLE_VALUE);
    // Released: the file can be deleted now.
    EXPECT_TRUE(DeleteFileW(path(L"data.bin").c_str()));
}

TEST_F(FilesTest, FailuresShowInTheRecord) {
    // A missing file in read mode does not open, and nothing is mapped.
    mapped_file missing(path(L"missing"), 0);
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(missing.data, nullptr);

    // Writable mode creates the file, which is empty and so cannot be mapped.
    mapped_file created(path(L"created"), 1);
    // The created file is empty and cannot be mapped, so both handles end as INVALID_HANDLE_VALUE
    // rather than null.
    EXPECT_TRUE(created.opened);
    EXPECT_EQ(created.data, nullptr);
    EXPECT_EQ(created.size, 0u);
    EXPECT_EQ(created.file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(created.mapping, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(file_info(path(L"created")).exists);

    write(path(L"empty"), "");
    mapped_file empty(path(L"empty"), 0);
    // An existing empty file still opens but gives no data.
    EXPECT_TRUE(empty.opened);
    EXPECT_EQ(empty.data, nullptr);
}

TEST_F(FilesTest, WritableMappingGrowsTheFile) {
    write(path(L"grow"), "ab");
    {
        // Mode 2 with 4096 extends the 2-byte file so the whole range is writable; the last byte
        // is written while m is in scope.
        mapped_file m(path(L"grow"), 2, 4096);
        ASSERT_NE(m.data, nullptr);
        EXPECT_EQ(m.size, 4096u);
        m.data[4095] = 'z';
    }
    // Read after the block, so m's destructor has released the file first.
    const file_info info(path(L"grow"));
    EXPECT_EQ(info.size, 4096u);
}

TEST_F(FilesTest, FileInfoReportsFoldersAndMissingPaths) {
    const file_info dir(folder);
    EXPECT_TRUE(dir.exists);
    EXPECT_EQ(dir.kind, 1);

    const file_info missing(path(L"missing"));
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.kind, 2);
    EXPECT_EQ(missing.size, 0u);
    EXPECT_EQ(missing.path, path(L"missing"));
}

// Times written with SetFileTime read back in Unix seconds.
TEST_F(FilesTest, FileInfoReportsTimesInUnixSeconds) {
    write(path(L"old"), "12345");
    // Opened only for attribute writes, which is all SetFileTime needs.
    HANDLE h = CreateFileW(path(L"old").c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Builds a FILETIME from Unix seconds, splitting the 64-bit value into its low and high
    // DWORDs.
    auto ft = [](std::int64_t s) {
        const std::uint64_t t = unix_seconds_to_filetime(s);
        return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
    };
    // One 365-day year before 1970 for the creation time, so it reads back negative in Unix
    // seconds.
    const FILETIME created = ft(-86400 * 365), modified = ft(1234567890);
    ASSERT_TRUE(SetFileTime(h, &created, nullptr, &modified));
    CloseHandle(h);
    const file_info info(path(L"old"));
    EXPECT_EQ(info.kind, 0);
    EXPECT_EQ(info.size, 5u);
    EXPECT_EQ(info.modified, 1234567890);
    // A creation time equal to the modification time means none was stored, and the rest is
    // skipped.
    if (info.created == info.modified) GTEST_SKIP() << "this file system keeps no creation times (Wine)";
    EXPECT_EQ(info.created, -86400 * 365);  // before 1970: negative
}

TEST_F(FilesTest, SizesOfFourGigabytesAndMoreAreReportedWhole) {
    HANDLE h = CreateFileW(path(L"big").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD ignored = 0;
    // Marks the file sparse so growing it past 4 GiB needs no real disk space; the result is
    // ignored, and if sizing still fails the test skips.
    DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end;
    // Ten bytes past 4 GiB, so a size kept in only 32 bits would read back as 10.
    end.QuadPart = (std::int64_t{1} << 32) + 10;
    const bool sized = SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    if (!sized) GTEST_SKIP() << "no room for a sparse 4 GiB file";
    EXPECT_EQ(file_info(path(L"big")).size, (std::uint64_t{1} << 32) + 10);
}

}  // namespace
