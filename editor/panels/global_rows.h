// The Editor panel's interim contents: the document's global parameters as
// plain rows (the name, then the value control bound to the parameter's
// value and its disabledMask), in a scrolled viewport, so every value
// control works on a real document until the parameter editor's own rows
// replace them.
#pragma once

#include "editor/controls/control_base.h"

class DadovaInterface;
struct Flare;

class LVGlobalRows : public TWPanel, public LVParent {
 public:
  // Rows for every global parameter of `flare`, `width` pixels wide.
  LVGlobalRows(TWObject* viewport, DadovaInterface* editorWindow, Flare* flare, int width);

  void PaintChildBackground(TWPainter& childPainter, TWPoint childPosition, TWSize childSize) override;
  void OnPaint() override;

  DadovaInterface* editor;
  Flare* document;
};

// The rows' top, the rows' height and where the value controls start.
constexpr int kGlobalRowsTop = 4;
constexpr int kGlobalRowHeight = 24;
constexpr int kGlobalRowControlX = 160;
