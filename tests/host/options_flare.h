// Reading and changing the flare document that the simulated host holds as
// the "Options" value, the way only a test may: by locking the host's
// handle directly.
#pragma once

#include <gtest/gtest.h>

#include "engine/flare_document.h"
#include "fxhost/sim_handles.h"

// Runs `look` on the flare in `options` (locked while it runs).
template <class Look>
void WithOptionsFlare(PF_Handle options, Look look) {
  ASSERT_NE(options, nullptr);
  Flare* flare = static_cast<Flare*>(fxhost::HandleTable::Instance().Lock(options));
  ASSERT_NE(flare, nullptr);
  look(flare);
  fxhost::HandleTable::Instance().Unlock(options);
}

inline size_t OptionsElementCount(PF_Handle options) {
  size_t n = 0;
  WithOptionsFlare(options, [&](Flare* f) { n = f->elements.size(); });
  return n;
}

// The first element's "Preview Trigger" state; -1 when it has none.
inline int OptionsFirstTrigger(PF_Handle options) {
  int state = -1;
  WithOptionsFlare(options, [&](Flare* f) {
    if (f->elements.empty() || !f->elements[0]) return;
    if (const FlareParam* p = FindParam(f->elements[0].get(), pid::kPreviewTrigger)) state = p->value.check.state;
  });
  return state;
}

inline void SetOptionsFirstTrigger(PF_Handle options, int state) {
  WithOptionsFlare(options, [&](Flare* f) {
    ASSERT_FALSE(f->elements.empty());
    FlareParam* p = FindParam(f->elements[0].get(), pid::kPreviewTrigger);
    ASSERT_NE(p, nullptr);
    p->value.check.state = state;
  });
}
