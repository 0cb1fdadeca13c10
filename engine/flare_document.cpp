/*
 * Manages the life of a Flare and the operations on a whole document. The constructor fills the
 * global list, ClearElements and DestroyFlare release the stack, and ResetParamsToDefaults and
 * FindParam work on any single parameter list. CopyFlare and MoveFlare replace a document's stack
 * but keep its own global list, copying only global values across. Whole-flare operations first
 * check usability, so on a destroyed flare, whose global list is empty, they do nothing.
 */
#include "engine/flare_document.h"

#include <cstring>
#include <new>

#include "engine/global_params.h"

Flare::Flare() { InitGlobalParams(this); }

Flare::~Flare() { ClearElements(this); }

bool IsUsableFlare(const Flare* flare) { return flare != nullptr && !flare->params.empty(); }

void DestroyFlare(Flare* flare) {
  if (flare == nullptr) return;
  ClearElements(flare);
  // Swapping with empty vectors releases the capacity, which clear alone keeps. The empty global
  // list then makes IsUsableFlare false.
  std::vector<std::unique_ptr<FlareElement>>().swap(flare->elements);
  std::vector<FlareParam>().swap(flare->params);
}

void ClearElements(Flare* flare) {
  if (flare == nullptr) return;
  flare->elements.clear();  // unique_ptr deletes each element; null slots are skipped
}

void ResetParamsToDefaults(std::vector<FlareParam>* params) {
  if (params == nullptr) return;
  for (FlareParam& p : *params) {
    switch (p.kind) {
      case kParamFloat:
        p.value.f = p.def.f.defaultValue;
        break;
      case kParamPoint:
        p.value.point.x = p.def.point.defaultX;
        p.value.point.y = p.def.point.defaultY;
        p.value.point.linked = 1;
        break;
      case kParamColor:
        p.value.color.color = p.def.color.defaultInt;
        p.value.color.enabled = 0;
        break;
      case kParamCheckbox:
        // Checkbox defaults are read from the color member of the limits union, which Color and
        // Checkbox share.
        p.value.check.state = p.def.color.defaultInt;
        p.value.check.second = 0;
        break;
      case kParamChoice:
        p.value.index = p.def.choice.defaultIndex;
        break;
      case kParamTexture:
        p.value.texture.index = 0;  // the stored name stays
        break;
      default:  // Group and unknown kinds carry no value
        break;
    }
  }
}

FlareParam* FindParam(FlareElement* element, int32_t id) {
  if (element == nullptr) return nullptr;
  for (FlareParam& p : element->params)
    if (p.id == id) return &p;
  return nullptr;
}

const FlareParam* FindParam(const FlareElement* element, int32_t id) {
  // The search never writes through the pointer, so the const overload reuses the mutable one.
  return FindParam(const_cast<FlareElement*>(element), id);
}

namespace {

// dst's globals take the values of src's globals of the same id.
void CopyGlobalValues(Flare* dst, const Flare* src) {
  for (FlareParam& p : dst->params) {
    // With duplicate ids, such as the Group id, every dst parameter of that id takes the first src
    // match.
    const FlareParam* from = FindParam(static_cast<const FlareElement*>(src), p.id);
    if (from != nullptr) p.value = from->value;
  }
}

}  // namespace

int32_t CopyFlare(Flare* dst, const Flare* src) {
  if (!IsUsableFlare(dst) || !IsUsableFlare(src)) return kFlareError;
  if (dst == src) return kFlareOk;
  // Build the new stack first so that running out of memory leaves dst as it was.
  std::vector<std::unique_ptr<FlareElement>> stack;
  try {
    stack.reserve(src->elements.size());
    for (const auto& e : src->elements)
      if (e) stack.push_back(std::make_unique<FlareElement>(*e));
  } catch (const std::bad_alloc&) {
    return kFlareOutOfMemory;
  }
  // From here on nothing allocates: value blocks are assigned in place and the swap only exchanges
  // buffers, so dst cannot be left half-copied.
  CopyGlobalValues(dst, src);
  ClearElements(dst);
  dst->elements.swap(stack);
  return kFlareOk;
}

void MoveFlare(Flare* dst, Flare* src) {
  if (!IsUsableFlare(dst) || !IsUsableFlare(src) || dst == src) return;
  CopyGlobalValues(dst, src);
  ClearElements(dst);
  // dst's stack is already empty after ClearElements, so the swap leaves src with an empty stack.
  dst->elements.swap(src->elements);
}

FlareElement* AssignElement(FlareElement* dst, const FlareElement* src) {
  if (dst == nullptr || src == nullptr) return nullptr;
  if (dst == src) return dst;
  std::memcpy(dst->name, src->name, sizeof dst->name);
  dst->type = src->type;
  dst->hidden = src->hidden;
  dst->solo = src->solo;
  dst->params = src->params;
  return dst;
}

bool FlareHasSolo(const Flare* flare) {
  if (flare == nullptr) return false;
  for (const auto& e : flare->elements)
    if (e && e->solo != 0) return true;
  return false;
}
