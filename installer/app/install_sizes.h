// The figures the install progress counts with, taken from what is really
// shipped: the plug-in resource's size and the asset package's index.
// Pure arithmetic, no system calls.
#pragma once

#include <cstdint>

#include "installer/package/package.h"

namespace installer {

struct InstallSizes {
    float plugin_mb = 0.0f;         // one plug-in file, in MB (2^20 bytes)
    float assets_mb = 0.0f;         // the whole asset tree, unpacked, in MB
    std::uint32_t asset_units = 0;  // progress units of the assets: the package's file count
};

// Bytes as MB (2^20 bytes), in single precision.
float Megabytes(std::uint64_t bytes);

InstallSizes MeasureInstall(std::uint64_t plugin_bytes, const PackageIndex& package);

// From the package's bytes; a package the reader refuses counts no assets
// (the install reports it when it gets there). status receives the
// reader's result when given.
InstallSizes MeasureInstall(std::uint64_t plugin_bytes, const std::uint8_t* package, std::uint64_t package_size,
                            std::int32_t* status = nullptr);

}  // namespace installer
