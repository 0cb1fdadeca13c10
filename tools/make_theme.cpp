// lv_make_theme KEYS OUT.cpp [HEADER FUNCTION]
// Turns a theme's key file into C++: a table of constant rows in file order
// (twsdk::ui::style_row), which the written function turns into the entry
// list, with the pictures the theme names drawn here and embedded as PNG (or
// JPEG) bytes.
// Runs at build time, natively. Without HEADER and FUNCTION it writes the
// toolkit's built-in theme (twsdk/ui/core/default_theme.h,
// twsdk::ui::default_theme_entries); the installer's skin names its own
// header and function (installer::InstallerSkinEntries).
//
// Key file: one key a line, "name kind value"; '#' starts a comment line.
//   colour r g b a | float f | int i | bool true/false | pair a b
//   rect x y w h   | text "..." | image PICTURE|none frames scale
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "jpeg_writer.h"
#include "theme_pictures.h"

namespace {

using namespace theme_pictures;

// The pictures of the built-in theme, by the names the key file uses.
std::map<std::string, picture> pictures() {
  // Each entry gives width, height, frame count, whether alpha is kept, and a draw function. In
  // the pictures with more than one frame, the height is the width times the frame count (check
  // box 28 = 2 × 14, lock 144 = 8 × 18). Every paint call passes that count and a frame index, so
  // shapes use one frame's coordinates.
  std::map<std::string, picture> p;
  // Check box: unchecked and checked, 14 x 14 each; no alpha channel.
  p["checkbox"] = {14, 28, 2, false, [](canvas& c) {
                     // Both frames get the same filled box and one-pixel outline; only frame 1,
                     // the checked one, gets the tick below.
                     for (int f = 0; f < 2; ++f) {
                       c.paint(2, f, dark, box(0, 0, 14, 14));
                       c.paint(2, f, mid, frame_outline(0, 0, 14, 14, 1));
                     }
                     // The two strokes share the point (6, 10), which is the bottom of the tick.
                     c.paint(2, 1, white, stroke(3.5, 7.5, 6, 10, 2));
                     c.paint(2, 1, white, stroke(6, 10, 10.5, 4, 2));
                   }};
  // Message icon: an information sign.
  p["message_icon"] = {28, 24, 1, true, [](canvas& c) {
                         // The white dot and bar are painted after the accent disc, so they lie
                         // over it.
                         c.paint(1, 0, accent, disc(14, 12, 11.5));
                         c.paint(1, 0, white, disc(14, 6.5, 1.8));
                         c.paint(1, 0, white, box(12.5, 10, 15.5, 19));
                       }};
  p["hue_mark"] = {40, 9, 1, true, [](canvas& c) {
                     c.paint(1, 0, white, polygon({{0, 0}, {5, 4.5}, {0, 9}}));
                     c.paint(1, 0, white, polygon({{40, 0}, {35, 4.5}, {40, 9}}));
                   }};
  p["dropdown_arrow"] = {8, 5, 1, true, [](canvas& c) { c.paint(1, 0, white, polygon({{0, 0}, {8, 0}, {4, 5}})); }};
  // Scroll arrow, pointing up; the scroll bar turns it for the other ends.
  p["scroll_arrow"] = {8, 8, 1, true, [](canvas& c) { c.paint(1, 0, light, polygon({{0, 6}, {4, 2}, {8, 6}})); }};
  // Frames 0–3 are closed and 4–7 open, with the shackle ring 2 pixels higher (centre y 6 instead
  // of 8). Odd frames use the accent colour and even frames the light colour.
  p["lock"] = {18, 144, 8, true, [](canvas& c) {
                 for (int f = 0; f < 8; ++f) {
                   const rgba body = (f & 1) ? accent : light;
                   const bool open = f >= 4;
                   c.paint(8, f, body, box(3, 8, 15, 17));
                   c.paint(8, f, body, ring(9, open ? 6 : 8, 5, 1.6));
                 }
               }};
  // One draw function shared by two pictures: frames 0–3 draw a right-pointing triangle, frames
  // 4–7 a downward one, and odd frames are white.
  auto expander = [](canvas& c) {
    for (int f = 0; f < 8; ++f) {
      const rgba col = (f & 1) ? white : light;
      if (f < 4)
        c.paint(8, f, col, polygon({{4, 2}, {9, 6}, {4, 10}}));
      else
        c.paint(8, f, col, polygon({{2, 4}, {10, 4}, {6, 9}}));
    }
  };
  p["browser_expand"] = {12, 96, 8, true, expander};
  p["node_expand"] = {12, 96, 8, true, expander};
  // Returns a draw function that captures the colour by value: a small tab box above a larger
  // body.
  auto folder = [](rgba col) {
    return [col](canvas& c) {
      c.paint(1, 0, col, box(2, 4, 9, 6));
      c.paint(1, 0, col, box(2, 6, 18, 16));
    };
  };
  p["folder"] = {20, 20, 1, true, folder({214, 170, 72, 255})};
  p["pack"] = {20, 20, 1, true, [](canvas& c) {
                 c.paint(1, 0, {150, 110, 60, 255}, box(3, 5, 17, 17));
                 c.paint(1, 0, {220, 190, 120, 255}, box(9, 5, 11, 17));
               }};
  p["virtual_folder"] = {20, 20, 1, true, [](canvas& c) {
                           c.paint(1, 0, light, frame_outline(2, 6, 18, 16, 1));
                           c.paint(1, 0, light, box(2, 4, 9, 6));
                         }};
  // Red rises by 24 a frame while green falls: frame 0 is (60, 195, 160) and frame 8 is (252, 3,
  // 160).
  p["drives"] = {20, 180, 9, true, [](canvas& c) {
                   for (int f = 0; f < 9; ++f) {
                     const std::uint8_t v = std::uint8_t(60 + f * 24);
                     c.paint(9, f, {v, std::uint8_t(255 - v), 160, 255}, disc(10, 10, 6));
                   }
                 }};
  // An 8 × 8 checkerboard of 32-pixel cells; an odd (x + y) / 32 picks the lighter grey, so the
  // cell at (32, 0) is light and the one at (0, 0) dark.
  p["default_picture"] = {256, 256, 1, true, [](canvas& c) {
                            for (int y = 0; y < 256; y += 32)
                              for (int x = 0; x < 256; x += 32)
                                c.paint(1, 0, ((x + y) / 32) % 2 ? rgba{90, 90, 90, 255} : rgba{60, 60, 60, 255},
                                        box(x, y, x + 32, y + 32));
                          }};
  p["window_button"] = {5, 10, 1, true, [](canvas& c) { c.paint(1, 0, white, polygon({{0, 0}, {5, 5}, {0, 10}})); }};
  // Frame 0 is a light disc and frame 1 the same disc in accent; port_input does the same with a
  // ring.
  p["port_output"] = {40, 80, 2, true, [](canvas& c) {
                        c.paint(2, 0, light, disc(20, 20, 16));
                        c.paint(2, 1, accent, disc(20, 20, 16));
                      }};
  p["port_input"] = {40, 80, 2, true, [](canvas& c) {
                       c.paint(2, 0, light, ring(20, 20, 16, 5));
                       c.paint(2, 1, accent, ring(20, 20, 16, 5));
                     }};
  p["timeline_indicator"] = {28, 40, 1, true, [](canvas& c) {
                               c.paint(1, 0, accent, polygon({{0, 0}, {28, 0}, {28, 26}, {14, 40}, {0, 26}}));
                             }};
  p["key_mark"] = {36, 72, 2, true, [](canvas& c) {
                     c.paint(2, 0, light, polygon({{18, 2}, {34, 18}, {18, 34}, {2, 18}}));
                     c.paint(2, 1, accent, polygon({{18, 2}, {34, 18}, {18, 34}, {2, 18}}));
                   }};
  p["work_area_mark"] = {64, 32, 1, true, [](canvas& c) {
                           c.paint(1, 0, light, box(0, 0, 64, 8));
                           c.paint(1, 0, light, box(0, 0, 8, 32));
                         }};
  p["curve_mark"] = {44, 132, 3, true, [](canvas& c) {
                       const rgba cols[3] = {light, white, accent};
                       for (int f = 0; f < 3; ++f) c.paint(3, f, cols[f], box(8, 8, 36, 36));
                     }};
  p["curve_mark_control"] = {44, 132, 3, true, [](canvas& c) {
                               const rgba cols[3] = {light, white, accent};
                               for (int f = 0; f < 3; ++f) c.paint(3, f, cols[f], disc(22, 22, 14));
                             }};
  return p;
}

// Encodes the canvas as an 8-bit RGB or RGBA PNG appended to `out`. libpng reports errors by
// jumping back to the setjmp below, which frees both structs and returns false.
bool encode_png(const canvas& c, std::vector<std::uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // A failed first allocation leaves info null too, so one check covers both failures.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // The callback appends each chunk to the vector given as the I/O pointer; no flush function is
  // needed for memory.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, c.width, c.height, 8, c.alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  // Opaque pictures are written with three channels, dropping the canvas's alpha bytes.
  const int channels = c.alpha ? 4 : 3;
  std::vector<std::uint8_t> row(std::size_t(c.width) * channels);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const rgba& p = c.px[std::size_t(y) * c.width + x];
      std::uint8_t* d = &row[std::size_t(x) * channels];
      d[0] = p.r;
      d[1] = p.g;
      d[2] = p.b;
      if (c.alpha) d[3] = p.a;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Turns a number's text into a float literal: "2" becomes "2.0f", while "0.5" and "1e3" only gain
// the "f".
std::string c_float(const std::string& text) {
  std::string t = text;
  if (t.find_first_of(".eE") == std::string::npos) t += ".0";
  return t + "f";
}

// Returns 1 so a parsing error can leave main with `return fail(...)`.
int fail(int line, const std::string& why) {
  std::cerr << "lv_make_theme: line " << line << ": " << why << "\n";
  return 1;
}

// Every picture a key file may name; names are unique across the catalogues.
std::map<std::string, picture> catalogue() {
  // On a repeated name the built-in picture stays, because emplace does not replace, and the clash
  // is only reported.
  std::map<std::string, picture> all = pictures();
  for (auto& [name, p] : installer_pictures())
    if (!all.emplace(name, std::move(p)).second) std::cerr << "lv_make_theme: picture " << name << " named twice\n";
  return all;
}

bool encode(const picture& p, std::vector<std::uint8_t>& out) {
  // Alpha pictures start fully transparent and opaque ones opaque black; the draw function then
  // paints over that.
  canvas c(p.width, p.height, p.alpha, p.alpha ? rgba{0, 0, 0, 0} : rgba{0, 0, 0, 255});
  p.draw(c);
  // The JPEG path packs the pixels into plain RGB, dropping alpha, at quality 90.
  if (p.format == picture_format::png) return encode_png(c, out);
  std::vector<std::uint8_t> rgb;
  rgb.reserve(c.px.size() * 3);
  for (const rgba& px : c.px) rgb.insert(rgb.end(), {px.r, px.g, px.b});
  return encode_jpeg(rgb.data(), c.width, c.height, 90, out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::cerr << "usage: lv_make_theme KEYS OUT.cpp [HEADER FUNCTION]\n";
    return 2;
  }
  const std::string header = argc == 5 ? argv[3] : "twsdk/ui/core/default_theme.h";
  const std::string function = argc == 5 ? argv[4] : "twsdk::ui::default_theme_entries";
  // The split is at the last "::", so "twsdk::ui::default_theme_entries" gives namespace
  // "twsdk::ui" and name "default_theme_entries".
  const std::size_t split = function.rfind("::");
  if (split == std::string::npos) {
    std::cerr << "lv_make_theme: FUNCTION is namespace::name\n";
    return 2;
  }
  const std::string space = function.substr(0, split), name_only = function.substr(split + 2);
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "lv_make_theme: cannot read " << argv[1] << "\n";
    return 1;
  }
  const auto pictures_by_name = catalogue();
  // Keyed by name, so each picture is encoded once however many keys use it; the arrays come out
  // in name order, not file order.
  std::map<std::string, std::vector<std::uint8_t>> used;  // picture -> PNG bytes
  // Rows collect here, and the output file is opened only after the whole key file has parsed, so
  // any error returns before anything is written.
  std::ostringstream entries;
  std::string text;
  int line_no = 0;
  while (std::getline(in, text)) {
    // Counts every line, comments and blanks included, so error numbers match the key file.
    ++line_no;
    // Only an empty line or a '#' in the first column is skipped; a line of spaces reads an empty
    // kind and fails as unknown.
    if (text.empty() || text[0] == '#') continue;
    std::istringstream ls(text);
    std::string key, kind;
    ls >> key >> kind;
    entries << "    {\"" << key << "\", ";
    if (kind == "colour") {
      // Channels stay as text and each goes through c_float, so "1 0.5 0 1" becomes color(1.0f,
      // 0.5f, 0.0f, 1.0f).
      std::string c[4];
      if (!(ls >> c[0] >> c[1] >> c[2] >> c[3])) return fail(line_no, "colour needs four channels");
      entries << "color(" << c_float(c[0]) << ", " << c_float(c[1]) << ", " << c_float(c[2]) << ", " << c_float(c[3])
              << ")";
    } else if (kind == "float") {
      std::string f;
      if (!(ls >> f)) return fail(line_no, "float needs a value");
      entries << c_float(f);
    } else if (kind == "int") {
      long v;
      if (!(ls >> v)) return fail(line_no, "int needs a value");
      entries << "std::int32_t(" << v << ")";
    } else if (kind == "bool") {
      // A missing value leaves b empty, which fails the check below.
      std::string b;
      ls >> b;
      if (b != "true" && b != "false") return fail(line_no, "bool is true or false");
      entries << b;
    } else if (kind == "pair") {
      long a, b;
      if (!(ls >> a >> b)) return fail(line_no, "pair needs two ints");
      entries << "int_pair{" << a << ", " << b << "}";
    } else if (kind == "rect") {
      long v[4];
      if (!(ls >> v[0] >> v[1] >> v[2] >> v[3])) return fail(line_no, "rect needs four ints");
      entries << "rect{" << v[0] << ", " << v[1] << ", " << v[2] << ", " << v[3] << "}";
    } else if (kind == "text") {
      // Cut from the raw line between its first and last quotes, so inner quotes stay and the text
      // is copied unchanged into a C++ literal; a lone quote makes both finds equal and fails.
      const auto open = text.find('"'), close = text.rfind('"');
      if (open == std::string::npos || close == open) return fail(line_no, "text is quoted");
      entries << "std::string_view(\"" << text.substr(open + 1, close - open - 1) << "\")";
    } else if (kind == "image") {
      std::string name, scale;
      long frames;
      if (!(ls >> name >> frames >> scale)) return fail(line_no, "image needs picture, frames, scale");
      // "none" keeps the frames and scale but gives no bytes and size 0.
      if (name == "none") {
        entries << "image_value{nullptr, 0, " << frames << ", " << c_float(scale) << "}";
      } else {
        auto it = pictures_by_name.find(name);
        if (it == pictures_by_name.end()) return fail(line_no, "no picture named " + name);
        // Encodes only on first use: used[name] creates the entry that encode fills, and a failure
        // stops the run.
        if (!used.count(name) && !encode(it->second, used[name])) return fail(line_no, "cannot encode " + name);
        // Names the array written ahead of the rows; sizeof gives its length in bytes.
        entries << "image_value{picture_" << name << ", sizeof(picture_" << name << "), " << frames << ", "
                << c_float(scale) << "}";
      }
    } else {
      return fail(line_no, "unknown kind " + kind);
    }
    entries << "},\n";
  }

  std::ofstream out(argv[2], std::ios::binary);
  out << "// Written by lv_make_theme from a theme's key file: edit that file.\n"
      << "#include \"" << header << "\"\n\nnamespace " << space
      << " {\n\nusing namespace twsdk::ui;\n\nnamespace {\n\n";
  // The picture arrays go out before the rows that refer to them, in an anonymous namespace within
  // the target namespace.
  for (const auto& [name, bytes] : used) {
    out << "const std::uint8_t picture_" << name << "[] = {";
    // Twenty bytes a line: a new indented line starts whenever i is a multiple of 20.
    for (std::size_t i = 0; i < bytes.size(); ++i) out << (i % 20 ? "" : "\n    ") << unsigned(bytes[i]) << ",";
    out << "\n};\n\n";
  }
  // The function passes the rows and their count, found by dividing the array's size by one row's
  // size.
  out << "constexpr style_row rows[] = {\n"
      << entries.str() << "};\n\n}  // namespace\n\nstd::vector<style_entry> " << name_only
      << "() {\n    return make_style_entries(rows, sizeof(rows) / sizeof(rows[0]));\n}\n\n}  // namespace " << space
      << "\n";
  out.close();
  // Checking after close also catches a failure while flushing the last bytes.
  if (!out) {
    std::cerr << "lv_make_theme: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
