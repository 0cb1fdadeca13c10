#include "engine/element_factory.h"

#include <cstring>
#include <new>

#include "engine/global_params.h"
#include "engine/param_rows.h"
#include "engine/ui_text.h"

using namespace lvdoc;

namespace {

// ---------------------------------------------------------------------------
// Recurring blocks shared by several element types.

const ParamRow kRotationPair[] = {
    Flt(20, "Rotation", 5, 0, 0, 0, kUnitAngleWrap),
    Cho(104, "Auto Rotate", 41, 105, 0),
};

const ParamRow kCompletion[] = {
    Grp(119, "Circular Completion"),
    Flt(134, "Completion", 49, 360, 0, 360, kUnitAngle),
    Flt(120, "Completion Feathering", 50, 0, 0, 100, kUnitPercent),
    Flt(121, "Completion Rotation", 60, 0, 0, 0, kUnitAngleWrap),
    Cho(131, "Auto Rotate Completion", 59, 132, 1),
};

// Multi Iris and Lens Orbs: with "Rotation Random" (id 62).
const ParamRow kCompletionWithRandom[] = {
    Grp(119, "Circular Completion"),
    Flt(134, "Completion", 49, 360, 0, 360, kUnitAngle),
    Flt(120, "Completion Feathering", 50, 0, 0, 100, kUnitPercent),
    Flt(121, "Completion Rotation", 60, 0, 0, 0, kUnitAngleWrap),
    Flt(117, "Rotation Random", 62, 0, 0, 100, kUnitPercent),
    Cho(131, "Auto Rotate Completion", 59, 132, 1),
};

// Object Shape, Multi Iris form (13 parameters).
const ParamRow kShapeMultiIris[] = {
    Grp(71, "Object Shape"),
    Cho(51, "Shape Type", 11, 52, 0),
    Tex(60, "Texture Image", false),
    Flt(166, "Shape Orientation", 87, 45, 0, 0, kUnitAngleWrap),
    Flt(203, "Orientation Random", 113, 0, 0, 100, kUnitPercent),
    Flt(53, "Polygon Sides", 12, 6, 3, 16, kUnitInteger),
    Flt(110, "Polygon Roundness", 42, 20, -100, 100, kUnitPercent),
    Flt(111, "Blade Notching", 43, 0, -100, 100, kUnitPercent),
    Flt(55, "Smoothness", 17, 0, 0, 100, kUnitPercent),
    Flt(74, "Smoothness Random", 25, 50, 0, 100, kUnitPercent),
    Flt(116, "Outline Intensity", 46, 0, -500, 500, kUnitPercent),
    Flt(114, "Outline Thickness", 44, 10, 0, 100, kUnitPercent),
    Flt(115, "Outline Feathering", 45, 25, 0, 100, kUnitPercent),
};

// Object Shape, Lens Orbs form (12 parameters).
const ParamRow kShapeLensOrbs[] = {
    Grp(71, "Object Shape"),
    Cho(51, "Shape Type", 11, 52, 1),
    Tex(60, "Texture Image", false),
    Flt(166, "Shape Orientation", 87, 0, 0, 0, kUnitAngleWrap),
    Flt(53, "Polygon Sides", 12, 5, 3, 16, kUnitInteger),
    Flt(110, "Polygon Roundness", 42, 20, 0, 100, kUnitPercent),
    Flt(111, "Blade Notching", 43, 0, -100, 100, kUnitPercent),
    Flt(55, "Smoothness", 17, 5, 0, 100, kUnitPercent),
    Flt(74, "Smoothness Random", 25, 100, 0, 100, kUnitPercent),
    Flt(116, "Outline Intensity", 46, 0, -500, 500, kUnitPercent),
    Flt(114, "Outline Thickness", 44, 10, 0, 100, kUnitPercent),
    Flt(115, "Outline Feathering", 45, 25, 0, 100, kUnitPercent),
};

// Object Shape, Iris form (11 parameters: no "Orientation Random", no "Smoothness Random").
const ParamRow kShapeIris[] = {
    Grp(71, "Object Shape"),
    Cho(51, "Shape Type", 11, 52, 0),
    Tex(60, "Texture Image", false),
    Flt(166, "Shape Orientation", 87, 45, 0, 0, kUnitAngleWrap),
    Flt(53, "Polygon Sides", 12, 6, 3, 16, kUnitInteger),
    Flt(110, "Polygon Roundness", 42, 20, -100, 100, kUnitPercent),
    Flt(111, "Blade Notching", 43, 0, -100, 100, kUnitPercent),
    Flt(55, "Smoothness", 17, 0, 0, 100, kUnitPercent),
    Flt(116, "Outline Intensity", 46, 0, -500, 500, kUnitPercent),
    Flt(114, "Outline Thickness", 44, 10, 0, 100, kUnitPercent),
    Flt(115, "Outline Feathering", 45, 25, 0, 100, kUnitPercent),
};

const ParamRow kIgnoreGlobalRotation[] = {Chk(64, "Ignore Global Rotation", 22, false)};
const ParamRow kConvexRoundness[] = {Flt(174, "Convex Roundness", 93, 0, 0, 100, kUnitPercent)};

// ---------------------------------------------------------------------------
// Each type's own rows.

const ParamRow kGlowControls[] = {
    Grp(80, "Glow Controls"),
    Flt(81, "Gamma", 29, 1, 0, 10, kUnitOneDecimal),
};

const ParamRow kStreakControls[] = {
    Grp(82, "Streak Controls"),
    Flt(142, "Length", 69, 40, 0, 500, kUnitOneDecimal),
    Flt(128, "Thickness", 67, 110, 0, 500, kUnitPercent),
    Flt(143, "Core Intensity", 68, 200, 0, 500, kUnitPercent),
    Flt(83, "Symmetry", 30, 100, 0, 100, kUnitPercent),
    Flt(84, "Fan Ends", 31, -100, -100, 1000, kUnitPercent),
    Flt(144, "Fan Feathering", 70, 50, 0, 100, kUnitPercent),
    Flt(85, "Replicator Copies", 32, 1, 1, 50, kUnitInteger),
    Flt(86, "Replicator Angle", 33, 180, 0, 360, kUnitAngle),
    Flt(87, "Scale Random", 34, 0, 0, 100, kUnitPercent),
    Flt(139, "Spacing Random", 65, 0, 0, 500, kUnitPercent),
    Flt(56, "Random Seed", 18, 5000, 0, 100000, kUnitInteger),
};

const ParamRow kMultiIrisControls[] = {
    Flt(90, "Color Random", 35, 25, 0, 100, kUnitPercent),
    Grp(70, "Multi Iris Controls"),
    Flt(54, "Spread", 13, 100, 0, 500, kUnitPercent),
    Flt(133, "Spread Random", 61, 20, 0, 200, kUnitPercent),
    Flt(57, "Number of Objects", 14, 25, 1, 250, kUnitInteger),
    Flt(58, "Scale Random", 15, 82.5f, 0, 100, kUnitPercent),
    Flt(59, "Brightness Random", 16, 25, 0, 100, kUnitPercent),
    Flt(117, "Rotation Random", 47, 0, 0, 100, kUnitPercent),
    Flt(118, "Offset Random", 48, 0, 0, 0, kUnitOneDecimal),
    Flt(56, "Random Seed", 18, 5000, 0, 100000, kUnitInteger),
};

const ParamRow kShimmerControls[] = {
    Grp(88, "Shimmer Controls"),
    Flt(122, "Complexity", 52, 65, 5, 250, kUnitInteger),
    Flt(123, "Detail", 53, 100, 0, 100, kUnitPercent),
    Flt(166, "Shape Orientation", 87, 0, 0, 0, kUnitAngleWrap),
    Flt(56, "Random Seed", 18, 5000, 0, 100000, kUnitInteger),
};

const ParamRow kRingControls[] = {
    Grp(127, "Ring Controls"),
    Flt(128, "Thickness", 56, 30, 0, 100, kUnitPercent),
    Flt(129, "Inside Feathering", 57, 25, 0, 100, kUnitPercent),
    Flt(130, "Outside Feathering", 58, 25, 0, 100, kUnitPercent),
};

// Hoop's controls and its short Circular Completion (no "Auto Rotate Completion").
const ParamRow kHoopControls[] = {
    Grp(172, "Hoop Controls"),
    Flt(122, "Complexity", 52, 300, 50, 1000, kUnitInteger),
    Chk(189, "Continuous", 104, true),
    Flt(123, "Detail", 53, 25, 0, 100, kUnitPercent),
    Flt(142, "Length", 67, 135, 0, 500, kUnitPercent),
    Flt(190, "Line Thickness", 105, 40, 0, 500, kUnitPercent),
    Flt(215, "Line Spacing", 120, 10, 0, 100, kUnitOneDecimal),
    Flt(56, "Random Seed", 18, 5000, 0, 100000, kUnitInteger),
    Grp(119, "Circular Completion"),
    Flt(134, "Completion", 49, 130, 0, 360, kUnitAngle),
    Flt(120, "Completion Feathering", 50, 100, 0, 100, kUnitPercent),
    Flt(121, "Completion Rotation", 60, 0, 0, 0, kUnitAngleWrap),
};

const ParamRow kGlintControls[] = {
    Grp(89, "Glint Controls"),
    Flt(122, "Complexity", 52, 100, 5, 500, kUnitInteger),
    Flt(142, "Length", 69, 250, 0, 500, kUnitOneDecimal),
    Flt(177, "Length Random", 94, 50, 0, 100, kUnitPercent),
    Flt(128, "Thickness", 67, 60, 1, 500, kUnitPercent),
    Flt(139, "Spacing Random", 65, 30, 0, 100, kUnitPercent),
    Flt(166, "Shape Orientation", 87, 0, 0, 0, kUnitAngleWrap),
    Flt(56, "Random Seed", 18, 5000, 0, 100000, kUnitInteger),
};

const ParamRow kSparkleControls[] = {
    Grp(176, "Sparkle Controls"),
    Flt(122, "Complexity", 52, 150, 3, 250, kUnitInteger),
    Flt(142, "Length", 69, 120, 0, 500, kUnitOneDecimal),
    Flt(177, "Length Random", 94, 80, 0, 100, kUnitPercent),
    Flt(128, "Thickness", 67, 50, 1, 500, kUnitPercent),
    Flt(199, "Thickness Random", 111, 20, 0, 100, kUnitPercent),
    Flt(59, "Brightness Random", 16, 20, 0, 100, kUnitPercent),
    Flt(54, "Spread", 13, 100, 0, 500, kUnitOneDecimal),
    Flt(178, "Spread Random", 95, 50, 0, 100, kUnitPercent),
    Flt(139, "Spacing Random", 65, 50, 0, 100, kUnitPercent),
    Flt(166, "Shape Orientation", 87, 0, 0, 0, kUnitAngleWrap),
    Flt(56, "Random Seed", 18, 5000, 0, 100000, kUnitInteger),
};

const ParamRow kSpikeBallControls[] = {
    Grp(197, "Spike Ball Controls"),
    Flt(122, "Complexity", 52, 20, 1, 100, kUnitInteger),
    Flt(142, "Length", 69, 100, 0, 500, kUnitOneDecimal),
    Flt(177, "Length Random", 94, 50, 0, 100, kUnitPercent),
    Flt(128, "Thickness", 67, 110, 1, 500, kUnitPercent),
    Flt(199, "Thickness Random", 111, 50, 0, 100, kUnitPercent),
    Flt(59, "Brightness Random", 16, 80, 0, 100, kUnitPercent),
    Flt(139, "Spacing Random", 65, 15, 0, 100, kUnitPercent),
    Flt(166, "Shape Orientation", 87, 0, 0, 0, kUnitAngleWrap),
    Flt(56, "Random Seed", 18, 5000, 0, 100000, kUnitInteger),
};

const ParamRow kCausticControls[] = {
    Grp(204, "Caustic Controls"),
    Flt(209, "Ring Brightness", 118, 100, 0, 500, kUnitPercent),
    Flt(210, "Ring Outline", 119, 5, 0, 100, kUnitPercent),
    Flt(205, "Core Brightness", 114, 100, 0, 500, kUnitPercent),
    Pnt(206, "Core Scale", 115, 100, 100, 0, 500, kUnitPercent, true),
    Flt(207, "Core Roundness", 116, 30, 0, 100, kUnitPercent),
    Flt(208, "Core Distortion", 117, 100, 0, 100, kUnitPercent),
};

const ParamRow kLensOrbsControls[] = {
    Flt(90, "Color Random", 35, 0, 0, 100, kUnitPercent),
    Grp(135, "Lens Orbs Controls"),
    Flt(57, "Number of Objects", 14, 60, 1, 1000, kUnitInteger),
    Flt(136, "Illumination Radius", 63, 50, 0, 1000, kUnitOneDecimal),
    Flt(58, "Scale Random", 15, 50, 0, 100, kUnitPercent),
    Flt(59, "Brightness Random", 16, 50, 0, 100, kUnitPercent),
    Flt(117, "Rotation Random", 47, 0, 0, 100, kUnitPercent),
    Flt(56, "Random Seed", 18, 5000, 0, 100000, kUnitInteger),
};

const ParamRow kRenderOnce[] = {Chk(138, "Render Once", 64, false)};

// ---------------------------------------------------------------------------
// Recipes: the building steps of each type, then the defaults that differ
// from the shared sections.

enum StepOp : uint8_t { kStepSection, kStepRows, kStepRotationAfter };
struct Step {
  StepOp op;
  int32_t arg;  // section number, or the id the rotation pair follows
  RowSpan rows;
};
constexpr Step Sec(int32_t n) { return {kStepSection, n, {nullptr, 0}}; }
template <size_t N>
constexpr Step Add(const ParamRow (&rows)[N]) {
  return {kStepRows, 0, {rows, N}};
}
constexpr int32_t kAfterScale = 1, kAfterDistance = 2;
constexpr Step RotationAfter(int32_t id) { return {kStepRotationAfter, id, {nullptr, 0}}; }

// A default that differs from the section's, applied to the first parameter
// with the id; the value follows the default.
struct DefaultChange {
  enum What : uint8_t { kFloat, kPoint, kInt } what;
  int32_t id;
  float x, y;
};
constexpr DefaultChange SetFloat(int32_t id, float v) { return {DefaultChange::kFloat, id, v, 0}; }
constexpr DefaultChange SetPoint(int32_t id, float x, float y) { return {DefaultChange::kPoint, id, x, y}; }
constexpr DefaultChange SetOn(int32_t id) { return {DefaultChange::kInt, id, 1, 0}; }

#define LV_N(a) (sizeof(a) / sizeof((a)[0]))

const Step kGlowSteps[] = {Sec(0), RotationAfter(kAfterDistance), Sec(1), Add(kGlowControls), Sec(4), Sec(3),
                           Sec(2), Add(kIgnoreGlobalRotation)};
const DefaultChange kGlowChanges[] = {SetFloat(0, 125), SetFloat(1, 25)};

const Step kStreakSteps[] = {Sec(0), RotationAfter(kAfterDistance), Sec(1), Add(kStreakControls), Sec(4), Sec(3),
                             Sec(2), Add(kIgnoreGlobalRotation)};

const Step kMultiIrisSteps[] = {Sec(0),      RotationAfter(kAfterDistance), Sec(1), Add(kMultiIrisControls),
                                Add(kShapeMultiIris), Add(kCompletionWithRandom), Sec(4), Sec(3), Sec(2),
                                Add(kIgnoreGlobalRotation), Add(kConvexRoundness)};
const DefaultChange kMultiIrisChanges[] = {SetFloat(1, 25)};

const Step kShimmerSteps[] = {Sec(0), RotationAfter(kAfterDistance), Sec(1), Sec(5), Add(kShimmerControls),
                              Add(kCompletion), Sec(4), Sec(3), Sec(2), Add(kIgnoreGlobalRotation)};
const DefaultChange kShimmerChanges[] = {SetFloat(0, 150)};

const Step kRingSteps[] = {Sec(0), RotationAfter(kAfterDistance), Sec(1), Add(kRingControls), Add(kCompletion),
                           Sec(4), Sec(3), Sec(2), Add(kIgnoreGlobalRotation), Add(kConvexRoundness)};

const Step kHoopSteps[] = {Sec(0), Sec(1), Sec(5), Add(kHoopControls), Sec(4), Sec(3), Sec(2)};
const DefaultChange kHoopChanges[] = {SetFloat(103, 180), SetFloat(8, 2), SetOn(10)};

const Step kGlintSteps[] = {Sec(0), RotationAfter(kAfterDistance), Sec(1), Sec(5), Add(kGlintControls),
                            Add(kCompletion), Sec(4), Sec(3), Sec(2), Add(kIgnoreGlobalRotation)};

const Step kSparkleSteps[] = {Sec(0), RotationAfter(kAfterScale), Sec(1), Sec(5), Add(kSparkleControls),
                              Add(kCompletion), Sec(4), Sec(3), Sec(2), Add(kIgnoreGlobalRotation)};

const Step kSpikeBallSteps[] = {Sec(0), RotationAfter(kAfterScale), Sec(1), Sec(5), Add(kSpikeBallControls),
                                Sec(4), Sec(3), Sec(2), Add(kIgnoreGlobalRotation)};
const DefaultChange kSpikeBallChanges[] = {SetFloat(0, 75)};

const Step kCausticSteps[] = {Sec(0), Sec(1), Add(kCausticControls), Sec(4), Sec(3), Sec(2)};
const DefaultChange kCausticChanges[] = {SetPoint(2, 200, 0)};

const Step kLensOrbsSteps[] = {Sec(0), RotationAfter(kAfterScale), Sec(1), Add(kLensOrbsControls),
                               Add(kShapeLensOrbs), Add(kCompletionWithRandom), Sec(4), Sec(3), Sec(2),
                               Add(kIgnoreGlobalRotation), Add(kRenderOnce)};
const DefaultChange kLensOrbsChanges[] = {SetFloat(0, 50), SetOn(10), SetOn(27)};

const Step kIrisSteps[] = {Sec(0), RotationAfter(kAfterDistance), Sec(1), Add(kShapeIris), Add(kCompletion),
                           Sec(4), Sec(3), Sec(2), Add(kIgnoreGlobalRotation), Add(kConvexRoundness)};
const DefaultChange kIrisChanges[] = {SetPoint(2, 200, 0)};

struct Recipe {
  int32_t type;
  int16_t nameText;
  int32_t paramCount;  // what the steps must produce (checked by the tests)
  const Step* steps;
  size_t stepCount;
  const DefaultChange* changes;
  size_t changeCount;
};

#define LV_RECIPE(type, text, count, steps) {type, text, count, steps, LV_N(steps), nullptr, 0}
#define LV_RECIPE_CHANGED(type, text, count, steps, changes) \
  {type, text, count, steps, LV_N(steps), changes, LV_N(changes)}

const Recipe kRecipes[] = {
    LV_RECIPE_CHANGED(kElementGlow, 8, 49, kGlowSteps, kGlowChanges),
    LV_RECIPE(kElementStreak, 9, 59, kStreakSteps),
    LV_RECIPE_CHANGED(kElementMultiIris, 11, 79, kMultiIrisSteps, kMultiIrisChanges),
    LV_RECIPE_CHANGED(kElementShimmer, 12, 62, kShimmerSteps, kShimmerChanges),
    LV_RECIPE(kElementRing, 13, 59, kRingSteps),
    LV_RECIPE_CHANGED(kElementHoop, 15, 58, kHoopSteps, kHoopChanges),
    LV_RECIPE(kElementGlint, 14, 65, kGlintSteps),
    LV_RECIPE(kElementSparkle, 175, 70, kSparkleSteps),
    LV_RECIPE_CHANGED(kElementSpikeBall, 196, 61, kSpikeBallSteps, kSpikeBallChanges),
    LV_RECIPE_CHANGED(kElementCaustic, 198, 50, kCausticSteps, kCausticChanges),
    LV_RECIPE_CHANGED(kElementLensOrbs, 16, 73, kLensOrbsSteps, kLensOrbsChanges),
    LV_RECIPE_CHANGED(kElementIris, 10, 66, kIrisSteps, kIrisChanges),
};

const Recipe* FindRecipe(int32_t type) {
  for (const Recipe& r : kRecipes)
    if (r.type == type) return &r;
  return nullptr;
}

void InsertRotationPair(FlareElement* e, int32_t afterId) {
  auto& list = e->params;
  size_t at = list.size();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].id == afterId) {
      at = i + 1;
      break;
    }
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
              {MakeParam(kRotationPair[0]), MakeParam(kRotationPair[1])});
}

