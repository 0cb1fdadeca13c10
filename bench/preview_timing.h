// The editor's preview case of fxbench.
#pragma once

struct FlareRenderer;

// Prints the median times of the preview's picture on both paths; false
// when the editor could not be built.
bool TimePreview(FlareRenderer* renderer, int runs);
