#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class FontLibrary;

// A text label. The text is laid out in the element's rectangle: broken into lines at spaces
// when it is wider (with wordWrap), each line aligned horizontally, the block of lines aligned
// in the rectangle. The tag <sprite=N> puts the atlas sprite inlineSprites[N] into the line as a
// square icon one font size high ("<sprite=0>" is the coin). Sizes are layout units.
//
// The lines are drawn once into a texture (white, tinted by the colour when drawn) and drawn
// again only when the text, its font, size, wrapping width, alignment or spacing change; the
// colour and the position can change freely. On a screen canvas a layout unit is one texture
// pixel. On a world canvas the texture is drawn at about the size the text has on the screen
// canvas (the magnification in steps of a quarter octave, so a camera or object that zooms a
// little does not draw the text again), which keeps it sharp at any zoom.
class Text final : public Graphic {
 public:
  std::string text;
  float fontSize = 36.0f;
  // A fontconfig family name.
  std::string fontFamily = "sans-serif";
  bool bold = false;
  HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
  VerticalAlignment verticalAlignment = VerticalAlignment::Top;
  bool wordWrap = true;
  // Multiplies the font's distance from one line to the next.
  float lineSpacing = 1.0f;
  std::vector<std::string> inlineSprites{"coin"};
  // Inline icons keep their own colours (the coin is drawn gold) unless tinted here.
  Color inlineSpriteColor{1.0f, 1.0f, 1.0f, 1.0f};

  Text();
  ~Text() override;

  // The size of the laid-out text (the texture), for the current text and rectangle.
  Vec2 preferredSize();
  int lineCount();
  // The texture last drawn into; 0 before the first draw and while the text is empty.
  TextureId texture() const { return texture_; }
  // How many times the texture has been drawn into.
  int renderCount() const { return renderCount_; }

  void DrawGraphic(DrawContext& context) override;
  void OnDestroy() override;

 private:
  struct Key {
    std::string text;
    float detail = 1.0f;  // texture pixels per layout unit
    int size = 0;         // in texture pixels, like everything laid out
    std::string family;
    bool bold = false;
    float wrapWidth = 0.0f;  // 0: no wrapping
    HorizontalAlignment alignment = HorizontalAlignment::Left;
    float lineSpacing = 1.0f;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Run {
    std::string text;  // empty for an icon
    int sprite = -1;
    int x = 0;
    int width = 0;
  };
  struct Line {
    std::vector<Run> runs;
    int x = 0;
    int y = 0;
    int width = 0;
  };
  struct Icon {
    int sprite;
    float x;
    float y;
    float size;
  };

  Key CurrentKey(const ElementFrame& frame) const;
  void Layout(const ElementFrame& frame);
  void BuildLines();
  void RenderTexture(Renderer& renderer);
  void ReleaseTexture();

  std::shared_ptr<FontLibrary> fonts_;
  Key layoutKey_;
  bool laidOut_ = false;
  std::vector<Line> lines_;
  std::vector<Icon> icons_;
  int width_ = 0;
  int height_ = 0;
  Key textureKey_;
  TextureId texture_ = 0;
  int renderCount_ = 0;
};

}  // namespace engine::ui
