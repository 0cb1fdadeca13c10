/*
 * Implements `fxhost render`. The command line is parsed into options, the plug-in is started
 * through the session helpers, and Prepare builds the composition (background, lights, mask,
 * foreground and luminance layers) and sets the instance's parameters. Sequence set-up and one
 * render into a PNG follow. The picture and preset readers are shared with other commands through
 * the header. Whatever fails after start-up, the plug-in is still set down, and host complaints
 * make the exit status 1 even when the PNG was written.
 */
#include "fxhost/render_command.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/fixed_point.h"
#include "common/png_io.h"
#include "fxhost/plugin_session.h"
#include "fxhost/sim_host.h"
#include "host/effect_params.h"
#include "twsdk/ui/core/text_conversion.h"

namespace fxhost {

// The defaults this text names are the Options initialisers below: 1920x1080, 8 bits, mode 1 (On
// Black), light at 0.3,0.3, GPU on, self-test off.
const char kRenderUsage[] =
    "       fxhost render --out FILE.png [--preset FILE.lvp] [--size WxH] [--depth 8|16|32]\n"
    "                     [--mode on-black|on-transparent|over-original] [--background FILE.png]\n"
    "                     [--source 2d|3d|lights|mask|luminance] [--light X,Y] [--z Z]\n"
    "                     [--add-light X,Y,Z[,R,G,B[,INTENSITY]]]... [--mask X,Y;X,Y;...]\n"
    "                     [--mask-position DEGREES] [--luminance FILE.png] [--time FRAME]\n"
    "                     [--gpu on|off] [--gpu-self-test on|off] [--occluder FILE.png[,3d,Z]]...\n"
    "  render    render one frame of the effect into a PNG (default: the built-in\n"
    "            flare, 1920x1080, 8 bits, On Black, a 2D light at 0.3,0.3, on\n"
    "            the GPU where it can; --gpu off draws on the CPU; --gpu-self-test on\n"
    "            checks the GPU against the CPU when the plug-in starts).\n"
    "            --occluder adds a foreground layer of the picture (at most five):\n"
    "            2D over the layer, or 3D in the plane Z pixels behind it\n"
    "            Positions X,Y are fractions of the layer (0..1); Z is in pixels\n"
    "            toward the viewer's back; colours are 0..1; --mask draws a closed\n"
    "            path through the points\n";

namespace {

// Presets and pictures larger than this are not what a user means.
// --source values in the order of "Source Type" (1-based).
constexpr const char* kSourceNames[] = {"2d", "3d", "lights", "mask", "luminance"};
// With five names, the assert requires kSourceLuminance to equal 5, so the 1-based index
// ParseChoice returns for "luminance" is kSourceLuminance.
static_assert(std::size(kSourceNames) == size_t(kSourceLuminance), "one name per source type");

// 16 shifted left by 20 is 16 MiB; LoadPreset's message shifts it back to print 16.
constexpr size_t kMaxPresetBytes = 16u << 20;
// Largest side --size accepts; ReadPicture passes its square, 67108864, to the PNG reader as the
// limit.
constexpr A_long kMaxSide = 8192;

// A light from --add-light: x and y are fractions of the composition, z is in pixels; colour stays
// white and intensity 100 unless six or seven numbers are given.
struct Light {
  double x, y, z;
  double red = 1, green = 1, blue = 1;
  double intensity = 100;
};

// The parsed command line, starting from the defaults; mode and source hold the 1-based values
// ParseChoice produces, and size_given lets Prepare refuse a background of another size.
struct Options {
  std::string out, preset, luminance;
  PictureOptions pictures;
  A_long width = 1920, height = 1080;
  bool size_given = false;
  int16_t depth = 8;
  int32_t mode = 1;    // "Render Mode"
  int32_t source = kSource2D;  // "Source Type"
  double light_x = 0.3, light_y = 0.3, z = 0;
  std::vector<Light> lights;
  std::vector<std::pair<double, double>> mask;
  double mask_position = 0;
  A_long time = 0;
  bool gpu = true;  // "Use GPU"
  bool gpu_self_test = false;
};

// Accepts text only when strtod consumes all of it and the value is finite: "0.25" passes, while
// "0.25x", "" and "inf" fail.
bool ParseNumber(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Numbers separated by `separator`; false unless there are `min`..`max`.
bool ParseList(const std::string& text, char separator, size_t min, size_t max, std::vector<double>* out) {
  out->clear();
  size_t start = 0;
  while (true) {
    // Every piece between separators must be a number, so empty pieces fail: "1920x1080" with 'x'
    // gives {1920, 1080}, while "1,,2" or a trailing "," is rejected before the count is checked.
    const size_t at = text.find(separator, start);
    double v;
    if (!ParseNumber(text.substr(start, at == std::string::npos ? std::string::npos : at - start), &v)) return false;
    out->push_back(v);
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out->size() >= min && out->size() <= max;
}

// Values are 1-based positions in `names`: "on-transparent" among the three modes gives 2; with no
// match, *out is left untouched.
bool ParseChoice(const std::string& text, const std::vector<std::string>& names, int32_t* out) {
  for (size_t i = 0; i < names.size(); ++i)
    if (text == names[i]) {
      *out = int32_t(i + 1);
      return true;
    }
  return false;
}

// A foreground layer of the composition: a picture, flat over the layer or
// in 3D at a depth.
bool ParseOccluder(const std::string& text, PictureOptions* o) {
  // Checked before the text is parsed, so any occluder past kForegroundLayers fails whatever its
  // text.
  if (o->occluders.size() >= size_t(kForegroundLayers)) return false;
  Occluder occluder;
  const size_t comma = text.find(',');
  occluder.picture = text.substr(0, comma);
  if (occluder.picture.empty()) return false;
  // After a comma only "FILE,3d,Z" is accepted. "a.png,3d,-200" gives a 3D occluder at z -200.
  // "a.png,2d" and "a.png,3d" fail, and "a.png,3d,1,2" fails in ParseNumber.
  if (comma != std::string::npos) {
    const size_t second = text.find(',', comma + 1);
    if (second == std::string::npos || text.substr(comma + 1, second - comma - 1) != "3d") return false;
    if (!ParseNumber(text.substr(second + 1), &occluder.z)) return false;
    occluder.is_3d = true;
  }
  o->occluders.push_back(occluder);
  return true;
}

// Reads the command line; an empty result means it was fine.
std::string ParseOptions(const std::vector<std::string>& args, Options* o) {
  // Every known option takes exactly one value; this list is checked first, so an unknown word is
  // reported as unknown rather than as missing a value.
  static const char* const kKnown[] = {"--out",   "--preset", "--luminance", "--size",          "--depth",
                                       "--mode",  "--source", "--light",     "--z",             "--add-light",
                                       "--mask",  "--mask-position",        "--time",          "--gpu",
                                       "--gpu-self-test", "--background", "--occluder"};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (std::find(std::begin(kKnown), std::end(kKnown), a) == std::end(kKnown)) return "unknown option '" + a + "'";
    if (i + 1 >= args.size()) return "option '" + a + "' needs a value";
    // The next word is always taken as the value, so "--out --size" sets the output path to
    // "--size".
    const std::string v = args[++i];
    std::vector<double> n;
    std::string error;
    // TakePictureOption gets each option first; it returns true for the two it takes, and an error
    // it sets ends parsing.
    if (TakePictureOption(a, v, &o->pictures, &error)) {
      if (!error.empty()) return error;
    } else if (a == "--out") {
      o->out = v;
    } else if (a == "--preset") {
      o->preset = v;
    } else if (a == "--luminance") {
      o->luminance = v;
    } else if (a == "--size") {
      // Both sides must be whole numbers from 1 to kMaxSide: "1920x1080" passes, while
      // "1920.5x1080", "0x10" and "1x2x3" fail.
      if (!ParseList(v, 'x', 2, 2, &n) || n[0] < 1 || n[1] < 1 || n[0] > kMaxSide || n[1] > kMaxSide ||
          n[0] != std::floor(n[0]) || n[1] != std::floor(n[1]))
        return "--size wants WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxSide);
      o->width = A_long(n[0]);
      o->height = A_long(n[1]);
      o->size_given = true;
    } else if (a == "--depth") {
      if (v != "8" && v != "16" && v != "32") return "--depth wants 8, 16 or 32";
      o->depth = int16_t(std::atoi(v.c_str()));
    } else if (a == "--mode") {
      if (!ParseChoice(v, {"on-black", "on-transparent", "over-original"}, &o->mode))
        return "--mode wants on-black, on-transparent or over-original";
    } else if (a == "--source") {
      if (!ParseChoice(v, std::vector<std::string>(std::begin(kSourceNames), std::end(kSourceNames)), &o->source))
        return "--source wants 2d, 3d, lights, mask or luminance";
    } else if (a == "--light") {
      if (!ParseList(v, ',', 2, 2, &n)) return "--light wants X,Y";
      o->light_x = n[0];
      o->light_y = n[1];
    } else if (a == "--z") {
      if (!ParseNumber(v, &o->z)) return "--z wants a number";
    } else if (a == "--add-light") {
      // Three, six or seven numbers: the position, then a colour, then an intensity; four or five
      // would give only part of a colour.
      if (!ParseList(v, ',', 3, 7, &n) || n.size() == 4 || n.size() == 5)
        return "--add-light wants X,Y,Z or X,Y,Z,R,G,B or X,Y,Z,R,G,B,INTENSITY";
      Light light{n[0], n[1], n[2]};
      if (n.size() >= 6) {
        light.red = n[3];
        light.green = n[4];
        light.blue = n[5];
      }
      if (n.size() == 7) light.intensity = n[6];
      o->lights.push_back(light);
    } else if (a == "--mask") {
      // Each --mask replaces the earlier path, whereas --add-light and --occluder accumulate.
      o->mask.clear();
      size_t start = 0;
      // Points are split on ';' and each must be exactly X,Y, so an empty value or a trailing ';'
      // fails on its empty last point; "0.1,0.1;0.9,0.1;0.5,0.9" gives three points.
      while (start <= v.size()) {
        const size_t at = v.find(';', start);
        if (!ParseList(v.substr(start, at == std::string::npos ? std::string::npos : at - start), ',', 2, 2, &n))
          return "--mask wants points X,Y;X,Y;...";
        o->mask.emplace_back(n[0], n[1]);
        if (at == std::string::npos) break;
        start = at + 1;
      }
    } else if (a == "--mask-position") {
      if (!ParseNumber(v, &o->mask_position)) return "--mask-position wants degrees";
    } else if (a == "--time") {
      double t;
      // A whole frame number at most a million in magnitude: "12" passes, "12.5" fails.
      if (!ParseNumber(v, &t) || t != std::floor(t) || std::fabs(t) > 1e6) return "--time wants a frame number";
      o->time = A_long(t);
    } else if (a == "--gpu") {
      if (v != "on" && v != "off") return "--gpu wants on or off";
      o->gpu = v == "on";
    } else if (a == "--gpu-self-test") {
      if (v != "on" && v != "off") return "--gpu-self-test wants on or off";
      o->gpu_self_test = v == "on";
    }
  }
  // --out is the only required option.
  if (o->out.empty()) return "render needs --out FILE.png";
  return "";
}

// The size is found by seeking to the end, and files larger than kMaxPresetBytes, or of unknown
// size, are refused before the buffer is sized.
bool ReadPreset(const std::string& path, std::vector<char>* bytes) {
  std::ifstream in(twsdk::ui::to_utf16(path).c_str(), std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || size_t(size) > kMaxPresetBytes) return false;
  in.seekg(0, std::ios::beg);
  bytes->resize(size_t(size));
  return bool(in.read(bytes->data(), std::streamsize(size)));
}

}  // namespace

// A repeated --background replaces the earlier path, and each --occluder appends. True is returned
// for both even when the occluder text is bad, so callers must check `error`.
bool TakePictureOption(const std::string& option, const std::string& value, PictureOptions* pictures,
                       std::string* error) {
  if (option == "--background") {
    pictures->background = value;
  } else if (option == "--occluder") {
    if (!ParseOccluder(value, pictures)) *error = "--occluder wants FILE.png or FILE.png,3d,Z (at most five)";
  } else {
    return false;
  }
  return true;
}

bool ReadPicture(const std::string& path, SimImage* image, std::string* error) {
  RgbaImage png;
  if (!ReadPngRgba8(path, &png, int64_t(kMaxSide) * kMaxSide)) {
    *error = "cannot read the picture " + path + " (a PNG file of at most " + std::to_string(kMaxSide) + " pixels a side)";
    return false;
  }
  *image = SimImage(png.width, png.height);
  for (A_long y = 0; y < png.height; ++y)
    for (A_long x = 0; x < png.width; ++x) {
      // RGBA bytes, row after row, are reordered into the host's alpha-first floats and divided by
      // 255: bytes (255, 128, 0, 255) give {1, 1, 0.502, 0}.
      const uint8_t* p = &png.pixels[(size_t(y) * size_t(png.width) + size_t(x)) * 4];
      image->at(x, y) = PF_PixelFloat{p[3] / 255.0f, p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
  return true;
}

std::string AddOccluders(SimHost& host, const PictureOptions& pictures) {
  std::string error;
  for (size_t k = 0; k < pictures.occluders.size(); ++k) {
    const Occluder& occluder = pictures.occluders[k];
    SimImage picture;
    // A picture that cannot be read stops the loop; the layers added before it stay in the
    // composition.
    if (!ReadPicture(occluder.picture, &picture, &error)) return error;
    // Names count from 1 ("Foreground 1" for index 0); a 3D occluder is moved z pixels along the z
    // axis by its to-world translation.
    SimLayer& layer = host.comp().AddFootage("Foreground " + std::to_string(k + 1), std::move(picture));
    if (occluder.is_3d) {
      layer.flags |= AEGP_LayerFlag_LAYER_IS_3D;
      layer.to_world = TranslationMatrix(0, 0, occluder.z);
    }
    // The k-th foreground group's layer parameter is set to the new layer's id; options filled by
    // TakePictureOption hold at most kForegroundLayers occluders.
    host.SetLayerParam(kForegroundGroups[k].layer, layer.id);
  }
  return "";
}

std::string LoadPreset(SimHost& host, const std::string& path) {
  std::vector<char> bytes;
  if (!ReadPreset(path, &bytes))
    return "cannot read the preset " + path + " (a file of at most " + std::to_string(kMaxPresetBytes >> 20) + " MiB)";
  PF_Handle flare = nullptr;
  // The file's bytes go to the plug-in through ArbUnflatten, so the plug-in decides whether they
  // form a flare.
  const PF_Err err = host.ArbUnflatten(bytes.data(), A_u_long(bytes.size()), &flare);
  if (err) {
    // A handle that was created before the error is disposed of before returning.
    if (flare) host.ArbDispose(flare);
    return path + " is not a flare preset the plug-in can read (error " + std::to_string(err) + ")";
  }
  // On success the new handle goes to SetOptions, and no reference to it is kept here.
  host.SetOptions(flare);
  return "";
}

namespace {

// Clamped to -32768..32767 before conversion, so the whole part fits a PF_Fixed; 0.3 * 1920 = 576
// passes unchanged.
PF_Fixed Fixed(double pixels) { return DoubleToFixed(std::fmax(std::fmin(pixels, 32767.0), -32768.0)); }

// Builds the composition and the instance's parameters from the options.
std::string Prepare(SimHost& host, const Options& o) {
  std::string error;
  SimImage background;
  if (!o.pictures.background.empty()) {
    if (!ReadPicture(o.pictures.background, &background, &error)) return error;
    // A background picture sets the composition size, and --size must then agree: a 1280x720
    // background with --size 1920x1080 is refused, while without --size it renders at 1280x720.
    if (o.size_given && (background.width != o.width || background.height != o.height))
      return "the background is " + std::to_string(background.width) + "x" + std::to_string(background.height) +
             ", not the --size asked for";
  }
  SimComp& comp = host.comp();
  // Reset adds the opaque black Background layer the effect sits on; a given picture replaces its
  // pixels, whose size already matches because the composition was reset to it.
  comp.Reset(background.width ? background.width : o.width, background.height ? background.height : o.height);
  if (background.width) comp.effect_layer()->pixels = std::move(background);
  const A_long width = comp.item.width, height = comp.item.height;

  if (PF_Err err = host.ApplyEffect()) return "the plug-in could not copy its flare (error " + std::to_string(err) + ")";
  if (!o.preset.empty()) {
    error = LoadPreset(host, o.preset);
    if (!error.empty()) return error;
  }

  // Parameters are written after the preset, so command-line values such as --mode win over
  // anything the preset set for them.
  host.ParamById(kIdRenderMode)->u.pd.value = o.mode;
  host.ParamById(kIdSourceType)->u.pd.value = o.source;
  host.ParamById(kIdGpu)->u.bd.value = o.gpu;
  // Fractions become layer pixels: the default 0.3,0.3 on 1920x1080 puts the light at (576, 324).
  host.ParamById(kIdPositionXY)->u.td.x_value = Fixed(o.light_x * width);
  host.ParamById(kIdPositionXY)->u.td.y_value = Fixed(o.light_y * height);
  host.ParamById(kIdPositionZ)->u.fs_d.value = o.z;
  host.ParamById(kIdMaskPosition)->u.ad.value = Fixed(o.mask_position);
  for (const Light& l : o.lights) {
    // Named by the layer count at the time: with only the Background layer present, the first
    // light is "Light 1" and the next "Light 2".
    SimLayer& layer = comp.AddLight("Light " + std::to_string(comp.layers.size()), AEGP_LightType_POINT,
                                    l.x * width, l.y * height, l.z);
    layer.light_color[0] = l.red;
    layer.light_color[1] = l.green;
    layer.light_color[2] = l.blue;
    layer.intensity = l.intensity;
  }
  if (!o.mask.empty()) {
    std::vector<std::pair<double, double>> points;
    // Points are scaled to layer pixels and the path is closed back to the first point; the mask
    // parameter holds the id AddMask returns.
    for (const auto& p : o.mask) points.emplace_back(p.first * width, p.second * height);
    host.ParamById(kIdMask)->u.path_d.path_id = comp.AddMask(points, true);
  }
  // Occluders and the luminance layer are added after the lights, so they follow them in the layer
  // list.
  error = AddOccluders(host, o.pictures);
  if (!error.empty()) return error;
  if (!o.luminance.empty()) {
    SimImage picture;
    if (!ReadPicture(o.luminance, &picture, &error)) return error;
    host.SetLayerParam(kIdLuminanceLayer, comp.AddFootage("Luminance", std::move(picture)).id);
  }
  return "";
}

// Matches the 1-based --mode values: 2 and 3 are named, anything else reads On Black.
const char* ModeName(int32_t mode) { return mode == 2 ? "On Transparent" : mode == 3 ? "Over Original" : "On Black"; }

}  // namespace

int RenderCommand(const PluginFiles& plugin, const std::vector<std::string>& args) {
  Options o;
  const std::string usage_error = ParseOptions(args, &o);
  // A bad command line exits with 2 before the plug-in is loaded.
  if (!usage_error.empty()) return Fail(usage_error, 2);

  // The GPU self-test as asked (off by default): "Check for GPU render
  // errors" in the preferences file the host writes before it loads the
  // plug-in.
  SimHost host;
  host.user_files().gpu_self_test = o.gpu_self_test;
  std::string error = StartPlugin(host, plugin);
  // A start-up failure returns 1 at once, without FinishPlugin.
  if (!error.empty()) return Fail(error);
  int failures = 0;
  PF_Err err = PF_Err_NONE;

  // A Prepare error skips sequence set-up and rendering, but still reaches FinishPlugin and the
  // complaint report.
  error = Prepare(host, o);
  RenderOutcome outcome;
  if (error.empty()) {
    // Sequence set-up runs only once the composition and parameters are in place; its error skips
    // the render.
    err = host.Call(PF_Cmd_SEQUENCE_SETUP);
    std::fprintf(stderr, "fxhost: rendering %ldx%ld at %d bits, %s, %s\n", long(host.comp().item.width),
                 long(host.comp().item.height), int(o.depth), ModeName(o.mode), o.gpu ? "GPU wished" : "CPU");
    const auto start = std::chrono::steady_clock::now();
    // Progress lines number sub-frames from 1 and show the seconds since the render started.
    host.on_progress = [&](A_long current, A_long total) {
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::fprintf(stderr, "fxhost: sub-frame %ld of %ld done, %.2f s\n", long(current + 1), long(total), seconds);
    };
    RenderJob job;
    job.depth = o.depth;
    job.time = o.time;
    if (!err) err = host.Render(job, &outcome);
    if (err) {
      error = "the render failed (error " + std::to_string(err) + ")";
    } else if (!outcome.output || !outcome.output->WritePng(o.out)) {
      error = "cannot write " + o.out;
    } else {
      std::printf("wrote %s (%ldx%ld)\n", o.out.c_str(), long(outcome.output->width()), long(outcome.output->height()));
    }
  }
  // An error adds 1 and each complaint FinishPlugin prints adds another; any failure makes the
  // exit status 1, even after a PNG was written.
  if (!error.empty()) failures += Fail(error);
  failures += FinishPlugin(host);
  return failures ? 1 : 0;
}

}  // namespace fxhost
