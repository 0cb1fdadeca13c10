/*
 * Decides, directly on a FlareElement's parameter vector, what greying, swatch presses, Reset,
 * Copy and Paste do. A table of GreyingRule entries drives RefreshDisabledMasks. ParamClipboard
 * holds a whole copy of the owner plus a position, which PasteItemFor and PasteRow read. RowRange
 * tells what a row covers, both for ResetRow and for a group paste.
 */
#include "editor/1_core/parameter_rules.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editor/1_core/label_text.h"
#include "engine/flare_format.h"

namespace {

// The disabledMask of a wholly greyed parameter; 0 means usable.
constexpr uint8_t kGreyed = 0xFF;
constexpr uint8_t kGreyY = 2;  // a point's y field only

// The value a rule reads: a choice's index or a check box's state.
int32_t ReadValue(const FlareParam& p) {
  // Only check boxes read their state; any other kind is read as a choice index.
  return p.kind == kParamCheckbox ? p.value.check.state : p.value.index;
}

// One greying rule: while the read parameter's value is one of `values`
// (or, with kNotIn, none of them) the written parameters take `mask`,
// otherwise 0. A rule whose read parameter is missing counts as not holding.
enum RuleTest : int { kIn, kNotIn };
// Rules run in table order and each rule writes all of its parameters, so a parameter listed in
// two rules would end with the later rule's mask.
struct GreyingRule {
  int32_t read;
  RuleTest test;
  std::vector<int32_t> values;
  std::vector<int32_t> written;
  uint8_t mask = kGreyed;
  int32_t onlyWithId = -1;  // the rule runs only when the list holds this id (-1: always)
};

// With kTranslation 4, kCustomTranslation is usable and any other value greys it; with
// kTranslation 0, only the y field of kDistance is greyed.
const GreyingRule kGreyingRules[] = {
    {pid::kAberrationType, kIn, {0}, {pid::kAberrationSpread, pid::kAberrationIntensity}},
    {pid::kTranslation, kNotIn, {4}, {pid::kCustomTranslation}},
    {pid::kTranslation, kIn, {0}, {pid::kDistance}, kGreyY},
    {pid::kColorSource, kIn, {0, 2}, {pid::kColor}},
    {pid::kColorSource, kNotIn, {3}, {pid::kColor2}},
    {pid::kColorSource, kIn, {0, 1}, {pid::kGradientLoops, pid::kGradientOffset, pid::kReverseGradient}},
    {pid::kContinuous, kNotIn, {0}, {pid::kLineThickness, pid::kLineSpacing}},
    {pid::kShapeType, kNotIn, {2}, {pid::kTextureImage}},
    {pid::kShapeType, kNotIn, {0}, {pid::kPolygonSides, pid::kPolygonRoundness, pid::kBladeNotching}},
    {pid::kShapeType,
     kIn,
     {2},
     {pid::kSmoothness, pid::kSmoothnessRandom, pid::kOutlineIntensity, pid::kOutlineThickness,
      pid::kOutlineFeathering}},
    {pid::kShapeType, kIn, {1}, {pid::kShapeOrientation}},
    // The lens texture's settings: only the global list has "Falloff".
    {pid::kTextureImage,
     kIn,
     {0},
     {pid::kScale, pid::kOffset, pid::kLensRadius, pid::kLensBrightness, pid::kLensFalloff},
     kGreyed,
     pid::kLensFalloff},
    {pid::kAnimationEnable, kIn, {0}, {pid::kAnimationSpeed, pid::kAnimationAmount}},
    {pid::kMatteShape, kIn, {0}, {pid::kMatteStartRange, pid::kMatteFadeAmount}},
    {pid::kTriggerType,
     kNotIn,
     {0},
     {pid::kBorderWidth, pid::kInnerFalloff, pid::kOneWayScale, pid::kOneWayBrightness, pid::kOneWayColor}},
};

bool Holds(const GreyingRule& rule, int32_t value) {
  const bool listed = std::find(rule.values.begin(), rule.values.end(), value) != rule.values.end();
  // With kNotIn and values {4}, a value of 4 is listed, which differs from kIn being true, so the
  // rule does not hold; any other value makes it hold.
  return listed == (rule.test == kIn);
}

bool SameNameNoCase(const char* a, const char* b) {
  // Two null names count as equal; a null name never equals a set one.
  return a && b ? EqualNoCase(a, b) : a == b;
}

float Clamp(float value, float minimum, float maximum) {
  if (value < minimum) return minimum;
  if (value > maximum) return maximum;
  return value;
}

}  // namespace

