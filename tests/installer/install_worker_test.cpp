/*
 * Tests the install worker by running System::InstallWorker against a scratch folder, with a
 * FailingFileSystem placed between the worker and the disk to inject faults. WorkerBench owns the
 * folders, the plug-in bytes, the asset package and the file system. It hands out InstallSources
 * and InstallJob values that point into that data, so it must outlive every run. After each run
 * the tests read the shared System state (per-host plug-in statuses, the assets status and done),
 * the message InstallFailureMessage builds from it, and the files left on disk. Further tests
 * cover PlanInstallRun retries, progress figures read through the pace hook, and stopping through
 * stop_requested.
 */
#include "installer/app/install_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "failing_file_system.h"
#include "installer/app/install_progress.h"
#include "installer/app/system.h"
#include "scratch_folder.h"
#include "test_package.h"

namespace {

using namespace installer;
using lv_test::FailingFileSystem;
using lv_test::pattern;
using lv_test::ScratchFolder;
using Fault = FailingFileSystem::Fault;

// A small asset package: two folders, a few files.
std::vector<std::uint8_t> asset_package(std::size_t files = 4) {
    // The generator reports problems through this string rather than failing. EXPECT_TRUE records
    // a failure without aborting, so the bytes are returned either way.
    std::string error;
    std::vector<std::uint8_t> out = lv_test::asset_package(files, 20000, 1, 1000000000, 1500000000, error);
    // A broken package shows up as a failed expectation here, not as confusing statuses later in a
    // test.
    EXPECT_TRUE(error.empty()) << error;
    return out;
}

// Three host folders (a and b share the parent "bad") and the Documents
// folder, all in one scratch folder.
struct WorkerBench {
    ScratchFolder scratch;
    // The plug-in bytes every successful host write must reproduce exactly.
    std::vector<std::uint8_t> plugin = pattern(50000, 7);
    std::vector<std::uint8_t> package = asset_package();
    // The bench's sources hold this object's address, so the same fault settings apply to every
    // file and folder call the worker makes.
    FailingFileSystem fs;

    WorkerBench() {
        // bad/a and bad/b sit under one parent, so a fault limited to "bad" hits both of them and
        // leaves good/c alone.
        for (const char* folder : {"bad/a", "bad/b", "good/c", "docs", "common"})
            lv_test::fs::create_directories(scratch.at(folder));
    }
    // The order fixes the index of each host in plugin_status: 0 is bad/a, 1 is bad/b, 2 is
    // good/c.
    std::vector<std::wstring> hosts() const { return {scratch.wide("bad/a"), scratch.wide("bad/b"), scratch.wide("good/c")}; }