void ApplyChange(FlareElement* e, const DefaultChange& c) {
  FlareParam* p = FindParam(e, c.id);
  if (p == nullptr) return;
  switch (c.what) {
    case DefaultChange::kFloat:
      if (p->kind == kParamFloat) p->def.f.defaultValue = p->value.f = c.x;
      break;
    case DefaultChange::kPoint:
      if (p->kind == kParamPoint) {
        p->def.point.defaultX = p->value.point.x = c.x;
        p->def.point.defaultY = p->value.point.y = c.y;
      }
      break;
    case DefaultChange::kInt:
      if (p->kind == kParamColor || p->kind == kParamCheckbox)
        p->def.color.defaultInt = p->value.color.color = static_cast<int32_t>(c.x);
      break;
  }
}

void BuildElement(FlareElement* e, const Recipe& r) {
  std::strncpy(e->name, UiText(r.nameText), sizeof e->name - 1);
  e->type = r.type;
  e->params.reserve(static_cast<size_t>(r.paramCount));
  for (size_t i = 0; i < r.stepCount; ++i) {
    const Step& s = r.steps[i];
    switch (s.op) {
      case kStepSection: AddParamSection(e, s.arg); break;
      case kStepRows: AppendRows(&e->params, s.rows); break;
      case kStepRotationAfter: InsertRotationPair(e, s.arg); break;
    }
  }
  for (size_t i = 0; i < r.changeCount; ++i) ApplyChange(e, r.changes[i]);
}

}  // namespace