void RefreshDisabledMasks(FlareElement* owner) {
  if (!owner) return;
  for (const GreyingRule& rule : kGreyingRules) {
    // A rule is skipped entirely when the list lacks that id, so its written parameters keep
    // whatever mask they had.
    if (rule.onlyWithId >= 0 && !FindParam(owner, rule.onlyWithId)) continue;
    const FlareParam* read = FindParam(owner, rule.read);
    // A missing read parameter makes the rule not hold, which sets the written parameters to 0
    // rather than leaving them.
    const bool holds = read && Holds(rule, ReadValue(*read));
    for (int32_t id : rule.written)
      if (FlareParam* written = FindParam(owner, id)) written->disabledMask = holds ? rule.mask : 0;
  }
}

void ApplySwatchPress(FlareElement* owner, size_t position, bool cancelled, int32_t* savedColorSource,
                      int32_t* savedEnabled) {
  if (!owner || position >= owner->params.size()) return;
  FlareParam& swatch = owner->params[position];
  // A cancel leaves the colour's switch as the press found it ("Color
  // Shift" stays off when its pick is cancelled).
  if (cancelled)
    swatch.value.color.enabled = *savedEnabled;
  else
    *savedEnabled = swatch.value.color.enabled;
  const bool second = swatch.id == pid::kColor2;
  FlareParam* source = FindParam(owner, pid::kColorSource);
  if ((swatch.id == pid::kColor || second) && source) {
    if (cancelled) {
      source->value.index = *savedColorSource;
    } else {
      *savedColorSource = source->value.index;
      // Source 0 with a press on kColor2 saves 0 and sets 3, and a cancel then writes 0 back.
      // Source 1 with kColor stays 1, and source 3 stays as it is for either swatch.
      const int32_t was = *savedColorSource;
      // Global and Spectrum show neither colour, Custom only the first.
      if (was == 0 || was == 2 || (was == 1 && second)) source->value.index = second ? 3 : 1;
    }
  }
  // This runs after the save above, so `savedEnabled` holds the word from before the press.
  if (!cancelled) swatch.value.color.enabled |= 1;
}

PasteItem PasteItemFor(const FlareParam* copied, const FlareParam& target) {
  constexpr PasteItem kPaste{true, "Paste"};
  constexpr PasteItem kDifferent{false, "Paste (Different type)"};
  if (!copied) return {false, "Paste"};
  if (copied->kind != target.kind) return kDifferent;
  // A choice's index and a group's members mean something only for the very
  // same parameter.
  if (copied->kind == kParamChoice || copied->kind == kParamGroup)
    return copied->id == target.id && SameNameNoCase(copied->name, target.name) ? kPaste : kDifferent;
  return kPaste;
}

PasteItem PasteItemFor(const ParamClipboard& clipboard, const FlareElement& owner, size_t position) {
  const FlareParam* copied = clipboard.Param();
  if (position >= owner.params.size()) return {false, "Paste"};
  const FlareParam& target = owner.params[position];
  const PasteItem item = PasteItemFor(copied, target);
  // PasteItemFor is disabled whenever `copied` is null, so the dereferences below only run with a
  // parameter.
  if (!item.enabled) return item;
  const bool fromGlobal = clipboard.ownerCopy.type == kFlareGlobalType;
  const bool toGlobal = owner.type == kFlareGlobalType;
  if (fromGlobal != toGlobal && (copied->kind == kParamGroup || copied->kind == kParamTexture))
    return {false, "Paste (Different type)"};
  return item;
}

