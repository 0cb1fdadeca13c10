/*
 * Maps a numeric text index to the English text used for parameter names, group headings and popup
 * choices. The texts sit in one fixed table whose position is the index, and UiText reads it with
 * a range check. An entry holding "|" lists the choices of a popup in order, such as "Add|Screen".
 * Because callers name a text only by its index, inserting or removing an entry shifts every later
 * text, while editing an entry's words changes only that label.
 */
#include "engine/ui_text.h"

namespace {

// Ten entries a line.
const char* const kParamNameTable[] = {
    /*   0 */ "", "GPU", "Use GPU", "Position XY", "Brightness", "Scale", "Color", "Objects", "Glow", "Streak",
    /*  10 */ "Iris", "Multi Iris", "Shimmer", "Ring", "Glint", "Hoop", "Lens Orbs", "Options", "Distance", "Offset",
    /*  20 */ "Rotation", "Translation", "Free|Horizontal|Vertical|None|Custom", "Center Position", "Rotation Offset",
              "Positioning Mode", "Source Type", "2D|3D|Track Lights|Mask|Luminance", "Track Light Options", "Select Lights",
    /*  30 */ "On|Off|All", "Name Starts With", "Anything|A|B|C|D|E|F|G|H|I|Light", "Use Light Intensity",
              "Use Light Color", "Use Scale From Intensity", "Light Color Mix", "Foreground Layers", "Layer", "Sample Method",
    /*  40 */ "Alpha|Alpha Invert|Luma|Luma Invert", "Light Radius", "Color Source", "Global|Custom",
              "Global|Custom|Spectrum|Gradient", "Aspect Ratio", "Blend Mode", "Add|Screen", "Render Mode",
              "On Black|On Transparent|Over Original",
    /*  50 */ "Ignore 3D Perspective", "Shape Type", "Polygon|Circle|Texture", "Polygon Sides", "Spread", "Smoothness",
              "Random Seed", "Number of Objects", "Scale Random", "Brightness Random",
    /*  60 */ "Texture Image", "Custom Layer", "Time Sampling", "Still Frame|Current Time", "Ignore Global Rotation",
              "Custom Layers", "Source Layer", "Common Settings", "Colorize", "Iris Controls",
    /*  70 */ "Multi Iris Controls", "Object Shape", "Advanced Settings", "Custom Translation", "Smoothness Random",
              "Ignore Global Brightness", "Ignore Global Scale", "Far Scale Offset", "Disable 3D Perspective", "Global Seed",
    /*  80 */ "Glow Controls", "Gamma", "Streak Controls", "Symmetry", "Fan Ends", "Replicator Copies", "Replicator Angle",
              "Scale Random", "Shimmer Controls", "Glint Controls",
    /*  90 */ "Color Random", "Mask Options", "Mask", "Mask Position", "Matte Box Controls", "Shape", "None|Box|Ellipse",
              "Start Range", "Fade Amount", "Start Range Offset",
    /* 100 */ "Exclude From Matte Box", "Luminance Options", "Track Brightness", "Track Scale", "Auto Rotate",
              "None|To Light|To Center", "Flicker", "Amount", "Speed", "Randomize Multiple Dadova",
    /* 110 */ "Polygon Roundness", "Blade Notching", "Chromatic Aberration", "Randomize Lights", "Outline Thickness",
              "Outline Feathering", "Outline Intensity", "Rotation Random", "Offset Random", "Circular Completion",
    /* 120 */ "Completion Feathering", "Completion Rotation", "Complexity", "Detail", "Saturation", "Aberration Type",
              "None|Purple Fringe|Red/Blue Shift", "Ring Controls", "Thickness", "Inside Feathering",
    /* 130 */ "Outside Feathering", "Auto Rotate Completion", "None|Object Rotation|To Light|To Center", "Spread Random",
              "Completion", "Lens Orbs Controls", "Illumination Radius", "Preview BG Layer", "Render Once", "Spacing Random",
    /* 140 */ "Contrast", "Color Correction", "Length", "Core Intensity", "Fan Feathering", "Dynamic Triggering",
              "Trigger Type", "From Border|From Center|From Light", "Expansion", "Outer Falloff Range",
    /* 150 */ "Falloff Type", "Linear|Smooth|Exponential", "Brightness Offset", "Scale Offset", "Border Width",
              "Completion Offset", "Preview Trigger", "Inner Falloff Range", "Trigger Mode", "Object Position|Light Position",
    /* 160 */ "Offset Trigger Location", "Color Shift", "Range", "Intensity", "Stretch", "Outline Intensity Offset",
              "Shape Orientation", "1-Way Brightness", "1-Way Scale", "1-Way Color",
    /* 170 */ "Type", "Smooth|Sharp", "Hoop Controls", "Gradient Loops", "Convex Roundness", "Sparkle", "Sparkle Controls",
              "Length Random", "Spread Random", "Spread Offset",
    /* 180 */ "Gradient Offset", "Reverse Gradient", "Invert Trigger", "Lens Texture", "Falloff", "Color 1", "Color 2",
              "Position Z", "Center", "Continuous",
    /* 190 */ "Line Thickness", "3D Options", "Enable Trigger", "Animation Controls", "Animation Evolution", "Enable",
              "Spike Ball", "Spike Ball Controls", "Caustic", "Thickness Random",
    /* 200 */ "Threshold", "Sampling", "Full|Half|Quarter", "Orientation Random", "Caustic Controls", "Core Brightness",
              "Core Scale", "Core Roundness", "Core Distortion", "Ring Brightness",
    /* 210 */ "Ring Outline", "Sample Color", "Track Color", "Color Mode", "Tint|Multiply", "Line Spacing",
              "Thickness Offset", "Trigger Stretch", "Stretch Offset", "Motion Blur",
    /* 220 */ "Comp Settings|Off", "Samples", "Depth Of Field", "Camera Settings|Off", "Quality", "Low|Medium|High",
              "Blur Level",
};
// The build fails unless the table length equals kUiTextCount, so an added entry needs the count
// raised with it. The comments marking each line give the index of that line's first entry, so
// they show where an index lands; the last line holds indices 220 to 226.
static_assert(sizeof(kParamNameTable) / sizeof(kParamNameTable[0]) == kUiTextCount,
              "the text table holds exactly 227 entries");

}  // namespace

const char* UiText(int32_t index) {
  // Negative or too-large indices get entry 0's text instead of reading outside the table, so
  // changing entry 0 also changes what bad indices show. Some texts appear at more than one index,
  // such as "Scale Random" at 58 and 87, so an index, not its text, identifies an entry.
  if (index < 0 || index >= kUiTextCount) return kParamNameTable[0];
  return kParamNameTable[index];
}
