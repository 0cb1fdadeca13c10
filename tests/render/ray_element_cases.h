// Test flares of the ray and sprite elements (Streak, Shimmer, Glint,
// Sparkle, Hoop, Spike Ball), shared by the CPU tests and the GPU
// comparison, and the sweep of an element's parameters to their range ends.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/element_factory.h"
#include "engine/param_ids.h"
#include "tests/render/render_fixture.h"

// One element with hand-set values, to be seen well in a small frame whose
// light is up left of the centre.
struct RayElementCase {
  const char* name;  // also the golden image's name
  int32_t type;
  std::function<void(FlareElement*)> tune;
};

inline const std::vector<RayElementCase>& RayElementCases() {
  static const std::vector<RayElementCase> cases = {
      {"streak", kElementStreak,
       [](FlareElement* e) {
         SetFloat(e, pid::kLength, 8.0f);
         SetFloat(e, pid::kThickness, 300.0f);
         SetFloat(e, pid::kReplicatorCopies, 3.0f);
         SetFloat(e, pid::kReplicatorAngle, 150.0f);
         SetFloat(e, pid::kStreakScaleRandom, 40.0f);
         SetFloat(e, pid::kSpacingRandom, 60.0f);
         SetFloat(e, pid::kSymmetry, 40.0f);
         SetFloat(e, pid::kFanEnds, 300.0f);
         SetChoice(e, pid::kColorSource, 2);
       }},
      {"shimmer", kElementShimmer,
       [](FlareElement* e) {
         SetFloat(e, pid::kScale, 50.0f);
         SetFloat(e, pid::kBrightness, 600.0f);
         SetFloat(e, pid::kCompletion, 250.0f);
         SetFloat(e, pid::kCompletionFeathering, 40.0f);
         SetChoice(e, pid::kColorSource, 3);
         SetColor(e, pid::kColor, 0x40A0FF);
         SetColor(e, pid::kColor2, 0xFF4020);
       }},
      {"glint", kElementGlint,
       [](FlareElement* e) {
         SetFloat(e, pid::kScale, 60.0f);
         SetFloat(e, pid::kComplexity, 40.0f);
         SetFloat(e, pid::kThickness, 300.0f);
         SetChoice(e, pid::kColorSource, 2);
       }},
      {"sparkle", kElementSparkle,
       [](FlareElement* e) {
         SetFloat(e, pid::kScale, 60.0f);
         SetFloat(e, pid::kComplexity, 120.0f);
         SetFloat(e, pid::kThickness, 150.0f);
         SetFloat(e, pid::kBrightness, 300.0f);
         SetChoice(e, pid::kColorSource, 2);
         SetChoice(e, pid::kAutoRotate, 1);
       }},
      {"hoop", kElementHoop,
       [](FlareElement* e) {
         SetFloat(e, pid::kScale, 150.0f);
         SetFloat(e, pid::kCompletion, 300.0f);
         SetChoice(e, pid::kColorSource, 2);
       }},
      {"hoop_dashes", kElementHoop,
       [](FlareElement* e) {
         SetFloat(e, pid::kScale, 150.0f);
         SetCheck(e, pid::kContinuous, false);
         SetFloat(e, pid::kBrightness, 300.0f);
         SetFloat(e, pid::kComplexity, 120.0f);
         SetFloat(e, pid::kLineThickness, 400.0f);
         SetFloat(e, pid::kLineSpacing, 60.0f);
         SetFloat(e, pid::kDetail, 80.0f);
         SetChoice(e, pid::kColorSource, 3);
         SetColor(e, pid::kColor, 0xFFC040);
         SetColor(e, pid::kColor2, 0x4080FF);
       }},
      {"spike_ball", kElementSpikeBall,
       [](FlareElement* e) {
         SetFloat(e, pid::kScale, 60.0f);
         SetChoice(e, pid::kColorSource, 2);
         SetFloat(e, pid::kGradientLoops, 2.0f);
       }},
  };
  return cases;
}

inline void BuildRayElement(Flare* flare, const RayElementCase& c) {
  ClearElements(flare);
  c.tune(AddElement(flare, c.type));
}

// Every bounded Float and Point parameter of the element at each end of its
// range, every choice of each popup and each checkbox both ways: for each,
// `visit` gets the element set so and a description.
inline void ForEachRangeEnd(FlareElement* e, const std::function<void(const std::string&)>& visit) {
  for (FlareParam& p : e->params) {
    const FlareValue saved = p.value;
    const std::string name = p.name != nullptr ? p.name : "?";
    if (p.kind == kParamFloat && p.def.f.minValue < p.def.f.maxValue) {
      for (float v : {p.def.f.minValue, p.def.f.maxValue}) {
        p.value.f = v;
        visit(name + " = " + std::to_string(v));
      }
    } else if (p.kind == kParamPoint && p.def.point.minValue < p.def.point.maxValue) {
      for (float v : {p.def.point.minValue, p.def.point.maxValue}) {
        p.value.point.x = p.value.point.y = v;
        visit(name + " = " + std::to_string(v));
      }
    } else if (p.kind == kParamChoice && p.def.choice.choices != nullptr) {
      const std::string choices = p.def.choice.choices;
      const int32_t count = 1 + static_cast<int32_t>(std::count(choices.begin(), choices.end(), '|'));
      for (int32_t i = 0; i < count; ++i) {
        p.value.index = i;
        visit(name + " = choice " + std::to_string(i));
      }
    } else if (p.kind == kParamCheckbox) {
      p.value.check.state = !saved.check.state;
      visit(name + " switched");
    }
    p.value = saved;
  }
}
