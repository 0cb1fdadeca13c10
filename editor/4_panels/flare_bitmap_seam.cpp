// The product's side of the flare pictures' seam: a render attempt goes on
// undisturbed. Test programs link their own definition instead.
#include "editor/4_panels/flare_bitmap.h"

void FlareBitmapGpuAttempt(FlareRenderer*) {}
