// A text entry: a system "Edit" control wrapped as a panel. Characters pass
// the key hooks and OnChar before the Edit control sees them, so a subclass
// accepts or refuses each one; every other message reaches the Edit control
// first. The control asks the dialog manager for Tab, Enter, Escape and the
// period key, so the modal loop neither moves the focus on Tab nor swallows
// Enter and Escape: subclasses decide what those keys do.
#pragma once

#include <string>

#include "wintk/tw_object.h"

class TWTextControl : public TWPanel {
 public:
  TWTextControl(TWObject* parent, TWPoint position, TWSize size, const std::string& text);
  ~TWTextControl() override;

  WNDPROC editProc = nullptr;  // the Edit control's own procedure
  HFONT editFont = nullptr;    // owned
};
