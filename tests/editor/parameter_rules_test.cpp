// The parameter panel's rules on real parameter lists (the factory's
// elements and the flare's global list): greying, the swatch's switch of
// "Color Source", the row menu's paste item, pasting with the destination's
// limits, group reset and paste, and "Paste Settings".
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/1_core/parameter_rules.h"
#include "engine/element_factory.h"
#include "engine/flare_document.h"

namespace {

// Looks up a parameter by id and records a non-fatal failure when it is absent. On a miss it
// returns one static default parameter so the calling case can keep running. That dummy is shared,
// so a write made through it after one miss is still there at the next miss.
FlareParam& Param(FlareElement* owner, int32_t id) {
  FlareParam* p = FindParam(owner, id);
  EXPECT_NE(p, nullptr) << "id " << id;
  static FlareParam none{};
  return p ? *p : none;
}

// Scans the list in order and returns the index of the first parameter whose name matches exactly;
// rows with a null name are skipped. On a miss it records a failure and returns the list's size, a
// position one past the last row.
size_t PositionOf(const FlareElement& owner, const char* name) {
  for (size_t i = 0; i < owner.params.size(); ++i)
    if (owner.params[i].name && std::strcmp(owner.params[i].name, name) == 0) return i;
  ADD_FAILURE() << "no parameter " << name;
  return owner.params.size();
}

// Sets a Choice parameter by writing its index field.
void SetChoice(FlareElement* owner, int32_t id, int32_t value) {
  Param(owner, id).value.index = value;
}

// The stale mask every case starts from: a parameter no rule covers keeps it.
constexpr uint8_t kUntouched = 0x7F;

// One greying case: build a list of `type`, apply `set`, refresh the masks, then compare each
// listed id with its expected disabledMask. 0 means fully enabled, 0xFF fully greyed, and 2 greys
// only the y component.
struct GreyingCase {
  const char* name;
  int32_t type;  // kFlareGlobalType: the flare's global list
  std::function<void(FlareElement*)> set;
  std::vector<std::pair<int32_t, uint8_t>> masks;  // id, expected disabledMask
};

// Each case checks only the ids it lists; rows not listed may hold any mask.
TEST(ParameterRules, GreyingFollowsTheValuesOfTheShownList) {
  const GreyingCase cases[] = {
      {"Translation Free greys only Distance's y",
       kElementGlow,
       [](FlareElement* e) { SetChoice(e, pid::kTranslation, 0); },
       {{pid::kDistance, 2}, {pid::kCustomTranslation, 0xFF}}},
      {"Translation Custom enables Custom Translation",
       kElementGlow,
       [](FlareElement* e) { SetChoice(e, pid::kTranslation, 4); },
       {{pid::kDistance, 0}, {pid::kCustomTranslation, 0}}},
      {"Color Source Global",
       kElementGlow,
       [](FlareElement* e) { SetChoice(e, pid::kColorSource, 0); },
       {{pid::kColor, 0xFF}, {pid::kColor2, 0xFF}, {pid::kGradientLoops, 0xFF}, {pid::kReverseGradient, 0xFF}}},
      {"Color Source Custom",
       kElementGlow,
       [](FlareElement* e) { SetChoice(e, pid::kColorSource, 1); },
       {{pid::kColor, 0}, {pid::kColor2, 0xFF}, {pid::kGradientOffset, 0xFF}}},
      {"Color Source Spectrum",
       kElementGlow,
       [](FlareElement* e) { SetChoice(e, pid::kColorSource, 2); },
       {{pid::kColor, 0xFF}, {pid::kColor2, 0xFF}, {pid::kGradientLoops, 0}}},
      {"Color Source Gradient",
       kElementGlow,
       [](FlareElement* e) { SetChoice(e, pid::kColorSource, 3); },
       {{pid::kColor, 0}, {pid::kColor2, 0}, {pid::kGradientLoops, 0}, {pid::kReverseGradient, 0}}},
      {"Trigger From Border",
       kElementGlow,
       [](FlareElement* e) { SetChoice(e, pid::kTriggerType, 0); },
       {{pid::kBorderWidth, 0}, {pid::kOneWayColor, 0}}},
      {"Trigger not From Border",
       kElementGlow,
       [](FlareElement* e) { SetChoice(e, pid::kTriggerType, 1); },
       {{pid::kBorderWidth, 0xFF},
        {pid::kInnerFalloff, 0xFF},
        {pid::kOneWayScale, 0xFF},
        {pid::kOneWayBrightness, 0xFF},
        {pid::kOneWayColor, 0xFF}}},
      {"Shape Type Polygon",
       kElementMultiIris,
       [](FlareElement* e) { SetChoice(e, pid::kShapeType, 0); },
       {{pid::kTextureImage, 0xFF}, {pid::kPolygonSides, 0}, {pid::kSmoothness, 0}, {pid::kShapeOrientation, 0}}},
      {"Shape Type Circle",
       kElementMultiIris,
       [](FlareElement* e) { SetChoice(e, pid::kShapeType, 1); },
       {{pid::kTextureImage, 0xFF},
        {pid::kPolygonSides, 0xFF},
        {pid::kBladeNotching, 0xFF},
        {pid::kShapeOrientation, 0xFF},
        {pid::kOutlineFeathering, 0}}},
      {"Shape Type Texture; an element's texture None leaves Scale alone",
       kElementMultiIris,
       [](FlareElement* e) {
         // Texture shape with the element's texture index at 0. Scale, Offset and Brightness keep
         // the stale mask, so no rule writes them in an element's list. In the global list, a lens
         // texture of None does grey Scale and Offset.
         SetChoice(e, pid::kShapeType, 2);
         // An element's texture keeps its choice in value.texture.index. The lens texture of the
         // global list is set through value.index in the next cases.
         Param(e, pid::kTextureImage).value.texture.index = 0;
       },
       {{pid::kTextureImage, 0},
        {pid::kPolygonRoundness, 0xFF},
        {pid::kSmoothness, 0xFF},
        {pid::kSmoothnessRandom, 0xFF},
        {pid::kOutlineIntensity, 0xFF},
        {pid::kOutlineThickness, 0xFF},
        {pid::kScale, kUntouched},
        {pid::kOffset, kUntouched},
        {pid::kBrightness, kUntouched}}},
      {"lens texture None",
       kFlareGlobalType,
       [](FlareElement* e) { Param(e, pid::kTextureImage).value.index = 0; },
       {{pid::kScale, 0xFF},
        {pid::kOffset, 0xFF},
        {pid::kLensRadius, 0xFF},
        {pid::kLensBrightness, 0xFF},
        {pid::kLensFalloff, 0xFF},
        {pid::kBrightness, kUntouched}}},
      {"lens texture chosen",
       kFlareGlobalType,
       [](FlareElement* e) { Param(e, pid::kTextureImage).value.index = 2; },
       {{pid::kScale, 0}, {pid::kLensFalloff, 0}}},
      {"Aberration None, Matte None",
       kFlareGlobalType,
       [](FlareElement* e) {
         // Both controlling choices are set before a single refresh, so one refresh must apply the
         // aberration rules and the matte rules independently.
         SetChoice(e, pid::kAberrationType, 0);
         SetChoice(e, pid::kMatteShape, 0);
       },
       {{pid::kAberrationSpread, 0xFF},
        {pid::kAberrationIntensity, 0xFF},
        {pid::kMatteStartRange, 0xFF},
        {pid::kMatteFadeAmount, 0xFF}}},
      {"Aberration and Matte chosen",
       kFlareGlobalType,
       [](FlareElement* e) {
         // Choice 1 for both enables the dependents that the previous case greyed.
         SetChoice(e, pid::kAberrationType, 1);
         SetChoice(e, pid::kMatteShape, 1);
       },
       {{pid::kAberrationSpread, 0}, {pid::kAberrationIntensity, 0}, {pid::kMatteStartRange, 0}}},
      {"Animation off",
       kElementShimmer,
       [](FlareElement* e) { Param(e, pid::kAnimationEnable).value.check.state = 0; },
       {{pid::kAnimationSpeed, 0xFF}, {pid::kAnimationAmount, 0xFF}}},
      {"Animation on",
       kElementShimmer,
       [](FlareElement* e) { Param(e, pid::kAnimationEnable).value.check.state = 1; },
       {{pid::kAnimationSpeed, 0}, {pid::kAnimationAmount, 0}}},
  };
  // Every case gets a fresh Flare, so edits made by one case never reach the next.
  for (const GreyingCase& c : cases) {
    // Tags any failure with the case's name so the failing row can be identified.
    SCOPED_TRACE(c.name);
    Flare flare;
    // For the global list the Flare itself serves as the owner. Otherwise a new element of the
    // case's type is added to it.
    FlareElement* owner = c.type == kFlareGlobalType ? &flare : AddElement(&flare, c.type);
    ASSERT_NE(owner, nullptr);
    // Stale masks everywhere: every rule writes both ways.
    for (FlareParam& p : owner->params) p.disabledMask = kUntouched;
    // The value change must come before the refresh, because RefreshDisabledMasks reads the
    // current values to decide each mask.
    c.set(owner);
    RefreshDisabledMasks(owner);
    // Cast to int so a mismatch prints numbers rather than raw characters.
    for (const auto& [id, mask] : c.masks) EXPECT_EQ(int(Param(owner, id).disabledMask), int(mask)) << "id " << id;
  }
}

TEST(ParameterRules, ARuleWhoseReadParameterIsMissingDoesNotHold) {
  FlareElement owner;
  // Neither parameter starts enabled: both begin at the mask 0x55. The list has no Translation for
  // the rule to read.
  owner.params.push_back(FlareParam{"Distance", pid::kDistance, kParamPoint, 0x55, {}, {}});
  owner.params.push_back(FlareParam{"Custom Translation", pid::kCustomTranslation, kParamPoint, 0x55, {}, {}});
  // With Translation missing, both rows end at 0. A rule whose controlling parameter is absent
  // therefore writes the enabled side rather than leaving the old mask.
  RefreshDisabledMasks(&owner);
  EXPECT_EQ(owner.params[0].disabledMask, 0);
  EXPECT_EQ(owner.params[1].disabledMask, 0);
  // A null owner must be accepted without effect.
  RefreshDisabledMasks(nullptr);  // nothing shown yet
}

TEST(ParameterRules, PressingASwatchSwitchesColorSourceAndACancelSwitchesItBack) {
  // Expected switches of Color Source, starting from 0 Global, 1 Custom, 2 Spectrum or 3 Gradient.
  // Color moves Global or Spectrum to Custom and leaves Custom or Gradient as they are. Color 2
  // always moves to Gradient.
  struct Case {
    int32_t source;
    int32_t swatch;
    int32_t pressed;  // Color Source after the press
  } cases[] = {
      {0, pid::kColor, 1},  {2, pid::kColor, 1},  {1, pid::kColor, 1},  {3, pid::kColor, 3},
      {0, pid::kColor2, 3}, {1, pid::kColor2, 3}, {2, pid::kColor2, 3}, {3, pid::kColor2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "source " << c.source << " swatch " << c.swatch);
    Flare flare;
    FlareElement* glow = AddElement(&flare, kElementGlow);
    SetChoice(glow, pid::kColorSource, c.source);
    // Turns the parameter's pointer into its row position by subtracting the start of the list.
    const size_t at = size_t(FindParam(glow, c.swatch) - glow->params.data());
    // Start from -7 so a value that was never written shows up in the expectations.
    int32_t saved = -7, enabled = -7;
    // The third argument false is a press; true, used below, is a cancel. The press stores the old
    // Color Source in `saved` before switching it.
    ApplySwatchPress(glow, at, false, &saved, &enabled);
    EXPECT_EQ(saved, c.source);
    EXPECT_EQ(Param(glow, pid::kColorSource).value.index, c.pressed);
    RefreshDisabledMasks(glow);
    // After the switch, the refreshed masks must leave the pressed swatch enabled.
    EXPECT_EQ(Param(glow, c.swatch).disabledMask, 0) << "the pressed colour is in use";
    // The cancel restores Color Source from `saved`, so the same two out-values must be passed
    // back unchanged.
    ApplySwatchPress(glow, at, true, &saved, &enabled);
    EXPECT_EQ(Param(glow, pid::kColorSource).value.index, c.source);
  }
  // Any swatch switches its colour on and a cancel switches it back as it
  // was; one of a list without "Color Source" touches nothing else.
  Flare flare;
  FlareElement* glow = AddElement(&flare, kElementGlow);
  // Color Shift is a swatch with its own on/off switch and is not tied to Color Source.
  const size_t shift = PositionOf(*glow, "Color Shift");
  for (int32_t was : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "Color Shift switched " << was);
    glow->params[shift].value.color.enabled = was;
    // `saved` starts at 9 and must stay 9, which shows that a press on this swatch never touches
    // Color Source.
    int32_t saved = 9, enabled = -1;
    // A press turns the swatch's switch on whatever it was before.
    ApplySwatchPress(glow, shift, false, &saved, &enabled);
    EXPECT_EQ(glow->params[shift].value.color.enabled, 1);
    EXPECT_EQ(saved, 9);
    // The cancel puts back the switch state kept in `enabled`, whether that was 0 or 1.
    ApplySwatchPress(glow, shift, true, &saved, &enabled);
    EXPECT_EQ(glow->params[shift].value.color.enabled, was) << "a cancelled pick leaves the switch alone";
    EXPECT_EQ(saved, 9);
  }
  int32_t saved = 9, enabled = -1;
  // The global list has a Color swatch but no Color Source, so only the swatch's own switch
  // changes.
  const size_t color = PositionOf(flare, "Color");
  ApplySwatchPress(&flare, color, false, &saved, &enabled);
  EXPECT_EQ(saved, 9);
  EXPECT_EQ(flare.params[color].value.color.enabled, 1);
  // A position equal to the list's size lies outside the list and must be ignored.
  ApplySwatchPress(&flare, flare.params.size(), false, &saved, &enabled);  // outside the list: nothing
}

