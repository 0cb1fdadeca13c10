// Dynamic triggering. Until the trigger evaluation is built, every element is
// drawn as with triggering off: the value stays 0 and nothing is changed.
#include "engine/render/element_state.h"

void EvaluateTrigger(const FlareRenderer* renderer, ElementState* state, Float2 position) {
  (void)renderer;
  (void)position;
  state->triggerValue = 0.0f;
}
