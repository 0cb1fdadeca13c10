/*
 * Fills and shows the System Info window. GatherSystemInfo copies the query's facts and the
 * renderer's GPU status and strings into `facts`. OnPaint draws them as label and value rows, and
 * the COPY button's static callback turns the same facts into a clipboard report. Both painting
 * and copying read `facts` as it stands, so they show empty texts until GatherSystemInfo has run.
 */
#include "editor/6_window/system_info.h"

#include <cstring>
#include <string>

#include "editor/2_controls/system_button.h"
#include "engine/render/renderer.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"
#include "wintk/utilities.h"

int32_t GpuStatusOf(const FlareRenderer* renderer) { return renderer ? renderer->gpu.status : kGpuSwitchedOff; }

SystemInfo::SystemInfo(TWWindow* parent) : TWWindow(parent, {0, 0}, {450, 270}, "System Info", 0) {
  auto* copy = new LVSystemButton(this, {185, 220}, {80, 35}, "COPY");
  // The static callback receives `handlerOwner` as its owner and casts it back to SystemInfo.
  copy->mouseHandler = &SystemInfo::CopySystemInfo;
  copy->handlerOwner = this;
  copy->id = 0;
}

void SystemInfo::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor({62, 64, 67, 255});
  painter.FillRect(0, 0, size.width, size.height);
  painter.SetTextColor({175, 175, 175, 255});
  int y = 10;
  // Labels are right-aligned in the first 100 pixels and values start at 105. Each row goes 20
  // pixels lower, so the third row is drawn at y 50.
  for (const auto& row : SystemInfoRows(facts)) {
    painter.SetFont("Verdana", 12, kTWBold);
    painter.DrawText(row.first, 0, y, 100, 50, kTWTextRight);
    painter.SetFont("Verdana", 12, 0);
    painter.DrawText(row.second, 105, y, 0, 0, 0);
    y += 20;
  }
}

void SystemInfo::CopySystemInfo(TWObject* owner, int code) {
  if (code == kTWLeftDown || code == kTWLeftDoubleClick) static_cast<SystemInfo*>(owner)->CopyReport();
}

namespace {

// Movable global memory holding `bytes`, for the clipboard; null on failure.
HGLOBAL GlobalCopy(const void* bytes, size_t count) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, count);
  if (!memory) return nullptr;
  void* locked = GlobalLock(memory);
  if (!locked) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(locked, bytes, count);
  GlobalUnlock(memory);
  return memory;
}

// Hands `memory` to the clipboard; frees it when the clipboard refuses.
bool SetClipboardMemory(UINT format, HGLOBAL memory) {
  if (!memory) return false;
  if (SetClipboardData(format, memory)) return true;
  GlobalFree(memory);
  return false;
}

}  // namespace

bool SystemInfo::CopyReport() {
  const std::wstring wide = Utf8ToWide(FormatSystemReport(facts));
  // The same text in the system's code page, for programs that read only
  // that; characters it lacks become its default character.
  std::string narrow;
  // With length -1 the count includes the terminating zero, so "ab" gives 3 bytes and `narrow`
  // keeps that zero for CF_TEXT.
  const int narrowBytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (narrowBytes > 0) {
    narrow.resize(size_t(narrowBytes));
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &narrow[0], narrowBytes, nullptr, nullptr);
  }
  if (!OpenClipboard(hwnd)) return false;
  // Emptying makes this window the clipboard's owner and drops every earlier format, so no stale
  // text stays beside the new one.
  EmptyClipboard();
  // The +1 copies the wide terminating zero. `copied` is true when the clipboard takes either
  // format.
  bool copied = SetClipboardMemory(CF_UNICODETEXT, GlobalCopy(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t)));
  if (!narrow.empty()) copied |= SetClipboardMemory(CF_TEXT, GlobalCopy(narrow.data(), narrow.size()));
  CloseClipboard();
  return copied;
}

void GatherSystemInfo(SystemInfo& info, SystemQuery* query, const FlareRenderer* renderer) {
  if (query) GatherSystemFacts(*query, info.facts);
  info.facts.gpuStatus = GpuStatusOf(renderer);
  info.facts.glVendor = renderer ? renderer->gpu.glVendor : std::string();
  info.facts.glRenderer = renderer ? renderer->gpu.glRenderer : std::string();
}
