#include "editor/2_controls/color_picker.h"

#include <memory>

#include "editor/1_core/editor_settings.h"
#include "editor/1_core/value_rules.h"
#include "editor/2_controls/control_owner.h"
#include "sdk/host_api.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"

namespace {

constexpr char kPickerTitle[] = "Color";

// The host's application suite for the length of one pick: acquired on
// first use, released at the end of the click whatever happened.
class AppSuiteHold {
 public:
  explicit AppSuiteHold(PF_InData* hostData)
      : basic_(hostData ? hostData->pica_basicP : nullptr) {
    const void* found = nullptr;
    if (basic_ && basic_->AcquireSuite &&
        basic_->AcquireSuite(kPFAppSuite, kPFAppSuiteVersion, &found) == kSPNoError && found)
      suite_ = static_cast<const PFAppSuite4*>(found);
  }
  ~AppSuiteHold() {
    if (suite_ && basic_->ReleaseSuite) basic_->ReleaseSuite(kPFAppSuite, kPFAppSuiteVersion);
  }
  AppSuiteHold(const AppSuiteHold&) = delete;
  AppSuiteHold& operator=(const AppSuiteHold&) = delete;
  const PFAppSuite4* suite() const { return suite_; }

 private:
  const SPBasicSuite* basic_;
  const PFAppSuite4* suite_ = nullptr;
};

}  // namespace

LVColorPicker::LVColorPicker(TWObject* parent, TWPoint position, TWSize size, int32_t* packed,
                             uint8_t* disabledMaskByte, LVControlOwner* editorWindow)
    : LVControl(parent, position, size), color(packed), disabledMask(disabledMaskByte), editor(editorWindow) {}

void LVColorPicker::PickWithHost() {
  const PickerColor start = PickerColorFromPacked(*color);
  PF_PixelFloat startColor{start.alpha, start.red, start.green, start.blue};
  PF_PixelFloat picked = startColor;
  PF_Err answer = PF_Err_INTERNAL_STRUCT_DAMAGED;  // no host to ask: nothing picked
  HWND editorWindow = editor ? editor->hwnd : nullptr;
  if (editorWindow) EnableWindow(editorWindow, FALSE);
  {
    AppSuiteHold app(editor ? editor->hostData : nullptr);
    if (app.suite() && app.suite()->PF_AppColorPickerDialog)
      answer = app.suite()->PF_AppColorPickerDialog(kPickerTitle, &startColor, 0, &picked);
  }
  if (answer == PF_Err_NONE) {
    *color = PackedFromPickerColor({picked.alpha, picked.red, picked.green, picked.blue});
    InvalidateRect(hwnd, nullptr, TRUE);
    if (editor) editor->NotifyChanged(true, true);
  } else {
    // The host's cancel, or a failure: the owner undoes what it prepared.
    cancelled = 1;
    ReportChange();
  }
  if (editorWindow) {
    EnableWindow(editorWindow, TRUE);
    // The window under the modal editor stays disabled.
    if (editor->parent && editor->parent->hwnd) {
      EnableWindow(editor->parent->hwnd, TRUE);
      EnableWindow(editor->parent->hwnd, FALSE);
    }
  }
}

void LVColorPicker::PickWithDialog() {
  const int32_t first = *color;
  // The dialog belongs to a layer above the controls: the window runs it.
  const int answer = editor ? editor->RunColorDialog(this, color) : 0;
  if (answer == LVControlOwner::kColorDialogFaulted) {
    // A fault ended every modal loop, the editor's too: that is no OK. The
    // colour goes back and the owner undoes its preparation; the editor,
    // which is closing, hears nothing.
    *color = first;
    cancelled = 1;
    ReportChange();
    return;
  }
  if (answer != 0) {
    if (editor) editor->NotifyChanged(true, true);
    return;
  }
  // A cancel leaves the colour as it was. The dialog's CANCEL put it back
  // already; a dialog whose window went with its owner could not. The owner
  // undoes its preparation and the preview shows the colour again, with no
  // undo step.
  *color = first;
  cancelled = 1;
  ReportChange();
  if (editor) editor->NotifyChanged(true, false);
}

void LVColorPicker::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const int w = size.width, h = size.height;
  painter.FillGradient(0, 0, w, h, {46, 51, 50, 255}, {68, 74, 79, 255});
  painter.SetOutlineColor(ColorFromWord(0xFF84878B));
  painter.DrawLine(0, h - 1, w, h - 1);
  const uint32_t packed = uint32_t(*color);
  painter.SetFillColor({uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16), 255});
  painter.FillRect(2, 2, w - 4, h - 5);
  painter.SetOutlineColor(hover ? TWColor{77, 151, 198, 255} : TWColor{0, 0, 0, 255});
  painter.DrawRect(2, 2, w - 5, h - 6);
  painter.SetOutlineColor(ColorFromWord(0xFFD2D2D2));
  painter.DrawLine(3, 3, w - 4, 3);
  if (!disabledMask || *disabledMask == 0) return;
  // Struck through: a red stroke over a black one a pixel lower.
  const int b = (w - h) / 2;
  const struct {
    uint32_t color;
    int dy;
  } strokes[] = {{0xFF000000, 1}, {0xFFFF0000, 0}};
  for (const auto& stroke : strokes) {
    painter.SetOutlineColor(ColorFromWord(stroke.color));
    painter.outlinePen->SetWidth(2.0f);
    painter.DrawLine(b, stroke.dy, b + h, h + stroke.dy);
  }
}

void LVColorPicker::OnMouse(int code) {
  switch (code) {
    case kTWLeftDown:
      if (!color) return;  // a swatch bound to nothing picks nothing
      cancelled = 0;
      ReportChange();  // the owner may prepare
      if (PrefUseHostColorPicker)
        PickWithHost();
      else
        PickWithDialog();
      break;
    case kTWMouseEnter:
    case kTWMouseLeave:
      hover = code == kTWMouseEnter;
      break;
    default:
      return;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}