    InstallSources sources() {
        InstallSources s;
        // The sources only view the bench's vectors. The trailing 0 is the error code; the
        // missing-resource cases pass null data with a nonzero code instead.
        s.plugin = {plugin.data(), plugin.size(), 0};
        s.package = {package.data(), package.size(), 0};
        s.common_app_data = scratch.wide("common");
        s.fs = &fs;
        return s;
    }
    InstallJob job(std::vector<std::wstring> paths) const {
        InstallJob j;
        j.plugin_paths = std::move(paths);
        j.asset_folder = scratch.wide("docs");
        return j;
    }
    // Runs the worker on its own thread, as the wizard does.
    void run(System& system, InstallJob j, InstallSources s) {
        // The worker writes statuses by index into this vector, so it is sized to one zero per
        // path before the thread starts.
        system.plugin_status.assign(j.plugin_paths.size(), 0);
        // std::ref makes the worker write into the caller's System rather than a copy, so the
        // statuses can be read after join.
        std::thread worker(System::InstallWorker, std::ref(system), std::move(j), std::move(s));
        worker.join();
    }
    std::vector<std::uint8_t> installed(const char* host) const {
        // Each host's installed file sits at host/Tarnwell/Lumivane.aex.
        return lv_test::read_bytes(scratch.at(std::string(host) + "/Tarnwell/Lumivane.aex"));
    }
};

// Every failure a run can meet, with faults put between the worker and the
// disk: the statuses, what the wizard would ask, and what is on disk.
TEST(InstallWorkerTest, FailuresAsStatusesMessagesAndDisk) {
    struct Case {
        const char* what;
        Fault fault;
        const char* fault_below;  // relative to the scratch root; null: everywhere
        bool no_plugin_resource;
        bool no_package;
        bool corrupt_package;
        bool no_documents;
        std::vector<std::int32_t> plugin_status;
        std::int32_t assets_status;
        const char* message_start;  // empty: no failure
    };
    // Failed statuses reappear in the message as "(Error code: N)". The expected texts tie
    // versions 5, 6 and 7 to CC, CC2014 and CC2015.
    const Case cases[] = {
        {"all in place", Fault::None, nullptr, false, false, false, false, {2, 2, 2}, 2, ""},
        {"plug-in file cannot be made", Fault::CreateFails, "bad/a", false, false, false, false, {40, 2, 2}, 2,
         "The installation of Lumivane Plug-in for After Effects CC failed!\n\nCould not create the plugin file "
         "(Error code: 40)"},
        {"short write", Fault::DiskFullAfter, "bad/a", false, false, false, false, {50, 2, 2}, 2,
         "The installation of Lumivane Plug-in for After Effects CC failed!\n\nCould not create the plugin file "
         "(Error code: 50)"},
        {"failed close", Fault::CloseFails, "bad/b", false, false, false, false, {2, 50, 2}, 2,
         "The installation of Lumivane Plug-in for After Effects CC2014 failed!"},
        {"cannot rename into place", Fault::ReplaceFails, "bad/b", false, false, false, false, {2, 40, 2}, 2,
         "The installation of Lumivane Plug-in for After Effects CC2014 failed!"},
        {"two targets failing: the later one is named", Fault::CreateFails, "bad", false, false, false, false,
         {40, 40, 2}, 2, "The installation of Lumivane Plug-in for After Effects CC2014 failed!"},
        {"plug-in resource missing", Fault::None, nullptr, true, false, false, false, {20, 20, 20}, 2,
         "The installation of Lumivane Plug-in for After Effects CC2015 failed!\n\nCould not load the plugin file "
         "from the installer (Error code: 20)"},
        {"package missing", Fault::None, nullptr, false, true, false, false, {2, 2, 2}, 1001,
         "The installation of some assets failed!\nCould not find the installer package (Error code: 1001)"},
        {"corrupt package", Fault::None, nullptr, false, false, true, false, {2, 2, 2}, 211,
         "The installation of some assets failed!\nCould not load the assets file from the installer (Error "
         "code: 211)"},
        {"target and assets failing: the assets are named", Fault::CreateFails, "bad/a", false, false, true, false,
         {40, 2, 2}, 211, "The installation of some assets failed!"},
        {"assets cannot be written", Fault::DiskFullAfter, "docs", false, false, false, false, {2, 2, 2}, 223,
         "The installation of some assets failed!\nCould not create assets files (Error code: 223).\n - Make sure "
         "you have enough disk space."},
        {"no Documents folder", Fault::None, nullptr, false, false, false, true, {2, 2, 2}, 1002,
         "The installation of some assets failed!\nCould not find your Documents folder"},
    };
    // Every case gets a fresh bench, so no files, faults or counters carry over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkerBench bench;
        // An earlier plug-in file: a failed write must leave it as it was.
        lv_test::fs::create_directories(bench.scratch.at("bad/a/Tarnwell"));
        lv_test::write_bytes(bench.scratch.at("bad/a/Tarnwell/Lumivane.aex"), "previous plug-in");
        bench.fs.fault = c.fault;
        bench.fs.room = 1000;
        // With "bad" both bad/a and bad/b fail, giving {40, 40, 2}.
        if (c.fault_below) bench.fs.only_below = bench.scratch.wide(c.fault_below);
        InstallSources sources = bench.sources();
        // The worker reports the missing resource against all three hosts, giving 20 for each.
        if (c.no_plugin_resource) sources.plugin = {nullptr, 0, kPluginResourceMissing};
        if (c.no_package) sources.package = {nullptr, 0, kAssetsPackageMissing};
        std::vector<std::uint8_t> corrupt = bench.package;
        corrupt[0] ^= 0xFF;
        // The corrupt copy is built every time but used only when flagged. Flipping the first byte
        // is expected to give assets status 211.
        if (c.corrupt_package) sources.package = {corrupt.data(), corrupt.size(), 0};
        InstallJob job = bench.job(bench.hosts());
        // An empty asset folder stands for "no Documents folder" and is expected to give 1002.
        if (c.no_documents) job.asset_folder.clear();

        System system;
        bench.run(system, job, sources);
        EXPECT_TRUE(system.done);
        EXPECT_EQ(system.plugin_status, c.plugin_status);
        EXPECT_EQ(system.assets_status, c.assets_status);

        std::vector<InstallTarget> targets;
        const std::int32_t versions[] = {5, 6, 7};
        // Versions 5, 6 and 7 pick the names the message uses. When several targets fail, only the
        // last failing one is named: both bad targets failing yields CC2014.
        for (std::size_t i = 0; i < 3; ++i) targets.push_back({versions[i], job.plugin_paths[i], L"", true, system.plugin_status[i]});
        // When assets and a target both fail, the message starts with the assets line.
        const std::string message = InstallFailureMessage(targets, system.version_names, system.assets_status);
        // rfind(prefix, 0) == 0 is a starts-with test. An empty message_start matches any text, so
        // "all in place" checks statuses and disk only.
        EXPECT_EQ(message.rfind(c.message_start, 0), 0u) << message;

        const std::string hosts[] = {"bad/a", "bad/b", "good/c"};
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(hosts[i]);
            // A failed write at bad/a must keep the earlier "previous plug-in" bytes. At the other
            // hosts a failure must leave no file at all.
            if (c.plugin_status[i] == kStatusDone)
                EXPECT_EQ(bench.installed(hosts[i].c_str()), bench.plugin);
            else if (i == 0)
                EXPECT_EQ(bench.installed(hosts[i].c_str()), std::vector<std::uint8_t>({'p', 'r', 'e', 'v', 'i', 'o', 'u', 's',
                                                                                ' ', 'p', 'l', 'u', 'g', '-', 'i', 'n'}));
            else
                EXPECT_FALSE(lv_test::fs::exists(bench.scratch.at(hosts[i] + "/Tarnwell/Lumivane.aex")));
        }
        // Host folders receive the plug-in's folder and file alone, never a
        // temporary file; the common data folder gets its empty folder.
        for (const std::string& entry : bench.scratch.listing()) {
            // The asset tree and the shared parents bad and good are created by the bench, not by
            // the worker, so they are skipped.
            if (entry.rfind("docs", 0) == 0 || entry == "bad" || entry == "good") continue;
            const bool expected = std::any_of(std::begin(hosts), std::end(hosts), [&](const std::string& host) {
                return entry == host || entry == host + "/Tarnwell" || entry == host + "/Tarnwell/Lumivane.aex";
            }) || entry == "common" || entry == "common/Tarnwell";
            EXPECT_TRUE(expected) << entry;
        }
        EXPECT_TRUE(lv_test::fs::is_directory(bench.scratch.at("common/Tarnwell")));
        // f3.lvp is the last of the default package's four files, f0 to f3.
        EXPECT_EQ(lv_test::fs::exists(bench.scratch.at("docs/Tarnwell/Lumivane/f3.lvp")), c.assets_status == kStatusDone);
    }
}

