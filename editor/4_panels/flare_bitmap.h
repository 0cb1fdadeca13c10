// Flare pictures of the editor: the preview, the stack's thumbnails, the
// preset and texture browsers' tiles all come from one routine.
#pragma once

#include <cstdint>

#include "wintk/bitmap.h"

class LVPreviewWindow;
struct Flare;
struct FlareRenderer;

// The GPU status an editor picture leaves when its render threw while the
// GPU could be in use: the GPU is released and every later frame draws on
// the CPU until the renderer is started again.
constexpr int32_t kGpuEditorRenderException = 1002;

// Renders into `bitmap` at the bitmap's size, on black, through the
// editor's renderer (the host's one renderer; a CPU renderer of the
// editor's own when the editor has none or no preview is given), into the
// preview's render buffer. A render that throws releases the GPU and is
// tried once more on the CPU; if that throws too the picture stays black.
// A processor fault on the CPU path is not caught here: it reaches the
// crash guard around the caller as any fault of the editor does.
//
// With `flare` null: the preview's document with the preview's brightness,
// scale and light; wider than 200 pixels also the selected element's
// trigger overlay, the foreground occlusion, the background ("Show BG") and
// the guides. With a flare: that flare at 100 % brightness and scale; a
// flare of one element shows it alone, visible, and 3.5 times as bright
// unless it is a Glow or a Streak (with `followPreviewLight`, in the
// document's global colour). `followPreviewLight` places the light where
// the preview has it, else at 30 % / 30 %. `preview` may be null: then only
// a given flare draws (black without one). A bitmap without pixels is left
// alone, and so is the bitmap of a one-element flare whose copy the heap
// refuses: it keeps the picture it had.
void RenderFlareBitmap(LVPreviewWindow* preview, TWBitmap* bitmap, const Flare* flare, bool followPreviewLight);

// Gives back the frame that a processor fault in a picture's CPU drawing
// left open, its buffers locked, on `renderer` (the editor's; may be null)
// and on the editor's own. The crash guard that ends the editor after such
// a fault skips the drawing's FinishFrame; the editor calls this as it ends
// (and has the guard call it when a fault ends the command before that),
// so that no lock outlives it: the host's renderer holds the host's handles,
// which must not stay locked past the command, and the editor's own renderer
// lives on for the next editor.
void CloseFaultedPictureFrames(FlareRenderer* renderer);

// Called inside each render attempt after the frame began, with the
// renderer. A link-time seam: the product links the one that does nothing
// (flare_bitmap_seam.cpp, library lv_editor_seams); a test program defines
// its own, which may throw, or raise an access violation, to stand for a
// fault of the GPU path (renderer->frame.gpuActive set) or of the CPU path.
void FlareBitmapGpuAttempt(FlareRenderer* renderer);
