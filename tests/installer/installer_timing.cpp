// Test-only program: the installer's own timing, for a person to read (no
// test asserts a time).
//   installer_timing.exe PLUGIN_FILE
// Builds the wizard and shows its first page; installs a packed package of
// 175 files and about 40 MB plus the plug-in file into three folders, split
// into the plug-in writes and the extraction's inflating, writing and
// renaming; and times the progress refresh the install timer runs.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "installer/app/install_worker.h"
#include "installer/app/system.h"
#include "installer/app/wizard/installer_ui.h"
#include "installer/package/package.h"
#include "seeded_registry.h"
#include "tools/package_writer.h"
#include "twsdk/ui/core/file_system.h"

namespace {

using Clock = std::chrono::steady_clock;
// Elapsed time from `start` to now as fractional milliseconds, using the monotonic steady clock so
// wall-clock changes cannot skew a phase.
double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The native file system with the time spent in each kind of call added up.
class TimedFileSystem : public twsdk::ui::file_system {
public:
    // Running totals in milliseconds, one per timed kind of call; `wmain` sums them after the
    // plug-in writes and zeroes them before the extraction, so each phase reports only its own
    // calls.
    double write_ms = 0, close_ms = 0, rename_ms = 0, create_ms = 0;

    // Untimed calls like this one go straight to the native file system, so only creates, writes,
    // closes and renames reach the totals.
    twsdk::ui::make_directory_result make_directory(const std::wstring& p) override { return real().make_directory(p); }
    twsdk::ui::path_kind probe(const std::wstring& p) override { return real().probe(p); }
    // Times the open alone, then wraps the returned file so its later writes and closes are
    // charged to this object; a null from the native system is returned unwrapped, with `exists`
    // as the native call set it.
    std::unique_ptr<twsdk::ui::output_file> create_new(const std::wstring& p, bool& exists) override {
        const auto start = Clock::now();
        auto inner = real().create_new(p, exists);
        create_ms += ms_since(start);
        if (!inner) return nullptr;
        return std::make_unique<File>(std::move(inner), *this);
    }
    // A replace is counted as a rename, the last step of writing a file in place.
    bool replace(const std::wstring& from, const std::wstring& to) override {
        const auto start = Clock::now();
        const bool done = real().replace(from, to);
        rename_ms += ms_since(start);
        return done;
    }
    void remove(const std::wstring& p) override { real().remove(p); }
    bool is_absolute(const std::wstring& p) const override { return twsdk::ui::native_file_system().is_absolute(p); }
    std::optional<std::uint64_t> free_bytes(const std::wstring& folder) override { return real().free_bytes(folder); }
    std::optional<std::uint64_t> file_size(const std::wstring& p) override { return real().file_size(p); }

private:
    // Every forwarded call lands here, on the process-wide native file system.
    static twsdk::ui::file_system& real() { return twsdk::ui::native_file_system(); }
    // Wraps one open output file and charges its write and close time to `owner_`, so the wrapper
    // must not outlive the `TimedFileSystem` that made it.
    class File : public twsdk::ui::output_file {
    public:
        File(std::unique_ptr<twsdk::ui::output_file> inner, TimedFileSystem& owner)
            : inner_(std::move(inner)), owner_(owner) {}
        bool write(const std::uint8_t* bytes, std::size_t count) override {
            const auto start = Clock::now();
            const bool done = inner_->write(bytes, count);
            owner_.write_ms += ms_since(start);
            return done;
        }
        // Setting times is forwarded untimed; it is not one of the reported kinds.
        void set_times(std::int64_t c, std::int64_t m) override { inner_->set_times(c, m); }
        bool close() override {
            const auto start = Clock::now();
            const bool done = inner_->close();
            owner_.close_ms += ms_since(start);
            return done;
        }

