// Parameter ids of the flare document (FlareParamId): stored in files and
// project data, so an id never changes meaning. The global list and the
// element lists are separate id spaces that use one numbering: where both
// hold an id it means the same kind of thing (4 is the global "Color" and an
// element's "Color 1"). Every row of the parameter tables and every reader
// names its ids from here.
#pragma once
#include <cstdint>

// X(Name, id). Names follow what the parameter holds; the text an id shows
// is in the parameter tables.
#define LV_FLARE_PARAM_IDS(X)                                                  \
  X(Brightness, 0)          /* element "Brightness"; global correction */      \
  X(Scale, 1)               /* element "Scale"; global lens "Scale" */         \
  X(Distance, 2)                                                               \
  X(Offset, 3)              /* element "Offset"; global lens "Offset" */       \
  X(Color, 4)               /* element "Color 1"; global "Color" */            \
  X(Rotation, 5)                                                               \
  X(Translation, 6)                                                            \
  X(ColorSource, 7)                                                            \
  X(AspectRatio, 8)                                                            \
  X(BlendMode, 9)                                                              \
  X(IgnorePerspective, 10)                                                     \
  X(ShapeType, 11)                                                             \
  X(PolygonSides, 12)                                                          \
  X(Spread, 13)                                                                \
  X(ObjectCount, 14)                                                           \
  X(ScaleRandom, 15)                                                           \
  X(BrightnessRandom, 16)                                                      \
  X(Smoothness, 17)                                                            \
  X(Seed, 18)               /* element "Random Seed"; "Global Seed" */         \
  X(TextureImage, 19)       /* every Texture parameter */                      \
  X(IgnoreGlobalRotation, 22)                                                  \
  X(CustomTranslation, 23)                                                     \
  X(Group, 24)              /* every Group header */                           \
  X(SmoothnessRandom, 25)                                                      \
  X(IgnoreGlobalBrightness, 26)                                                \
  X(IgnoreGlobalScale, 27)                                                     \
  X(Gamma, 29)                                                                 \
  X(Symmetry, 30)                                                              \
  X(FanEnds, 31)                                                               \
  X(ReplicatorCopies, 32)                                                      \
  X(ReplicatorAngle, 33)                                                       \
  X(StreakScaleRandom, 34)                                                     \
  X(ColorRandom, 35)                                                           \
  X(MatteShape, 36)                                                            \
  X(MatteStartRange, 37)                                                       \
  X(MatteFadeAmount, 38)                                                       \
  X(StartRangeOffset, 39)                                                      \
  X(ExcludeFromMatte, 40)                                                      \
  X(AutoRotate, 41)                                                            \
  X(PolygonRoundness, 42)                                                      \
  X(BladeNotching, 43)                                                         \
  X(OutlineThickness, 44)                                                      \
  X(OutlineFeathering, 45)                                                     \
  X(OutlineIntensity, 46)                                                      \
  X(RotationRandom, 47)                                                        \
  X(OffsetRandom, 48)                                                          \
  X(Completion, 49)                                                            \
  X(CompletionFeathering, 50)                                                  \
  X(AberrationIntensity, 51)                                                   \
  X(Complexity, 52)                                                            \
  X(Detail, 53)                                                                \
  X(Saturation, 54)                                                            \
  X(AberrationType, 55)                                                        \
  X(RingThickness, 56)                                                         \
  X(InsideFeathering, 57)                                                      \
  X(OutsideFeathering, 58)                                                     \
  X(AutoRotateCompletion, 59)                                                  \
  X(CompletionRotation, 60)                                                    \
  X(SpreadRandom, 61)                                                          \
  X(CompletionRotationRandom, 62)                                              \
  X(LensRadius, 63)         /* "Illumination Radius" */                        \
  X(RenderOnce, 64)                                                            \
  X(SpacingRandom, 65)                                                         \
  X(Contrast, 66)                                                              \
  X(Thickness, 67)          /* Hoop's "Length" */                              \
  X(CoreIntensity, 68)                                                         \
  X(Length, 69)                                                                \
  X(FanFeathering, 70)                                                         \
  X(TriggerType, 71)                                                           \
  X(Expansion, 72)                                                             \
  X(OuterFalloff, 73)                                                          \
  X(FalloffType, 74)                                                           \
  X(BrightnessOffset, 75)                                                      \
  X(ScaleOffset, 76)                                                           \
  X(BorderWidth, 77)                                                           \
  X(CompletionOffset, 78)                                                      \
  X(PreviewTrigger, 79)                                                        \
  X(InnerFalloff, 80)                                                          \
  X(TriggerMode, 81)                                                           \
  X(TriggerLocation, 82)                                                       \
  X(ColorShift, 83)                                                            \
  X(AberrationSpread, 84)                                                      \
  X(Stretch, 85)                                                               \
  X(OutlineIntensityOffset, 86)                                                \
  X(ShapeOrientation, 87)                                                      \
  X(OneWayBrightness, 88)                                                      \
  X(OneWayScale, 89)                                                           \
  X(OneWayColor, 90)                                                           \
  X(GradientLoops, 92)                                                         \
  X(ConvexRoundness, 93)                                                       \
  X(LengthRandom, 94)                                                          \
  X(SparkleSpreadRandom, 95)                                                   \
  X(SpreadOffset, 96)                                                          \
  X(GradientOffset, 97)                                                        \
  X(ReverseGradient, 98)                                                       \
  X(InvertTrigger, 99)                                                         \
  X(LensBrightness, 100)                                                       \
  X(LensFalloff, 101)                                                          \
  X(Color2, 102)                                                               \
  X(HoopDistance, 103)                                                         \
  X(Continuous, 104)                                                           \
  X(LineThickness, 105)                                                        \
  X(EnableTrigger, 106)                                                        \
  X(RotationOffset, 107)                                                       \
  X(AnimationSpeed, 108)                                                       \
  X(AnimationAmount, 109)                                                      \
  X(AnimationEnable, 110)                                                      \
  X(ThicknessRandom, 111)                                                      \
  X(GlobalScale, 112)                                                          \
  X(OrientationRandom, 113)                                                    \
  X(CoreBrightness, 114)                                                       \
  X(CoreScale, 115)                                                            \
  X(CoreRoundness, 116)                                                        \
  X(CoreDistortion, 117)                                                       \
  X(RingBrightness, 118)                                                       \
  X(RingOutline, 119)                                                          \
  X(LineSpacing, 120)                                                          \
  X(ThicknessOffset, 121)                                                      \
  X(TriggerStretch, 122)                                                       \
  X(StretchOffset, 123)                                                        \
  X(ScaleOffsetSwitch, 124) /* global "Scale Offset" */

namespace pid {
// Turns each row into an enumerator with its explicit id, so X(Seed, 18) becomes kSeed = 18. An
// enumerator's value does not depend on where its row sits in the list. Ids absent from the list,
// such as 20, 21, 28 and 91, get no name here.
#define LV_PARAM_ID_ENUM(name, id) k##name = id,
// The int32_t underlying type fixes the enumerators' size. Because the enum is unscoped, its
// values are named pid::kSeed and convert implicitly to int32_t.
enum FlareParamId : int32_t { LV_FLARE_PARAM_IDS(LV_PARAM_ID_ENUM) };
#undef LV_PARAM_ID_ENUM
}  // namespace pid
