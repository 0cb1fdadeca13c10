// Internal to lv_document: compact rows from which the parameter lists of
// The global list and the element lists are written as data tables.
//
// Every row names its text twice, by text-table index (what the built
// parameter points at) and as a literal (what the row means to a reader);
// the tests check that the two agree for every row of every table.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/flare_document.h"

namespace lvdoc {

struct ParamRow {
  int32_t kind;
  int16_t text;         // UiText index of the name
  const char* literal;  // the same name, for readers and tests
  int32_t id;
  float a, b, c, d;     // Float: default, min, max. Point: x, y, min, max
  int32_t i;            // unit (Float/Point); default (Color/Checkbox/Choice); lens flag (Texture)
  int16_t choices;      // UiText index of a Choice's labels
  uint8_t flag;         // Point: has-link. Color: option
};

constexpr ParamRow Flt(int16_t t, const char* n, int32_t id, float def, float lo, float hi, int32_t unit) {
  return {kParamFloat, t, n, id, def, lo, hi, 0, unit, 0, 0};
}
constexpr ParamRow Pnt(int16_t t, const char* n, int32_t id, float x, float y, float lo, float hi, int32_t unit,
                       bool link = false) {
  return {kParamPoint, t, n, id, x, y, lo, hi, unit, 0, uint8_t(link ? 1 : 0)};
}
constexpr ParamRow Col(int16_t t, const char* n, int32_t id, int32_t color, uint8_t option = 0) {
  return {kParamColor, t, n, id, 0, 0, 0, 0, color, 0, option};
}
constexpr ParamRow Chk(int16_t t, const char* n, int32_t id, bool on) {
  return {kParamCheckbox, t, n, id, 0, 0, 0, 0, on ? 1 : 0, 0, 0};
}
constexpr ParamRow Cho(int16_t t, const char* n, int32_t id, int16_t labels, int32_t def) {
  return {kParamChoice, t, n, id, 0, 0, 0, 0, def, labels, 0};
}
constexpr ParamRow Tex(int16_t t, const char* n, bool lens) {
  return {kParamTexture, t, n, kTextureParamId, 0, 0, 0, 0, lens ? 1 : 0, 0, 0};
}
constexpr ParamRow Grp(int16_t t, const char* n) {
  return {kParamGroup, t, n, kGroupParamId, 0, 0, 0, 0, 0, 0, 0};
}

struct RowSpan {
  const ParamRow* rows;
  size_t count;
};
template <size_t N>
constexpr RowSpan Span(const ParamRow (&rows)[N]) {
  return {rows, N};
}

// Builds the parameter a row describes (through the parameter constructors).
FlareParam MakeParam(const ParamRow& row);
void AppendRows(std::vector<FlareParam>* list, RowSpan rows);

// Every table of the document layer, for the consistency test.
struct NamedSpan {
  const char* table;
  RowSpan rows;
};
std::vector<NamedSpan> GlobalParamTables();   // global_params.cpp
std::vector<NamedSpan> ElementParamTables();  // element_factory.cpp
std::vector<NamedSpan> AllParamTables();

}  // namespace lvdoc
