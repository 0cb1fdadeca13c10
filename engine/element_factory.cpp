/*
 * Builds each element type's parameter list from static tables. A type's recipe is a list of steps
 * run in order: a numbered shared section from AddParamSection, a row table from this file
 * appended whole, or the rotation pair inserted after the first parameter with a given id. After
 * all steps, the recipe's default changes overwrite both the default and the current value of the
 * first matching parameter. The registry rows, generated from the LV_ELEMENT_TYPES list, tie each
 * type code to its name text and recipe, and every public lookup searches them linearly.
 * AddElement builds into a separately owned element and appends it only when complete; the lvdoc
 * functions expose the row tables under labels.
 */
#include "engine/element_factory.h"

#include <cstring>
#include <new>

#include "engine/global_params.h"
#include "engine/param_ids.h"
#include "engine/param_rows.h"
#include "engine/ui_text.h"

using namespace lvdoc;

namespace {

// ---------------------------------------------------------------------------
// Recurring blocks shared by several element types.

const ParamRow kRotationPair[] = {
    Flt(20, "Rotation", pid::kRotation, 0, 0, 0, kUnitAngleWrap),
    Cho(104, "Auto Rotate", pid::kAutoRotate, 105, 0),
};

// kCompletion and kCompletionWithRandom differ only in the Rotation Random row, so a change to a
// shared row must be made in both, and again in the short copy inside kHoopControls.
const ParamRow kCompletion[] = {
    Grp(119, "Circular Completion"),
    Flt(134, "Completion", pid::kCompletion, 360, 0, 360, kUnitAngle),
    Flt(120, "Completion Feathering", pid::kCompletionFeathering, 0, 0, 100, kUnitPercent),
    Flt(121, "Completion Rotation", pid::kCompletionRotation, 0, 0, 0, kUnitAngleWrap),
    Cho(131, "Auto Rotate Completion", pid::kAutoRotateCompletion, 132, 1),
};

// Multi Iris and Lens Orbs: with "Rotation Random" (kCompletionRotationRandom).
const ParamRow kCompletionWithRandom[] = {
    Grp(119, "Circular Completion"),
    Flt(134, "Completion", pid::kCompletion, 360, 0, 360, kUnitAngle),
    Flt(120, "Completion Feathering", pid::kCompletionFeathering, 0, 0, 100, kUnitPercent),
    Flt(121, "Completion Rotation", pid::kCompletionRotation, 0, 0, 0, kUnitAngleWrap),
    Flt(117, "Rotation Random", pid::kCompletionRotationRandom, 0, 0, 100, kUnitPercent),
    Cho(131, "Auto Rotate Completion", pid::kAutoRotateCompletion, 132, 1),
};

// Object Shape, Multi Iris form (13 parameters).
const ParamRow kShapeMultiIris[] = {
    Grp(71, "Object Shape"),
    Cho(51, "Shape Type", pid::kShapeType, 52, 0),
    Tex(60, "Texture Image", false),
    Flt(166, "Shape Orientation", pid::kShapeOrientation, 45, 0, 0, kUnitAngleWrap),
    Flt(203, "Orientation Random", pid::kOrientationRandom, 0, 0, 100, kUnitPercent),
    Flt(53, "Polygon Sides", pid::kPolygonSides, 6, 3, 16, kUnitInteger),
    Flt(110, "Polygon Roundness", pid::kPolygonRoundness, 20, -100, 100, kUnitPercent),
    Flt(111, "Blade Notching", pid::kBladeNotching, 0, -100, 100, kUnitPercent),
    Flt(55, "Smoothness", pid::kSmoothness, 0, 0, 100, kUnitPercent),
    Flt(74, "Smoothness Random", pid::kSmoothnessRandom, 50, 0, 100, kUnitPercent),
    Flt(116, "Outline Intensity", pid::kOutlineIntensity, 0, -500, 500, kUnitPercent),
    Flt(114, "Outline Thickness", pid::kOutlineThickness, 10, 0, 100, kUnitPercent),
    Flt(115, "Outline Feathering", pid::kOutlineFeathering, 25, 0, 100, kUnitPercent),
};

// Object Shape, Lens Orbs form (12 parameters).
const ParamRow kShapeLensOrbs[] = {
    Grp(71, "Object Shape"),
    Cho(51, "Shape Type", pid::kShapeType, 52, 1),
    Tex(60, "Texture Image", false),
    Flt(166, "Shape Orientation", pid::kShapeOrientation, 0, 0, 0, kUnitAngleWrap),
    Flt(53, "Polygon Sides", pid::kPolygonSides, 5, 3, 16, kUnitInteger),
    Flt(110, "Polygon Roundness", pid::kPolygonRoundness, 20, 0, 100, kUnitPercent),
    Flt(111, "Blade Notching", pid::kBladeNotching, 0, -100, 100, kUnitPercent),
    Flt(55, "Smoothness", pid::kSmoothness, 5, 0, 100, kUnitPercent),
    Flt(74, "Smoothness Random", pid::kSmoothnessRandom, 100, 0, 100, kUnitPercent),
    Flt(116, "Outline Intensity", pid::kOutlineIntensity, 0, -500, 500, kUnitPercent),
    Flt(114, "Outline Thickness", pid::kOutlineThickness, 10, 0, 100, kUnitPercent),
    Flt(115, "Outline Feathering", pid::kOutlineFeathering, 25, 0, 100, kUnitPercent),
};

// Object Shape, Iris form (11 parameters: no "Orientation Random", no "Smoothness Random").
const ParamRow kShapeIris[] = {
    Grp(71, "Object Shape"),
    Cho(51, "Shape Type", pid::kShapeType, 52, 0),
    Tex(60, "Texture Image", false),
    Flt(166, "Shape Orientation", pid::kShapeOrientation, 45, 0, 0, kUnitAngleWrap),
    Flt(53, "Polygon Sides", pid::kPolygonSides, 6, 3, 16, kUnitInteger),
    Flt(110, "Polygon Roundness", pid::kPolygonRoundness, 20, -100, 100, kUnitPercent),
    Flt(111, "Blade Notching", pid::kBladeNotching, 0, -100, 100, kUnitPercent),
    Flt(55, "Smoothness", pid::kSmoothness, 0, 0, 100, kUnitPercent),
    Flt(116, "Outline Intensity", pid::kOutlineIntensity, 0, -500, 500, kUnitPercent),
    Flt(114, "Outline Thickness", pid::kOutlineThickness, 10, 0, 100, kUnitPercent),
    Flt(115, "Outline Feathering", pid::kOutlineFeathering, 25, 0, 100, kUnitPercent),
};

// One-row tables, so that a single parameter can be added through Add like any other block.
const ParamRow kIgnoreGlobalRotation[] = {Chk(64, "Ignore Global Rotation", pid::kIgnoreGlobalRotation, false)};
const ParamRow kConvexRoundness[] = {Flt(174, "Convex Roundness", pid::kConvexRoundness, 0, 0, 100, kUnitPercent)};

// ---------------------------------------------------------------------------
// Each type's own rows.

const ParamRow kGlowControls[] = {
    Grp(80, "Glow Controls"),
    Flt(81, "Gamma", pid::kGamma, 1, 0, 10, kUnitOneDecimal),
};

// Its Scale Random uses its own id, kStreakScaleRandom, not the kScaleRandom of the Multi Iris and
// Lens Orbs tables, so a lookup by kScaleRandom does not find it.
const ParamRow kStreakControls[] = {
    Grp(82, "Streak Controls"),
    Flt(142, "Length", pid::kLength, 40, 0, 500, kUnitOneDecimal),
    Flt(128, "Thickness", pid::kThickness, 110, 0, 500, kUnitPercent),
    Flt(143, "Core Intensity", pid::kCoreIntensity, 200, 0, 500, kUnitPercent),
    Flt(83, "Symmetry", pid::kSymmetry, 100, 0, 100, kUnitPercent),
    Flt(84, "Fan Ends", pid::kFanEnds, -100, -100, 1000, kUnitPercent),
    Flt(144, "Fan Feathering", pid::kFanFeathering, 50, 0, 100, kUnitPercent),
    Flt(85, "Replicator Copies", pid::kReplicatorCopies, 1, 1, 50, kUnitInteger),
    Flt(86, "Replicator Angle", pid::kReplicatorAngle, 180, 0, 360, kUnitAngle),
    Flt(87, "Scale Random", pid::kStreakScaleRandom, 0, 0, 100, kUnitPercent),
    Flt(139, "Spacing Random", pid::kSpacingRandom, 0, 0, 500, kUnitPercent),
    Flt(56, "Random Seed", pid::kSeed, 5000, 0, 100000, kUnitInteger),
};

// Color Random comes before the group heading row, so in the element's list it directly follows
// the parameters of the previous step (Sec(1) in the recipe), not the Multi Iris Controls heading.
// Rotation Random here is kRotationRandom, distinct from the kCompletionRotationRandom this type
// also gets through kCompletionWithRandom.
const ParamRow kMultiIrisControls[] = {
    Flt(90, "Color Random", pid::kColorRandom, 25, 0, 100, kUnitPercent),
    Grp(70, "Multi Iris Controls"),
    Flt(54, "Spread", pid::kSpread, 100, 0, 500, kUnitPercent),
    Flt(133, "Spread Random", pid::kSpreadRandom, 20, 0, 200, kUnitPercent),
    Flt(57, "Number of Objects", pid::kObjectCount, 25, 1, 250, kUnitInteger),
    Flt(58, "Scale Random", pid::kScaleRandom, 82.5f, 0, 100, kUnitPercent),
    Flt(59, "Brightness Random", pid::kBrightnessRandom, 25, 0, 100, kUnitPercent),
    Flt(117, "Rotation Random", pid::kRotationRandom, 0, 0, 100, kUnitPercent),
    Flt(118, "Offset Random", pid::kOffsetRandom, 0, 0, 0, kUnitOneDecimal),
    Flt(56, "Random Seed", pid::kSeed, 5000, 0, 100000, kUnitInteger),
};

// Shimmer, Glint, Sparkle and Spike Ball carry Shape Orientation in their own tables, since their
// recipes add no Object Shape table.
const ParamRow kShimmerControls[] = {
    Grp(88, "Shimmer Controls"),
    Flt(122, "Complexity", pid::kComplexity, 65, 5, 250, kUnitInteger),
    Flt(123, "Detail", pid::kDetail, 100, 0, 100, kUnitPercent),
    Flt(166, "Shape Orientation", pid::kShapeOrientation, 0, 0, 0, kUnitAngleWrap),
    Flt(56, "Random Seed", pid::kSeed, 5000, 0, 100000, kUnitInteger),
};

// Thickness here is kRingThickness, so it shares no id with the kThickness rows of other types,
// although it shows the same text.
const ParamRow kRingControls[] = {
    Grp(127, "Ring Controls"),
    Flt(128, "Thickness", pid::kRingThickness, 30, 0, 100, kUnitPercent),
    Flt(129, "Inside Feathering", pid::kInsideFeathering, 25, 0, 100, kUnitPercent),
    Flt(130, "Outside Feathering", pid::kOutsideFeathering, 25, 0, 100, kUnitPercent),
};

// Hoop's controls and its short Circular Completion (no "Auto Rotate Completion").
const ParamRow kHoopControls[] = {
    Grp(172, "Hoop Controls"),
    Flt(122, "Complexity", pid::kComplexity, 300, 50, 1000, kUnitInteger),
    Chk(189, "Continuous", pid::kContinuous, true),
    Flt(123, "Detail", pid::kDetail, 25, 0, 100, kUnitPercent),
    Flt(142, "Length", pid::kThickness, 135, 0, 500, kUnitPercent),
    Flt(190, "Line Thickness", pid::kLineThickness, 40, 0, 500, kUnitPercent),
    Flt(215, "Line Spacing", pid::kLineSpacing, 10, 0, 100, kUnitOneDecimal),
    Flt(56, "Random Seed", pid::kSeed, 5000, 0, 100000, kUnitInteger),
    Grp(119, "Circular Completion"),
    Flt(134, "Completion", pid::kCompletion, 130, 0, 360, kUnitAngle),
    Flt(120, "Completion Feathering", pid::kCompletionFeathering, 100, 0, 100, kUnitPercent),
    Flt(121, "Completion Rotation", pid::kCompletionRotation, 0, 0, 0, kUnitAngleWrap),
};

const ParamRow kGlintControls[] = {
    Grp(89, "Glint Controls"),
    Flt(122, "Complexity", pid::kComplexity, 100, 5, 500, kUnitInteger),
    Flt(142, "Length", pid::kLength, 250, 0, 500, kUnitOneDecimal),
    Flt(177, "Length Random", pid::kLengthRandom, 50, 0, 100, kUnitPercent),
    Flt(128, "Thickness", pid::kThickness, 60, 1, 500, kUnitPercent),
    Flt(139, "Spacing Random", pid::kSpacingRandom, 30, 0, 100, kUnitPercent),
    Flt(166, "Shape Orientation", pid::kShapeOrientation, 0, 0, 0, kUnitAngleWrap),
    Flt(56, "Random Seed", pid::kSeed, 5000, 0, 100000, kUnitInteger),
};

// Spread Random has kSparkleSpreadRandom, separate from the kSpreadRandom of Multi Iris.
const ParamRow kSparkleControls[] = {
    Grp(176, "Sparkle Controls"),
    Flt(122, "Complexity", pid::kComplexity, 150, 3, 250, kUnitInteger),
    Flt(142, "Length", pid::kLength, 120, 0, 500, kUnitOneDecimal),
    Flt(177, "Length Random", pid::kLengthRandom, 80, 0, 100, kUnitPercent),
    Flt(128, "Thickness", pid::kThickness, 50, 1, 500, kUnitPercent),
    Flt(199, "Thickness Random", pid::kThicknessRandom, 20, 0, 100, kUnitPercent),
    Flt(59, "Brightness Random", pid::kBrightnessRandom, 20, 0, 100, kUnitPercent),
    Flt(54, "Spread", pid::kSpread, 100, 0, 500, kUnitOneDecimal),
    Flt(178, "Spread Random", pid::kSparkleSpreadRandom, 50, 0, 100, kUnitPercent),
    Flt(139, "Spacing Random", pid::kSpacingRandom, 50, 0, 100, kUnitPercent),
    Flt(166, "Shape Orientation", pid::kShapeOrientation, 0, 0, 0, kUnitAngleWrap),
    Flt(56, "Random Seed", pid::kSeed, 5000, 0, 100000, kUnitInteger),
};

const ParamRow kSpikeBallControls[] = {
    Grp(197, "Spike Ball Controls"),
    Flt(122, "Complexity", pid::kComplexity, 20, 1, 100, kUnitInteger),
    Flt(142, "Length", pid::kLength, 100, 0, 500, kUnitOneDecimal),
    Flt(177, "Length Random", pid::kLengthRandom, 50, 0, 100, kUnitPercent),
    Flt(128, "Thickness", pid::kThickness, 110, 1, 500, kUnitPercent),
    Flt(199, "Thickness Random", pid::kThicknessRandom, 50, 0, 100, kUnitPercent),
    Flt(59, "Brightness Random", pid::kBrightnessRandom, 80, 0, 100, kUnitPercent),
    Flt(139, "Spacing Random", pid::kSpacingRandom, 15, 0, 100, kUnitPercent),
    Flt(166, "Shape Orientation", pid::kShapeOrientation, 0, 0, 0, kUnitAngleWrap),
    Flt(56, "Random Seed", pid::kSeed, 5000, 0, 100000, kUnitInteger),
};

// Core Scale is the only Point row among this file's tables.
const ParamRow kCausticControls[] = {
    Grp(204, "Caustic Controls"),
    Flt(209, "Ring Brightness", pid::kRingBrightness, 100, 0, 500, kUnitPercent),
    Flt(210, "Ring Outline", pid::kRingOutline, 5, 0, 100, kUnitPercent),
    Flt(205, "Core Brightness", pid::kCoreBrightness, 100, 0, 500, kUnitPercent),
    Pnt(206, "Core Scale", pid::kCoreScale, 100, 100, 0, 500, kUnitPercent, true),
    Flt(207, "Core Roundness", pid::kCoreRoundness, 30, 0, 100, kUnitPercent),
    Flt(208, "Core Distortion", pid::kCoreDistortion, 100, 0, 100, kUnitPercent),
};

// As in Multi Iris, Color Random precedes the heading row and so follows the previous step's
// parameters.
const ParamRow kLensOrbsControls[] = {
    Flt(90, "Color Random", pid::kColorRandom, 0, 0, 100, kUnitPercent),
    Grp(135, "Lens Orbs Controls"),
    Flt(57, "Number of Objects", pid::kObjectCount, 60, 1, 1000, kUnitInteger),
    Flt(136, "Illumination Radius", pid::kLensRadius, 50, 0, 1000, kUnitOneDecimal),
    Flt(58, "Scale Random", pid::kScaleRandom, 50, 0, 100, kUnitPercent),
    Flt(59, "Brightness Random", pid::kBrightnessRandom, 50, 0, 100, kUnitPercent),
    Flt(117, "Rotation Random", pid::kRotationRandom, 0, 0, 100, kUnitPercent),
    Flt(56, "Random Seed", pid::kSeed, 5000, 0, 100000, kUnitInteger),
};

const ParamRow kRenderOnce[] = {Chk(138, "Render Once", pid::kRenderOnce, false)};

// ---------------------------------------------------------------------------
// Recipes: the building steps of each type, then the defaults that differ
// from the shared sections.

enum StepOp : uint8_t { kStepSection, kStepRows, kStepRotationAfter };
// op selects which field BuildElement reads; the field it does not use stays zero or empty.
struct Step {
  StepOp op;
  int32_t arg;  // section number, or the id the rotation pair follows
  RowSpan rows;
};
// Add deduces the row count from the array, so a table can grow without any recipe being edited.
constexpr Step Sec(int32_t n) { return {kStepSection, n, {nullptr, 0}}; }
template <size_t N>
constexpr Step Add(const ParamRow (&rows)[N]) {
  return {kStepRows, 0, {rows, N}};
}
// The two anchors for the rotation pair: Scale for Sparkle, Spike Ball and Lens Orbs, and Distance
// for the other types that have the pair.
constexpr int32_t kAfterScale = pid::kScale, kAfterDistance = pid::kDistance;
constexpr Step RotationAfter(int32_t id) { return {kStepRotationAfter, id, {nullptr, 0}}; }

// A default that differs from the section's, applied to the first parameter
// with the id; the value follows the default.
struct DefaultChange {
  // what decides which fields are used and which parameter kinds accept the change; a parameter of
  // another kind is skipped, not converted.
  enum What : uint8_t { kFloat, kPoint, kInt } what;
  int32_t id;
  float x, y;
};
constexpr DefaultChange SetFloat(int32_t id, float v) { return {DefaultChange::kFloat, id, v, 0}; }
constexpr DefaultChange SetPoint(int32_t id, float x, float y) { return {DefaultChange::kPoint, id, x, y}; }
// SetOn keeps the 1 in x; ApplyChange turns it into an int.
constexpr DefaultChange SetOn(int32_t id) { return {DefaultChange::kInt, id, 1, 0}; }

// Must be given an array, not a pointer, to yield an element count.
#define LV_N(a) (sizeof(a) / sizeof((a)[0]))

// Steps run in the listed order and each appends at the end, so sections appear as written: here
// section 4's parameters come before section 3's and section 2's, and the Ignore Global Rotation
// row comes last.
const Step kGlowSteps[] = {Sec(0), RotationAfter(kAfterDistance), Sec(1), Add(kGlowControls), Sec(4), Sec(3),
                           Sec(2), Add(kIgnoreGlobalRotation)};
const DefaultChange kGlowChanges[] = {SetFloat(pid::kBrightness, 125), SetFloat(pid::kScale, 25)};

const Step kStreakSteps[] = {Sec(0), RotationAfter(kAfterDistance), Sec(1), Add(kStreakControls), Sec(4), Sec(3),
                             Sec(2), Add(kIgnoreGlobalRotation)};

const Step kMultiIrisSteps[] = {Sec(0),      RotationAfter(kAfterDistance), Sec(1), Add(kMultiIrisControls),
                                Add(kShapeMultiIris), Add(kCompletionWithRandom), Sec(4), Sec(3), Sec(2),
                                Add(kIgnoreGlobalRotation), Add(kConvexRoundness)};
const DefaultChange kMultiIrisChanges[] = {SetFloat(pid::kScale, 25)};

const Step kShimmerSteps[] = {Sec(0), RotationAfter(kAfterDistance), Sec(1), Sec(5), Add(kShimmerControls),
                              Add(kCompletion), Sec(4), Sec(3), Sec(2), Add(kIgnoreGlobalRotation)};
const DefaultChange kShimmerChanges[] = {SetFloat(pid::kBrightness, 150)};

const Step kRingSteps[] = {Sec(0), RotationAfter(kAfterDistance), Sec(1), Add(kRingControls), Add(kCompletion),
                           Sec(4), Sec(3), Sec(2), Add(kIgnoreGlobalRotation), Add(kConvexRoundness)};

// Hoop gets no rotation pair and no Ignore Global Rotation row; Sec(5) precedes its own controls,
// as it does for Shimmer, Glint, Sparkle and Spike Ball.
const Step kHoopSteps[] = {Sec(0), Sec(1), Sec(5), Add(kHoopControls), Sec(4), Sec(3), Sec(2)};
const DefaultChange kHoopChanges[] = {SetFloat(pid::kHoopDistance, 180), SetFloat(pid::kAspectRatio, 2),
                                      SetOn(pid::kIgnorePerspective)};

const Step kGlintSteps[] = {Sec(0), RotationAfter(kAfterDistance), Sec(1), Sec(5), Add(kGlintControls),
                            Add(kCompletion), Sec(4), Sec(3), Sec(2), Add(kIgnoreGlobalRotation)};

const Step kSparkleSteps[] = {Sec(0), RotationAfter(kAfterScale), Sec(1), Sec(5), Add(kSparkleControls),
                              Add(kCompletion), Sec(4), Sec(3), Sec(2), Add(kIgnoreGlobalRotation)};

const Step kSpikeBallSteps[] = {Sec(0), RotationAfter(kAfterScale), Sec(1), Sec(5), Add(kSpikeBallControls),
                                Sec(4), Sec(3), Sec(2), Add(kIgnoreGlobalRotation)};
const DefaultChange kSpikeBallChanges[] = {SetFloat(pid::kBrightness, 75)};

// Caustic has no rotation pair and no completion rows.
const Step kCausticSteps[] = {Sec(0), Sec(1), Add(kCausticControls), Sec(4), Sec(3), Sec(2)};
const DefaultChange kCausticChanges[] = {SetPoint(pid::kDistance, 200, 0)};

const Step kLensOrbsSteps[] = {Sec(0), RotationAfter(kAfterScale), Sec(1), Add(kLensOrbsControls),
                               Add(kShapeLensOrbs), Add(kCompletionWithRandom), Sec(4), Sec(3), Sec(2),
                               Add(kIgnoreGlobalRotation), Add(kRenderOnce)};
const DefaultChange kLensOrbsChanges[] = {SetFloat(pid::kBrightness, 50), SetOn(pid::kIgnorePerspective),
                                          SetOn(pid::kIgnoreGlobalScale)};

// Iris has no controls table of its own, so its Object Shape rows directly follow Sec(1).
const Step kIrisSteps[] = {Sec(0), RotationAfter(kAfterDistance), Sec(1), Add(kShapeIris), Add(kCompletion),
                           Sec(4), Sec(3), Sec(2), Add(kIgnoreGlobalRotation), Add(kConvexRoundness)};
const DefaultChange kIrisChanges[] = {SetPoint(pid::kDistance, 200, 0)};

// One type's recipe: what its steps must produce (checked by the tests),
// the steps and the default changes.
struct Recipe {
  int32_t paramCount;
  const Step* steps;
  size_t stepCount;
  const DefaultChange* changes;
  size_t changeCount;
};

// Both macros paste the name to find kNameSteps and, for LV_RECIPE_CHANGED, kNameChanges.
// LV_RECIPE leaves the change list null with a count of 0, which BuildElement's change loop never
// reads.
#define LV_RECIPE(name, count) \
  constexpr Recipe k##name##Recipe = {count, k##name##Steps, LV_N(k##name##Steps), nullptr, 0}
#define LV_RECIPE_CHANGED(name, count)                                                  \
  constexpr Recipe k##name##Recipe = {count, k##name##Steps, LV_N(k##name##Steps), k##name##Changes, \
                                      LV_N(k##name##Changes)}

// Glow's 49, for example, is what its eight steps must add up to, with the rotation pair counting
// as two.
LV_RECIPE_CHANGED(Glow, 49);
LV_RECIPE(Streak, 59);
LV_RECIPE_CHANGED(MultiIris, 79);
LV_RECIPE_CHANGED(Shimmer, 62);
LV_RECIPE(Ring, 59);
LV_RECIPE_CHANGED(Hoop, 58);
LV_RECIPE(Glint, 65);
LV_RECIPE(Sparkle, 70);
LV_RECIPE_CHANGED(SpikeBall, 61);
LV_RECIPE_CHANGED(Caustic, 50);
LV_RECIPE_CHANGED(LensOrbs, 73);
LV_RECIPE_CHANGED(Iris, 66);

// The registry's rows as the factory sees them.
struct FactoryRow {
  int32_t type;
  int16_t nameText;
  const Recipe* recipe;
};
// Each entry of LV_ELEMENT_TYPES becomes one row, and the cpu and gpu arguments are dropped. Each
// listed name needs a matching kNameRecipe constant in this file, or the table does not compile.
#define LV_FACTORY_ROW(name, code, text, cpu, gpu) {code, text, &k##name##Recipe},
constexpr FactoryRow kFactoryRows[] = {LV_ELEMENT_TYPES(LV_FACTORY_ROW)};
#undef LV_FACTORY_ROW

// Linear search in which the first row with the code wins. An unknown code gives null, which the
// public lookups turn into their not-a-type answers.
const FactoryRow* FindRow(int32_t type) {
  for (const FactoryRow& r : kFactoryRows)
    if (r.type == type) return &r;
  return nullptr;
}

// Inserts the two rotation rows right after the first parameter with afterId, or at the end if no
// parameter has that id yet, so the anchor's step must come earlier. Example: for [A, Distance, B]
// the match is at 1, at becomes 2, and the list becomes [A, Distance, Rotation, Auto Rotate, B].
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

// Sets the default and the current value together, so the new element starts at the changed value
// and a reset returns to it. Only the first parameter with the id is touched; a missing id, or a
// kind that does not match what, is skipped. kInt writes through the colour member for both colour
// and checkbox parameters.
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

// Copies at most size - 1 bytes of the type's name and sets the type, then runs the steps and the
// changes.
void BuildElement(FlareElement* e, const FactoryRow& row) {
  const Recipe& r = *row.recipe;
  std::strncpy(e->name, UiText(row.nameText), sizeof e->name - 1);
  e->type = row.type;
  // When paramCount matches what the steps add, the list never reallocates while it is built.
  // reserve can throw bad_alloc, which AddElement catches.
  e->params.reserve(static_cast<size_t>(r.paramCount));
  for (size_t i = 0; i < r.stepCount; ++i) {
    const Step& s = r.steps[i];
    switch (s.op) {
      case kStepSection: AddParamSection(e, s.arg); break;
      case kStepRows: AppendRows(&e->params, s.rows); break;
      case kStepRotationAfter: InsertRotationPair(e, s.arg); break;
    }
  }
  // Changes come after all steps so that every parameter they target, from any section or table,
  // is already present.
  for (size_t i = 0; i < r.changeCount; ++i) ApplyChange(e, r.changes[i]);
}

}  // namespace

const int32_t ElementPaletteOrder[13] = {1, 4, 15, 2, 5, 8, 11, 9, 6, 7, 12, 14, 0};

bool IsElementType(int32_t type) { return FindRow(type) != nullptr; }

// For a code with no row, UiText is asked for entry 0 instead.
const char* ElementTypeName(int32_t type) {
  const FactoryRow* r = FindRow(type);
  return UiText(r ? r->nameText : 0);
}

int32_t ElementParamCount(int32_t type) {
  const FactoryRow* r = FindRow(type);
  return r ? r->recipe->paramCount : 0;
}

// Rejects an unknown type, an unusable flare and a full stack before building. The element lives
// in a unique_ptr while BuildElement runs, so a bad_alloc anywhere frees it. It joins the flare
// only through the final push_back, so the flare changes only once the whole element is ready.
FlareElement* AddElement(Flare* flare, int32_t type) {
  const FactoryRow* r = FindRow(type);
  if (r == nullptr || !IsUsableFlare(flare) || flare->elements.size() >= kMaxFlareElements) return nullptr;
  try {
    auto e = std::make_unique<FlareElement>();
    BuildElement(e.get(), *r);
    flare->elements.push_back(std::move(e));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // back() is the element just appended, and the flare keeps ownership of it.
  return flare->elements.back().get();
}

namespace lvdoc {

// Labels each row table of this file. The rotation pair is included even though recipes reach it
// only through RotationAfter.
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

// Global tables come first, then the element tables in the order ElementParamTables gives them.
std::vector<NamedSpan> AllParamTables() {
  std::vector<NamedSpan> all = GlobalParamTables();
  for (const NamedSpan& s : ElementParamTables()) all.push_back(s);
  return all;
}

}  // namespace lvdoc
