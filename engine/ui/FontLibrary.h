#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace engine::ui {

// A font as text asks for it: a fontconfig family ("sans-serif", "DejaVu Sans", ...), weight and
// size in pixels per em.
struct FontFace {
  std::string family = "sans-serif";
  bool bold = false;
  int size = 32;
  friend bool operator==(const FontFace&, const FontFace&) = default;
};

// Vertical measures of a font, in pixels.
struct FontMetrics {
  int height = 0;  // ascent plus descent
  int ascent = 0;
  int lineSkip = 0;  // from one baseline to the next
};

// Finds, opens and draws fonts. Files come from fontconfig, with DejaVu Sans as the fallback.
// Text is measured and drawn in memory, so a run without a window lays text out exactly as a
// window does. One library is shared by everything that draws text while any of it is alive;
// the font engine is started with the first and stopped with the last.
class FontLibrary {
 public:
  static std::shared_ptr<FontLibrary> Acquire();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // False when no font file could be opened for the face; it then measures and draws nothing.
  bool HasFont(const FontFace& face);
  FontMetrics Metrics(const FontFace& face);
  // Advance width of a line of UTF-8 text.
  int MeasureWidth(const FontFace& face, std::string_view text);
  // Draws a line of UTF-8 text in white into `image`, its top left corner at (x, y); where
  // glyphs overlap what is there the higher coverage is kept. Pixels outside the image are cut.
  void Render(const FontFace& face, std::string_view text, engine::Image& image, int x, int y);

  // The file a family and weight resolve to; empty when there is none.
  static std::string FontFile(const std::string& family, bool bold);

 private:
  struct State;
  FontLibrary();

  std::unique_ptr<State> state_;
};

}  // namespace engine::ui
