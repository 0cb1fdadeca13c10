// The wizard's test bench: host folders in a scratch folder, found through a
// registry key of the test's own, and the sources an install reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "failing_file_system.h"
#include "installer/app/wizard/installer_ui.h"
#include "scratch_folder.h"
#include "seeded_registry.h"
#include "test_package.h"
#include "twsdk/ui/core/events.h"

namespace wizard_test {

using installer::InstallSources;
using installer::InstallerUI;
using lv_test::FailingFileSystem;
using lv_test::pattern;
using lv_test::ScratchFolder;
using lv_test::SeededKey;
using twsdk::ui::event_id;
using twsdk::ui::event_registry;

// Builds an asset package of `files` presets, file i holding 5000 + i bytes. A write error fails
// the test, but the empty package is still returned.
inline std::vector<std::uint8_t> asset_package(std::size_t files) {
    std::string error;
    std::vector<std::uint8_t> out = lv_test::asset_package(files, 5000, 1, 1000000000, 1500000000, error);
    EXPECT_TRUE(error.empty()) << error;
    return out;
}

// Two listed host versions and one unlisted.
struct WizardBench {
    ScratchFolder scratch;
    SeededKey key = lv_test::user_key("wizard");
    std::vector<std::uint8_t> plugin = pattern(30000, 3);
    std::vector<std::uint8_t> package;
    // The file system the install writes through. Tests set its fault and only_below to make
    // chosen writes fail, and read created afterwards.
    FailingFileSystem fs;
    // Short: the scan takes folders of at most 126 characters.
    const std::vector<std::string> hosts = {"a", "b", "c/Adobe After Effects 2020/S/P"};

    // The docs and common scratch folders always exist. With seed_versions, each host folder is
    // created and registered under the key: "12" and "15.0" fill listed slots, and "17.0" is
    // appended with the label taken from its folder.
    explicit WizardBench(bool seed_versions = true, std::size_t asset_files = 6) : package(asset_package(asset_files)) {
        lv_test::fs::create_directories(scratch.at("docs"));
        lv_test::fs::create_directories(scratch.at("common"));
        if (!seed_versions) return;
        // Paired by index with hosts, so both lists must keep the same length.
        const wchar_t* subkeys[] = {L"12", L"15.0", L"17.0"};
        for (std::size_t i = 0; i < hosts.size(); ++i) {
            lv_test::fs::create_directories(scratch.at(hosts[i]));
            EXPECT_TRUE(key.add(subkeys[i], scratch.wide(hosts[i]).c_str()));
        }
    }
    // The spans point into this bench's vectors, so the bench must outlive any wizard built from
    // them.
    InstallSources sources() {
        InstallSources s;
        s.plugin = {plugin.data(), plugin.size(), 0};
        s.package = {package.data(), package.size(), 0};
        s.common_app_data = scratch.wide("common");
        s.fs = &fs;
        return s;
    }
    // Passes the bench's own key to scan instead of the machine's. The first asset folder is set
    // to scratch/docs, so asset writes land in the scratch folder.
    std::unique_ptr<InstallerUI> wizard() {
        auto ui = std::make_unique<InstallerUI>(sources(), key.location());
        ui->asset_folders[0] = scratch.wide("docs");
        return ui;
    }
    // Installed means the plug-in file exists under the host's Tarnwell folder with exactly the
    // bench's bytes.
    bool installed(std::size_t host) const {
        const auto file = scratch.at(hosts[host] + "/Tarnwell/Lumivane.aex");
        return lv_test::fs::exists(file) && lv_test::read_bytes(file) == plugin;
    }
};

// Raises the clicked event for the widget through the shared registry instance.
inline void click(twsdk::ui::widget& button) {
    event_registry::instance().raise(&button, event_id::clicked);
}

}  // namespace wizard_test
