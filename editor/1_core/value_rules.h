// The rules of the editor's value controls that need no window: how a value
// is shown and typed, how a drag steps it and holds it in range, the
// choices of a combo box, a check box's toggle and a picked colour. Every
// value here may come from a file or the host, so none of them is trusted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The number a value field shows (and its entry holds) in a unit
// (ParamUnit), and the suffix drawn next to it ("%" for percent).
std::string FormatFieldNumber(float value, int32_t unit);
const char* FieldSuffix(int32_t unit);

// Value change per pixel of pointer movement.
float DragStep(int32_t unit, float minValue, float maxValue);

// Held in [min, max] when min < max; the wrapping angle unit lands in
// [0, 360).
float HoldFieldValue(float value, float minValue, float maxValue, int32_t unit);

// A typed number: "," reads as ".", parsed from the start. False (the value
// stays) unless a number was read that is finite and fits a float.
bool ParseTypedNumber(const std::string& text, float* value);

// The items of a "|"-separated choices text; the text after the last "|"
// (possibly empty) is the last item.
std::vector<std::string> SplitChoices(const std::string& choices);
// Positions of the items in menu order: as listed, except that a fourth
// item "Gradient" (any case) comes before the third.
std::vector<int> ChoiceMenuOrder(const std::vector<std::string>& items);
// A stored choice index inside [0, count), else the first item.
int32_t ValidChoiceIndex(int32_t index, size_t count);

// The check box's next state: any stored value but 0 counts as on.
int32_t ToggledCheck(int32_t value);

// A packed colour (red in the low byte, then green, blue) and the four
// floats alpha, red, green, blue (0..1) the host's picker takes and gives.
struct PickerColor {
  float alpha, red, green, blue;
};
PickerColor PickerColorFromPacked(int32_t packed);
// Channels are held in [0, 1] (a value that is not a number counts as 0);
// the top byte is 0.
int32_t PackedFromPickerColor(const PickerColor& color);
