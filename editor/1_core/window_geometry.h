// The editor window's geometry as the preferences file keeps it.
//
// The window lives in 96-dpi units (the toolkit creates its windows
// DPI-unaware), while the file holds screen pixels: each x value times
// dpiX / 96, each y value times dpiY / 96. Both directions round to the
// nearest pixel, so at any resolution of 96 dpi or more storing and restoring
// gives back the same window: a window reopened at 144 dpi neither grows nor
// shrinks.
#pragma once

#include <cstdint>

// A window value (96-dpi units) as stored for a screen of `dpi`.
int32_t GeometryToStored(int32_t value, int dpi);
// A stored value back in window units. Values of any size (the file is
// outside input) give a result within the int32 range.
int32_t GeometryFromStored(int32_t stored, int dpi);