// A folder that is not absolute (a malformed registry value) is refused
// before anything is made, instead of landing beside the process.
TEST(InstallWorkerTest, RelativeFolderIsRefused) {
    const std::vector<std::uint8_t> plugin = pattern(100, 1);
    FailingFileSystem fs;
    // A relative folder must fail with kPluginCreateFailed before any file is created through the
    // file system.
    EXPECT_EQ(WritePluginFile(fs, L"lv_relative_host", {plugin.data(), plugin.size(), 0}), kPluginCreateFailed);
    // This path is relative to the process's working directory, the place a relative target would
    // land.
    EXPECT_FALSE(lv_test::fs::exists("lv_relative_host"));
    EXPECT_TRUE(fs.created.empty());
}

// The all-users data folder gets the plug-in's folder; without one (the
// shell had no answer) no folder is made for it anywhere, never one
// relative to where the process stands.
TEST(InstallWorkerTest, NoAllUsersFolderMakesNoFolder) {
    for (const bool has_common : {true, false}) {
        SCOPED_TRACE(has_common);
        WorkerBench bench;
        InstallSources sources = bench.sources();
        if (!has_common) sources.common_app_data.clear();
        System system;
        // With no plug-in paths and asset extraction off, only the common data folder step is left
        // to act.
        InstallJob job = bench.job({});
        job.extract_assets = false;
        bench.run(system, job, sources);
        EXPECT_TRUE(system.done);
        // The worker is expected to ask fs for exactly this backslash-joined path.
        const std::wstring common_plugin = bench.scratch.wide("common") + L"\\Tarnwell";
        EXPECT_EQ(lv_test::fs::exists(bench.scratch.at("common/Tarnwell")), has_common);
        if (has_common) {
            EXPECT_NE(std::find(bench.fs.folders.begin(), bench.fs.folders.end(), common_plugin),
                      bench.fs.folders.end());
        } else {
            EXPECT_TRUE(bench.fs.folders.empty()) << "a folder was asked for without a place for it";
            // Checked relative to the working directory, where an empty base folder would put it.
            EXPECT_FALSE(lv_test::fs::exists("Tarnwell"));
        }
    }
}