void PasteValue(const FlareParam& source, FlareParam* destination) {
  if (!destination) return;
  // The whole value block is copied whatever the kind; only Float and Point values are limited
  // afterwards.
  std::memcpy(destination->value.bytes, source.value.bytes, sizeof destination->value.bytes);
  FlareValue& v = destination->value;
  switch (destination->kind) {
    case kParamFloat: {
      const auto& limits = destination->def.f;
      // A range whose minimum is not below its maximum leaves the value unclamped; with limits 0
      // to 100, a pasted 150 becomes 100.
      if (limits.minValue < limits.maxValue) v.f = Clamp(v.f, limits.minValue, limits.maxValue);
      break;
    }
    case kParamPoint: {
      const auto& limits = destination->def.point;
      if (limits.minValue < limits.maxValue) {
        v.point.x = Clamp(v.point.x, limits.minValue, limits.maxValue);
        v.point.y = Clamp(v.point.y, limits.minValue, limits.maxValue);
      }
      break;
    }
    default:
      break;
  }
}

ParamRange RowRange(const std::vector<FlareParam>& params, size_t position) {
  if (position >= params.size()) return {params.size(), params.size()};
  if (params[position].kind != kParamGroup) return {position, position + 1};
  size_t end = position + 1;
  while (end < params.size() && params[end].kind != kParamGroup) ++end;
  return {position + 1, end};
}

void ResetRow(FlareElement* owner, size_t position) {
  if (!owner) return;
  const ParamRange range = RowRange(owner->params, position);
  // The list reset's rules, on just these parameters.
  std::vector<FlareParam> part(owner->params.begin() + std::ptrdiff_t(range.begin),
                               owner->params.begin() + std::ptrdiff_t(range.end));
  // The range is copied out because ResetParamsToDefaults takes a vector; the reset copies are
  // then written back over the same positions.
  ResetParamsToDefaults(&part);
  std::copy(part.begin(), part.end(), owner->params.begin() + std::ptrdiff_t(range.begin));
}

const FlareParam* ParamClipboard::Param() const {
  if (position < 0 || size_t(position) >= ownerCopy.params.size()) return nullptr;
  return &ownerCopy.params[size_t(position)];
}

void ParamClipboard::Copy(const FlareElement& owner, size_t at) {
  if (at >= owner.params.size()) return;
  // The owner is copied before the position is set; an out-of-list `at` leaves both unchanged.
  AssignElement(&ownerCopy, &owner);
  position = int32_t(at);
}

void PasteRow(const ParamClipboard& clipboard, FlareElement* owner, size_t position) {
  const FlareParam* copied = clipboard.Param();
  // An enabled item also means `copied` is non-null and `position` lies in the list, so the
  // indexing below stays in range.
  if (!owner || !PasteItemFor(clipboard, *owner, position).enabled) return;
  if (copied->kind != kParamGroup) {
    PasteValue(*copied, &owner->params[position]);
    return;
  }
  // The group's members come from the copy's own list and are looked up in the target by id; a
  // member that is missing, or differs in kind or name, is skipped.
  const ParamRange group = RowRange(clipboard.ownerCopy.params, size_t(clipboard.position));
  for (size_t i = group.begin; i < group.end; ++i) {
    const FlareParam& source = clipboard.ownerCopy.params[i];
    FlareParam* destination = FindParam(owner, source.id);
    if (destination && destination->kind == source.kind && SameNameNoCase(destination->name, source.name))
      PasteValue(source, destination);
  }
}

bool CanPasteSettings(bool clipboardFull, const FlareElement& copy, const FlareElement& target) {
  return clipboardFull && copy.type == target.type;
}

void StoreTextureName(char (&field)[kTextureNameBytes], const char* name) {
  // Zeroing first leaves the name terminated and every byte after it zero; a null name leaves the
  // field empty.
  std::memset(field, 0, sizeof field);
  if (!name) return;
  const std::string kept = CutUtf8(name, kTextureNameBytes - 1);
  std::memcpy(field, kept.data(), kept.size());
}
