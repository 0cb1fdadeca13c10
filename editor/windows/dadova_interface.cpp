#include "editor/windows/dadova_interface.h"

#include "wintk/dispatch.h"
#include "wintk/painter.h"

namespace {

constexpr TWSize kClientSize{1010, 730};

// A WM_COMMAND of IDOK or IDCANCEL closes the window without a question, so
// a caller (a test, the simulated host) can end the editor from a timer
// without knowing where the buttons are. Everything else goes on to the
// toolkit's window procedure.
LRESULT CALLBACK EditorWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    if (auto* editor = dynamic_cast<DadovaInterface*>(TWObject::FromWindow(window))) {
      editor->result = LOWORD(wParam) == IDOK ? 0 : 1;
      editor->Close();
      return 0;
    }
  }
  return CallWindowProcW(WindowWndProc, window, message, wParam, lParam);
}

}  // namespace

DadovaInterface::DadovaInterface(TWWindow* parentWindow, Flare* editedDocument, PF_InData* inData)
    : TWWindow(parentWindow, {0, 0}, kClientSize, "Lumivane Options", kTWResizable),
      hostData(inData),
      document(editedDocument) {
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorWndProc));
  KeyHookWindows.push_back(this);
  if (!LoadSavePreferences(false, false)) CenterOnParent();
}

DadovaInterface::~DadovaInterface() = default;

bool DadovaInterface::LoadSavePreferences(bool, bool) { return true; }

void DadovaInterface::RunCommand(int command) {
  if (command == 5) {
    result = 0;
    Close();
  } else if (command == 6 && CanClose()) {
    result = 1;
    Close();
  }
}

bool DadovaInterface::CanClose() { return true; }

void DadovaInterface::OnKeyHook(TWKeyEvent& event) {
  if (!IsWindowEnabled(hwnd) || event.code != kTWKeyDown) return;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (event.value == VK_ESCAPE && !ctrl) {
    event.pass = false;
    RunCommand(6);
  } else if (event.value == VK_RETURN && ctrl) {
    event.pass = false;
    RunCommand(5);
  }
}

void DadovaInterface::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor({10, 10, 10, 255});
  painter.FillRect(0, 0, size.width, size.height);
}