// A second run asks only for what failed: installed files are not written
// again, and assets already in place are not unpacked again.
TEST(InstallWorkerTest, RetryWritesOnlyWhatFailed) {
    WorkerBench bench;
    bench.fs.fault = Fault::CreateFails;
    bench.fs.only_below = bench.scratch.wide("bad/b");
    std::vector<InstallTarget> targets;
    const std::vector<std::wstring> hosts = bench.hosts();
    // Versions 5, 6 and 7 in host order, each starting with status 0.
    for (std::size_t i = 0; i < hosts.size(); ++i) targets.push_back({std::int32_t(5 + i), hosts[i], L"", true, 0});
    // The last figure, 4, matches the default package's four files.
    const InstallSizes sizes{0.05f, 0.08f, 4};

    System system;
    InstallRunPlan plan = PlanInstallRun(targets, system.assets_status, sizes);
    bench.run(system, bench.job(plan.plugin_paths), bench.sources());
    ASSERT_EQ(system.plugin_status, (std::vector<std::int32_t>{2, 40, 2}));
    ASSERT_EQ(system.assets_status, kStatusDone);
    // Feeding the first run's statuses back lets the second plan leave out what succeeded.
    for (std::size_t i = 0; i < targets.size(); ++i) targets[i].status = system.plugin_status[i];

    bench.fs.fault = Fault::None;
    // Cleared so that only files created by the second run are counted below.
    bench.fs.created.clear();
    plan = PlanInstallRun(targets, system.assets_status, sizes);
    InstallJob job = bench.job(plan.plugin_paths);
    job.extract_assets = plan.extract_assets;
    {
        std::lock_guard<std::mutex> lock(system.state_mutex);
        system.done = false;
    }
    // bench.run is avoided here: it would reassign plugin_status from the new job's paths, while
    // the check below needs all three entries kept from the first run.
    std::thread worker(System::InstallWorker, std::ref(system), job, bench.sources());
    worker.join();
    EXPECT_EQ(system.plugin_status, (std::vector<std::int32_t>{2, 2, 2}));
    EXPECT_EQ(system.assets_status, kStatusDone);
    // Exactly one file is created, under bad/b, so neither the installed hosts nor the assets are
    // written again.
    ASSERT_EQ(bench.fs.created.size(), 1u);
    EXPECT_EQ(bench.fs.created[0].rfind(bench.scratch.wide("bad/b"), 0), 0u);
    EXPECT_EQ(bench.installed("bad/b"), bench.plugin);
}

