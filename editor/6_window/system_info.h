// `SystemInfo`, the "System Info" window the About window's "More Info"
// opens: the build, the system, the processor, the memory and the GPU, and
// "COPY", which puts the same facts on the clipboard as text.
#pragma once

#include "editor/1_core/system_report.h"
#include "wintk/tw_object.h"

struct FlareRenderer;

// The renderer's GPU status; a process without a renderer has no GPU in
// use, which reads as switched off (-1).
int32_t GpuStatusOf(const FlareRenderer* renderer);

class SystemInfo : public TWWindow {
 public:
  // 450 x 270 over `parent`, with "COPY"; the facts are still empty.
  explicit SystemInfo(TWWindow* parent);
  void OnPaint() override;

  // The click callback of "COPY": a left press or double-click copies.
  static void CopySystemInfo(TWObject* owner, int code);
  // Puts the report on the clipboard, opened by this window, as Unicode
  // text and as text in the system's code page. False when the clipboard
  // cannot be opened or takes neither.
  bool CopyReport();

  SystemFacts facts;
};

// The facts from `query` and the GPU's from `renderer`; either may be null
// (no answers: the texts stay empty).
void GatherSystemInfo(SystemInfo& info, SystemQuery* query, const FlareRenderer* renderer);