TEST(ParameterRules, ThePasteItemOffersOnlyWhatCanBePasted) {
  Flare flare;
  FlareElement* glow = AddElement(&flare, kElementGlow);
  FlareElement* streak = AddElement(&flare, kElementStreak);
  // Returns a reference to the row with the given name, so the cases below can hold references
  // into the live lists.
  const auto at = [](FlareElement* e, const char* name) -> const FlareParam& {
    return e->params[PositionOf(*e, name)];
  };
  // `copied` is the clipboard's parameter, or null when nothing is copied; `label` is the menu
  // text expected for that target.
  struct Case {
    const char* what;
    const FlareParam* copied;
    const FlareParam& target;
    bool enabled;
    std::string label;
  } cases[] = {
      {"empty clipboard", nullptr, at(glow, "Gamma"), false, "Paste"},
      {"Float on Float", &at(glow, "Brightness"), at(glow, "Gamma"), true, "Paste"},
      {"Float on Point", &at(glow, "Brightness"), at(glow, "Distance"), false, "Paste (Different type)"},
      {"the same Choice of another element", &at(glow, "Translation"), at(streak, "Translation"), true, "Paste"},
      {"another Choice", &at(glow, "Translation"), at(streak, "Auto Rotate"), false, "Paste (Different type)"},
      {"the same group header", &at(glow, "Common Settings"), at(streak, "Common Settings"), true, "Paste"},
      {"another group header", &at(glow, "Common Settings"), at(glow, "Colorize"), false, "Paste (Different type)"},
      {"Color on Color", &at(glow, "Color 1"), at(streak, "Color Shift"), true, "Paste"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This overload compares one copied parameter with one target row.
    const PasteItem item = PasteItemFor(c.copied, c.target);
    EXPECT_EQ(item.enabled, c.enabled);
    EXPECT_EQ(std::string(item.label), c.label);
  }
  // Names are compared ignoring ASCII case.
  FlareParam upper = at(glow, "Translation");
  upper.name = "TRANSLATION";
  EXPECT_TRUE(PasteItemFor(&upper, at(streak, "Translation")).enabled);
}

TEST(ParameterRules, PasteValueHoldsFloatsAndPointsInsideTheDestinationsLimits) {
  Flare flare;
  FlareElement* glow = AddElement(&flare, kElementGlow);
  // The trailing comments give the destination limits these expectations rely on.
  FlareParam& brightness = Param(glow, pid::kBrightness);  // 0..1000
  FlareParam& gamma = Param(glow, pid::kGamma);            // 0..10
  brightness.value.f = 800;
  // 800 lies above Gamma's upper limit of 10, so the pasted value is clamped to 10.
  PasteValue(brightness, &gamma);
  EXPECT_FLOAT_EQ(gamma.value.f, 10);
  brightness.value.f = -3;
  // -3 lies below Gamma's lower limit, so it lands as 0.
  PasteValue(brightness, &gamma);
  EXPECT_FLOAT_EQ(gamma.value.f, 0);
  // Equal limits mean unbounded: the value lands as it is.
  FlareParam& rotation = Param(glow, pid::kRotation);
  brightness.value.f = 800;
  // Rotation's limits are equal, so no clamp applies and 800 arrives unchanged.
  PasteValue(brightness, &rotation);
  EXPECT_FLOAT_EQ(rotation.value.f, 800);
  // Points: x and y each held by the destination's common limits; the link
  // word comes along.
  FlareParam& distance = Param(glow, pid::kDistance);         // -500..500
  FlareParam& custom = Param(glow, pid::kCustomTranslation);  // 0..100
  // The Point's third field is its link word. The link word is copied as it is; only x and y are
  // held.
  distance.value.point = {-200, 450, 0};
  // Each component is clamped to 0..100: x -200 becomes 0 and y 450 becomes 100.
  PasteValue(distance, &custom);
  EXPECT_FLOAT_EQ(custom.value.point.x, 0);
  EXPECT_FLOAT_EQ(custom.value.point.y, 100);
  EXPECT_EQ(custom.value.point.linked, 0);
  // Other kinds copy the whole block unchanged.
  Flare other;
  // The lens texture of a second flare's global list. Textures are not clamped, so all 32 bytes of
  // the value block must match after the paste.
  FlareParam& lens = Param(&other, pid::kTextureImage);
  lens.value.texture.index = 3;
  std::strcpy(lens.value.texture.name, "Dust");
  FlareParam& target = Param(&flare, pid::kTextureImage);
  PasteValue(lens, &target);
  EXPECT_EQ(std::memcmp(target.value.bytes, lens.value.bytes, 32), 0);
}

TEST(ParameterRules, ResetAndPasteOnAGroupHeaderCoverExactlyItsGroup) {
  Flare flare;
  FlareElement* glow = AddElement(&flare, kElementGlow);
  const size_t colorize = PositionOf(*glow, "Colorize");
  // On a group header the range starts at the row after the header. It ends at the next group
  // header, which lies outside the range.
  const ParamRange range = RowRange(glow->params, colorize);
  EXPECT_EQ(range.begin, colorize + 1);
  ASSERT_LT(range.end, glow->params.size());
  EXPECT_EQ(glow->params[range.end].kind, kParamGroup);
  // A non-header row gives a range of that one row: [i, i+1).
  EXPECT_EQ(RowRange(glow->params, colorize + 2).begin, colorize + 2);
  EXPECT_EQ(RowRange(glow->params, colorize + 2).end, colorize + 3);
  const size_t last = glow->params.size() - 1;
  // The last row's range ends at the list's size, so the range never runs past the list.
  EXPECT_EQ(RowRange(glow->params, last).end, glow->params.size());

  // Reset: the group's parameters go back to their defaults, the header
  // before and the next group stay.
  Flare defaults;
  // A newly added Glow supplies the default values to compare against.
  FlareElement* fresh = AddElement(&defaults, kElementGlow);
  for (size_t i = 0; i < glow->params.size(); ++i)
    if (glow->params[i].kind == kParamFloat) glow->params[i].value.f += 1;
  // Color Source sits in the Colorize group, so resetting that header must bring it back to the
  // default.
  Param(glow, pid::kColorSource).value.index = 3;
  ResetRow(glow, colorize);
  EXPECT_EQ(Param(glow, pid::kColorSource).value.index, Param(fresh, pid::kColorSource).value.index);
  for (size_t i = 0; i < glow->params.size(); ++i) {
    if (glow->params[i].kind != kParamFloat) continue;
    const bool inGroup = i >= range.begin && i < range.end;
    // Inside the group, every Float must equal its default again. Outside it, every Float keeps
    // its changed value.
    EXPECT_EQ(std::memcmp(glow->params[i].value.bytes, fresh->params[i].value.bytes, 32) == 0, inGroup)
        << glow->params[i].name;
  }
  // A single row resets alone, a texture keeps its stored name.
  Flare lensFlare;
  FlareParam& texture = Param(&lensFlare, pid::kTextureImage);
  texture.value.texture.index = 4;
  std::strcpy(texture.value.texture.name, "Smudge");
  // Resetting a non-header row affects only that row.
  ResetRow(&lensFlare, size_t(&texture - lensFlare.params.data()));
  EXPECT_EQ(texture.value.texture.index, 0);
  // The reset sets the texture index back to 0 but leaves the stored name bytes unchanged.
  EXPECT_STREQ(texture.value.texture.name, "Smudge");
}

TEST(ParameterRules, AGroupPasteTakesTheCopiedGroupsValuesWhereTheTargetHasTheirIds) {
  Flare flare;
  FlareElement* glow = AddElement(&flare, kElementGlow);
  // The hoop has no parameter with glow's Distance id and lacks Stretch, so those members of the
  // copied group have nowhere to land.
  FlareElement* hoop = AddElement(&flare, kElementHoop);  // "Distance" of another id, no "Stretch"
  ASSERT_NE(hoop, nullptr);
  Param(glow, pid::kBrightness).value.f = 321;
  Param(glow, pid::kScale).value.f = 77;
  Param(glow, pid::kDistance).value.point = {12, 34, 0};
  // Color Source belongs to Colorize, not Common Settings, so a paste of Common Settings leaves it
  // alone.
  Param(glow, pid::kColorSource).value.index = 2;  // in Colorize: not pasted
  ParamClipboard clipboard;
  // A new clipboard holds nothing and returns null.
  EXPECT_EQ(clipboard.Param(), nullptr);
  // Copy keeps a snapshot of the whole owner together with the copied row, so the group's members
  // can be pasted later.
  clipboard.Copy(*glow, PositionOf(*glow, "Common Settings"));
  ASSERT_NE(clipboard.Param(), nullptr);
  EXPECT_STREQ(clipboard.Param()->name, "Common Settings");
  // The copy is the owner as it was: later edits do not reach it.
  Param(glow, pid::kBrightness).value.f = 5;

  // A snapshot of the hoop, for checking which values the paste left alone.
  const FlareElement hoopBefore = *hoop;
  PasteRow(clipboard, hoop, PositionOf(*hoop, "Common Settings"));
  EXPECT_FLOAT_EQ(Param(hoop, pid::kBrightness).value.f, 321);
  EXPECT_FLOAT_EQ(Param(hoop, pid::kScale).value.f, 77);
  // The hoop has no kDistance id, so glow's Distance point is dropped.
  EXPECT_EQ(FindParam(hoop, pid::kDistance), nullptr);
  EXPECT_FLOAT_EQ(Param(hoop, pid::kHoopDistance).value.f, FindParam(&hoopBefore, pid::kHoopDistance)->value.f);
  EXPECT_EQ(Param(hoop, pid::kColorSource).value.index, FindParam(&hoopBefore, pid::kColorSource)->value.index);

  // On a header of another group the paste is refused and changes nothing.
  const FlareElement hoopNow = *hoop;
  // A Common Settings copy on the Colorize header is refused; all 32 bytes of every row must stay
  // equal.
  PasteRow(clipboard, hoop, PositionOf(*hoop, "Colorize"));
  for (size_t i = 0; i < hoop->params.size(); ++i)
    EXPECT_EQ(std::memcmp(hoop->params[i].value.bytes, hoopNow.params[i].value.bytes, 32), 0);

  // A single parameter pastes onto its row alone, clamped.
  clipboard.Copy(*glow, PositionOf(*glow, "Brightness"));
  Param(glow, pid::kBrightness).value.f = 800;
  // The second Copy replaces the first, so the clipboard now holds Brightness at 800.
  clipboard.Copy(*glow, PositionOf(*glow, "Brightness"));
  // A single parameter pastes through the clamping rule: 800 becomes Gamma's upper limit, 10.
  PasteRow(clipboard, glow, PositionOf(*glow, "Gamma"));
  EXPECT_FLOAT_EQ(Param(glow, pid::kGamma).value.f, 10);
  // A position outside the list copies nothing; Clear empties.
  clipboard.Copy(*glow, glow->params.size());
  EXPECT_STREQ(clipboard.Param()->name, "Brightness");
  clipboard.Clear();
  EXPECT_EQ(clipboard.Param(), nullptr);
  // Pasting from an empty clipboard must change nothing and must not fail.
  PasteRow(clipboard, glow, 0);  // empty: nothing
}

// The global list and an element's share ids ("Common Settings", "Scale",
// "Texture Image") but not their meaning: a group or a texture copied in
// one list is refused in the other and changes nothing there; within the
// same kind of list it pastes, and a group paste skips members whose kind
// or name differs.
TEST(ParameterRules, GroupsAndTexturesPasteOnlyBetweenListsOfTheSameKind) {
  Flare flare;
  FlareElement* glow = AddElement(&flare, kElementGlow);
  FlareElement* iris = AddElement(&flare, kElementMultiIris);
  FlareElement* otherIris = AddElement(&flare, kElementMultiIris);
  ASSERT_TRUE(glow && iris && otherIris);
  // These values travel to otherIris through the group paste case below.
  Param(glow, pid::kScale).value.f = 250;
  Param(glow, pid::kBrightness).value.f = 42;
  Param(&flare, pid::kTextureImage).value.texture.index = 2;
  // Texture index 40 with the name "Far" is what otherIris must hold after the element-to-element
  // texture paste.
  Param(iris, pid::kTextureImage).value.texture.index = 40;
  std::strcpy(Param(iris, pid::kTextureImage).value.texture.name, "Far");

  struct Case {
    const char* what;
    FlareElement* from;
    const char* copiedRow;
    FlareElement* to;
    const char* targetRow;
    bool enabled;
  } cases[] = {
      {"an element's group onto the global one", glow, "Common Settings", &flare, "Common Settings", false},
      {"the global group onto an element's", &flare, "Common Settings", glow, "Common Settings", false},
      {"an element's texture onto the lens texture", iris, "Texture Image", &flare, "Texture Image", false},
      {"the lens texture onto an element's texture", &flare, "Texture Image", otherIris, "Texture Image", false},
      {"an element's group onto another element's", glow, "Common Settings", otherIris, "Common Settings", true},
      {"an element's texture onto another element's", iris, "Texture Image", otherIris, "Texture Image", true},
      {"a Float of an element onto a global Float", glow, "Brightness", &flare, "Brightness", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParamClipboard clipboard;
    clipboard.Copy(*c.from, PositionOf(*c.from, c.copiedRow));
    const size_t at = PositionOf(*c.to, c.targetRow);
    // This overload decides from the clipboard's contents and the target row in its owner.
    const PasteItem item = PasteItemFor(clipboard, *c.to, at);
    EXPECT_EQ(item.enabled, c.enabled);
    EXPECT_EQ(std::string(item.label), c.enabled ? "Paste" : "Paste (Different type)");
    // Snapshot used to detect whether the paste wrote anything.
    const FlareElement before = *c.to;
    PasteRow(clipboard, c.to, at);
    bool changed = false;
    for (size_t i = 0; i < before.params.size(); ++i)
      changed |= std::memcmp(before.params[i].value.bytes, c.to->params[i].value.bytes, 32) != 0;
    // A refused paste must change no byte, and an offered paste must change at least one. So the
    // menu item and the paste itself must agree.
    EXPECT_EQ(changed, c.enabled);
  }
  // The texture paste between elements copies both the index and the stored name.
  EXPECT_EQ(Param(otherIris, pid::kTextureImage).value.texture.index, 40);
  EXPECT_STREQ(Param(otherIris, pid::kTextureImage).value.texture.name, "Far");
  // Scale 250 arrived through the group paste from glow.
  EXPECT_FLOAT_EQ(Param(otherIris, pid::kScale).value.f, 250);

  // A group member found by id but of another kind or name keeps its value.
  FlareElement changedKinds;
  // Copies glow into a standalone element, which is then changed by hand.
  AssignElement(&changedKinds, glow);
  FlareParam& scale = Param(&changedKinds, pid::kScale);
  // Scale keeps its id but becomes a Point, so the group paste must skip it.
  scale.kind = kParamPoint;
  scale.value.point = {100, 100, 1};
  // Brightness keeps its id but gets another name, so it must keep 7.
  Param(&changedKinds, pid::kBrightness).name = "Glare";
  Param(&changedKinds, pid::kBrightness).value.f = 7;
  ParamClipboard clipboard;
  clipboard.Copy(*glow, PositionOf(*glow, "Common Settings"));
  PasteRow(clipboard, &changedKinds, PositionOf(changedKinds, "Common Settings"));
  EXPECT_FLOAT_EQ(scale.value.point.x, 100);
  EXPECT_FLOAT_EQ(scale.value.point.y, 100);
  EXPECT_EQ(scale.value.point.linked, 1);
  EXPECT_FLOAT_EQ(Param(&changedKinds, pid::kBrightness).value.f, 7);
}

TEST(ParameterRules, PasteSettingsNeedsACopyOfTheTargetsType) {
  Flare flare;
  FlareElement* glow = AddElement(&flare, kElementGlow);
  FlareElement* otherGlow = AddElement(&flare, kElementGlow);
  FlareElement* ring = AddElement(&flare, kElementRing);
  FlareElement copy;
  AssignElement(&copy, glow);
  // The first argument says whether any settings were copied; without a copy nothing can be
  // pasted.
  EXPECT_FALSE(CanPasteSettings(false, copy, *otherGlow));
  EXPECT_TRUE(CanPasteSettings(true, copy, *otherGlow));
  // A copy of a Glow does not fit a Ring, nor the flare's global list.
  EXPECT_FALSE(CanPasteSettings(true, copy, *ring));
  EXPECT_FALSE(CanPasteSettings(true, copy, flare));
  // After copying the global list, the copy fits only the global list.
  AssignElement(&copy, &flare);
  EXPECT_TRUE(CanPasteSettings(true, copy, flare));
  EXPECT_FALSE(CanPasteSettings(true, copy, *glow));
}

TEST(ParameterRules, StoredTextureNamesKeepWholeCharactersWithin23Bytes) {
  struct Case {
    std::string name;
    std::string stored;
  } cases[] = {
      {"Dust", "Dust"},
      {std::string(23, 'a'), std::string(23, 'a')},
      {std::string(40, 'b'), std::string(23, 'b')},
      {std::string(22, 'c') + "\xC3\xA9", std::string(22, 'c')},  // é would end past byte 23
      {"", ""},
  };
  for (const Case& c : cases) {
    char field[kTextureNameBytes];
    // Fill the field with 'x' so any byte the store does not write shows up in the checks.
    std::memset(field, 'x', sizeof field);
    StoreTextureName(field, c.name.c_str());
    EXPECT_EQ(std::string(field), c.stored);
    // Every byte after the stored text, up to the end of the field, must be zero.
    for (size_t i = c.stored.size(); i < sizeof field; ++i) EXPECT_EQ(field[i], 0) << "cleared";
  }
}

}  // namespace