// A real run's figures as the wizard's timer would read them: they never go
// back and end at the whole.
TEST(InstallWorkerTest, TicksNeverGoBackAndEndAtOne) {
    WorkerBench bench;
    bench.package = asset_package(12);
    std::vector<InstallTarget> targets;
    for (const std::wstring& host : bench.hosts()) targets.push_back({5, host, L"", true, 0});
    const InstallSizes sizes{0.05f, 0.25f, 12};
    const InstallRunPlan plan = PlanInstallRun(targets, 0, sizes);

    System system;
    system.plugin_status.assign(targets.size(), 0);
    std::vector<float> fractions;
    // Reads the shared state the way the wizard's timer does: a copy of the targets, filled in
    // under state_mutex with the current statuses and files_done.
    const auto tick = [&] {
        std::vector<InstallTarget> seen = targets;
        std::lock_guard<std::mutex> lock(system.state_mutex);
        for (std::size_t i = 0; i < seen.size(); ++i) seen[i].status = system.plugin_status[i];
        fractions.push_back(ProgressFraction(UnitsDone(seen, system.assets_status, system.files_done, sizes),
                                             plan.units_total, false));
    };
    InstallSources sources = bench.sources();
    sources.pace = tick;
    // Run on this thread, so each pace call takes its reading between the worker's steps.
    System::InstallWorker(system, bench.job(plan.plugin_paths), sources);
    // A last reading after the worker returns captures the final state, which must be exactly 1.
    tick();
    EXPECT_GT(fractions.size(), 12u);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
}

// A stop asked for during the run ends it at the next file: the worker
// returns promptly, no file is left half-written or under a temporary name.
TEST(InstallWorkerTest, StopEndsTheRunAtTheNextFile) {
    WorkerBench bench;
    bench.package = asset_package(40);
    System system;
    // Atomic because pace runs on the worker thread while this thread polls the count.
    std::atomic<int> paced{0};
    InstallSources sources = bench.sources();
    sources.pace = [&] {
        ++paced;
        // The 20 ms pause per pace call keeps the 40-file run slow enough for the stop to land
        // midway.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    system.plugin_status.assign(3, 0);
    std::thread worker(System::InstallWorker, std::ref(system), bench.job(bench.hosts()), sources);
    while (paced < 6) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto asked = std::chrono::steady_clock::now();
    // Set from this thread while the worker is still running. The worker is expected to notice it
    // between files.
    system.stop_requested = true;
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
    EXPECT_TRUE(system.done);
    // Fewer than 12 pace calls in total shows the run ended within a few files of the request.
    EXPECT_LT(paced.load(), 12);
    EXPECT_EQ(system.assets_status, kAssetsExtractBase + 40);  // the extractor's stop
    // No path may keep a ".tmp" name, so interrupted files are not left under a temporary name.
    for (const std::string& entry : bench.scratch.listing()) EXPECT_EQ(entry.find(".tmp"), std::string::npos) << entry;
    std::size_t unpacked = 0;
    for (std::size_t i = 0; i < 40; ++i) {
        const auto file = bench.scratch.at("docs/Tarnwell/Lumivane/f" + std::to_string(i) + ".lvp");
        if (!lv_test::fs::exists(file)) continue;
        ++unpacked;
        // Any file that exists must be complete: file i holds 20000 + i bytes of the pattern
        // seeded with i.
        EXPECT_EQ(lv_test::read_bytes(file), pattern(20000 + i, static_cast<std::uint32_t>(i)));
    }
    EXPECT_LT(unpacked, 40u);
}

}  // namespace