const int32_t ElementPaletteOrder[13] = {1, 4, 15, 2, 5, 8, 11, 9, 6, 7, 12, 14, 0};

bool IsElementType(int32_t type) { return FindRecipe(type) != nullptr; }

const char* ElementTypeName(int32_t type) {
  const Recipe* r = FindRecipe(type);
  return UiText(r ? r->nameText : 0);
}

int32_t ElementParamCount(int32_t type) {
  const Recipe* r = FindRecipe(type);
  return r ? r->paramCount : 0;
}

FlareElement* AddElement(Flare* flare, int32_t type) {
  const Recipe* r = FindRecipe(type);
  if (r == nullptr || !IsUsableFlare(flare) || flare->elements.size() >= kMaxFlareElements) return nullptr;
  try {
    auto e = std::make_unique<FlareElement>();
    BuildElement(e.get(), *r);
    flare->elements.push_back(std::move(e));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return flare->elements.back().get();
}

namespace lvdoc {

std::vector<NamedSpan> ElementParamTables() {
  return {{"rotation pair", Span(kRotationPair)},
          {"completion", Span(kCompletion)},
          {"completion+random", Span(kCompletionWithRandom)},
          {"shape multi iris", Span(kShapeMultiIris)},
          {"shape lens orbs", Span(kShapeLensOrbs)},
          {"shape iris", Span(kShapeIris)},
          {"ignore global rotation", Span(kIgnoreGlobalRotation)},
          {"convex roundness", Span(kConvexRoundness)},
          {"glow", Span(kGlowControls)},
          {"streak", Span(kStreakControls)},
          {"multi iris", Span(kMultiIrisControls)},
          {"shimmer", Span(kShimmerControls)},
          {"ring", Span(kRingControls)},
          {"hoop", Span(kHoopControls)},
          {"glint", Span(kGlintControls)},
          {"sparkle", Span(kSparkleControls)},
          {"spike ball", Span(kSpikeBallControls)},
          {"caustic", Span(kCausticControls)},
          {"lens orbs", Span(kLensOrbsControls)},
          {"render once", Span(kRenderOnce)}};
}

std::vector<NamedSpan> AllParamTables() {
  std::vector<NamedSpan> all = GlobalParamTables();
  for (const NamedSpan& s : ElementParamTables()) all.push_back(s);
  return all;
}

}  // namespace lvdoc
