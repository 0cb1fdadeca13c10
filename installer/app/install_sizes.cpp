/*
 * Converts byte counts into the megabyte and unit figures the progress code uses: the plug-in's
 * size, the package's declared output size and its file count. The buffer overload reads the
 * package index first, reports the read status, and measures a default index when the read fails.
 */
#include "installer/app/install_sizes.h"

namespace installer {

float Megabytes(std::uint64_t bytes) {
    // 2^20 = 1048576 bytes make one megabyte, so 3145728 bytes give 3.0. Dividing in double before
    // narrowing keeps large counts precise.
    return float(double(bytes) / double(std::uint64_t{1} << 20));
}

InstallSizes MeasureInstall(std::uint64_t plugin_bytes, const PackageIndex& package) {
    InstallSizes sizes;
    sizes.plugin_mb = Megabytes(plugin_bytes);
    sizes.assets_mb = Megabytes(DeclaredOutputBytes(package));
    sizes.asset_units = static_cast<std::uint32_t>(package.files.size());
    return sizes;
}

InstallSizes MeasureInstall(std::uint64_t plugin_bytes, const std::uint8_t* package, std::uint64_t package_size,
                            std::int32_t* status) {
    PackageIndex index;
    // A null buffer is reported as PackageBadMagic without being read.
    const std::int32_t read = package ? ReadPackageIndex(package, package_size, index) : std::int32_t(PackageBadMagic);
    if (status) *status = read;
    // A failed read may leave the index partly filled, so it is reset and the figures come from a
    // default index.
    if (read != PackageOk) index = PackageIndex();
    return MeasureInstall(plugin_bytes, index);
}

}  // namespace installer