    private:
        std::unique_ptr<twsdk::ui::output_file> inner_;
        TimedFileSystem& owner_;
    };
};

// 175 files of mixed sizes, about 40 MB unpacked, compressible like
// pictures and presets are.
std::vector<std::uint8_t> big_package() {
    lv_tools::PackageContents contents;
    contents.directories = {"Tarnwell", "Tarnwell\\Lumivane", "Tarnwell\\Lumivane\\Presets",
                            "Tarnwell\\Lumivane\\Textures"};
    // A fixed seed makes the package byte-identical on every run, so timings stay comparable.
    std::uint32_t seed = 1;
    for (int i = 0; i < 175; ++i) {
        // Files 0 to 111 are presets of 40000 + 31·i bytes and files 112 to 174 are textures of
        // 560000 + 97·i bytes; file 112, for example, is 570864 bytes, and the 175 files add up to
        // about 40.8 million bytes.
        const bool texture = i >= 112;
        std::vector<std::uint8_t> bytes(texture ? 560000 + i * 97 : 40000 + i * 31);
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            seed = seed * 1103515245u + 12345u;
            // Six bits of the generator plus a ramp that repeats every 64 bytes give values from 0
            // to 126, noisy but patterned enough to compress.
            bytes[k] = static_cast<std::uint8_t>(((seed >> 16) & 0x3F) + (k % 64));
        }
        contents.files.push_back(lv_tools::MakePackedFile(
            std::string(texture ? "Tarnwell\\Lumivane\\Textures\\t" : "Tarnwell\\Lumivane\\Presets\\p") +
                std::to_string(i) + (texture ? ".png" : ".lvp"),
            bytes, 1500000000, 1500000000));
    }
    std::vector<std::uint8_t> out;
    std::string error;
    // The error text is not read; the timings only need the serialized bytes.
    lv_tools::SerializePackage(contents, out, error);
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Exactly one argument, the plug-in file, is accepted; anything else exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: installer_timing PLUGIN_FILE\n");
        return 2;
    }
    std::ifstream in(std::filesystem::path(argv[1]), std::ios::binary);
    const std::vector<std::uint8_t> plugin{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::uint8_t> package = big_package();
    installer::PackageIndex index;
    // The index only feeds the printed file count and unpacked size.
    installer::ReadPackageIndex(package.data(), package.size(), index);
    std::printf("plug-in %.1f MB; package %.1f MB packed, %zu files, %.1f MB unpacked\n", plugin.size() / 1048576.0,
                package.size() / 1048576.0, index.files.size(), installer::DeclaredOutputBytes(index) / 1048576.0);

    // The process id in the folder name keeps two runs started at once from sharing folders.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path root =
        std::filesystem::path(temp) / (L"lv_timing_" + std::to_wstring(GetCurrentProcessId()));
    std::vector<std::wstring> hosts;
    for (const char* h : {"a", "b", "c"}) {
        std::filesystem::create_directories(root / h);
        hosts.push_back((root / h).wstring());
    }
    std::filesystem::create_directories(root / "docs");

    // Both sources point into the in-memory buffers read above, which outlive every use below.
    installer::InstallSources sources;
    sources.plugin = {plugin.data(), plugin.size(), 0};
    sources.package = {package.data(), package.size(), 0};
    {
        // Three registry entries point at the three host folders; this block ends the key and the
        // wizard before the direct timing phase starts.
        lv_test::SeededKey key = lv_test::user_key("timing");
        key.add(L"12", hosts[0].c_str());
        key.add(L"15.0", hosts[1].c_str());
        key.add(L"17.0", hosts[2].c_str());
        const auto start = Clock::now();
        installer::InstallerUI ui(sources, key.location());
        std::vector<std::uint8_t> pixels;
        std::int32_t w = 0, h = 0;
        ui.render_to_pixels(pixels, w, h);
        std::printf("wizard built and its first page drawn: %.0f ms\n", ms_since(start));

        // Assets go to the scratch `docs` folder, so the run writes nothing outside `root`.
        ui.asset_folders[0] = (root / "docs").wstring();
        // Passing through the versions page first gives the installing page the state it starts
        // from; only the step to the installing page onwards is timed.
        ui.SetPage(installer::kVersionsPage);
        const auto run = Clock::now();
        ui.SetPage(installer::kInstallingPage);
        MSG msg;
        // Messages are pumped so the install timer keeps firing, and the 5 ms sleep keeps the loop
        // from spinning a core until `finished` is set.
        while (!ui.finished) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(5);
        }
        std::printf("wizard's run, INSTALL to FINISH offered (200 ms polls): %.0f ms\n", ms_since(run));
        double slowest = 0;
        // Twenty refreshes are taken and only the slowest is reported.
        for (int i = 0; i < 20; ++i) {
            const auto tick = Clock::now();
            ui.UpdateProgressText();
            slowest = std::max(slowest, ms_since(tick));
        }
        std::printf("progress refresh of a tick: at most %.1f ms\n", slowest);
    }

    // Second phase: the same install steps called directly, with every file call timed.
    TimedFileSystem fs;
    const auto start = Clock::now();
    for (const std::wstring& host : hosts) installer::WritePluginFile(fs, host, sources.plugin);
    const double plugin_ms = ms_since(start);
    // The file-call share of the plug-in writes over all three hosts; the rest of `plugin_ms` is
    // work outside those calls.
    const double plugin_write_ms = fs.write_ms + fs.close_ms + fs.rename_ms + fs.create_ms;
    fs.write_ms = fs.close_ms = fs.rename_ms = fs.create_ms = 0;
    const auto extract_start = Clock::now();
    const std::int32_t status =
        installer::ExtractPackage(package.data(), package.size(), (root / "docs").wstring(), nullptr, fs);
    const double extract_ms = ms_since(extract_start);
    // Inflate and checks is what is left after the four file-call totals: 900 ms of extraction
    // with 300 writing, 50 closing, 40 creating and 10 renaming prints 500.
    std::printf(
        "install (status %d): %.0f ms; plug-in writes %.0f ms (file calls %.0f); extraction %.0f ms: "
        "inflate and checks %.0f, writes %.0f, closes %.0f, creates %.0f, renames %.0f\n",
        status, plugin_ms + extract_ms, plugin_ms, plugin_write_ms, extract_ms,
        extract_ms - fs.write_ms - fs.close_ms - fs.create_ms - fs.rename_ms, fs.write_ms, fs.close_ms, fs.create_ms,
        fs.rename_ms);
    // The error-code overload keeps a failed cleanup from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    // A non-zero extraction status makes the program exit with 1.
    return status == 0 ? 0 : 1;
}
