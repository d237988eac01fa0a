/*
 * Lays out a string as lines of text and icon runs, draws the text into a texture, then places
 * that texture and the icons on the canvas. CurrentKey gathers what the layout depends on; Layout
 * rebuilds the lines when that differs from layoutKey_, and RenderTexture redraws when layoutKey_
 * differs from textureKey_. Layout has to run first, because drawing reads the lines, sizes and
 * key it leaves behind. Those are in texture pixels, and dividing by the key's detail turns them
 * into layout units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FontLibrary.h"

namespace engine::ui {
namespace {

enum class TokenKind { Word, Space, Icon, Break };

struct Token {
  TokenKind kind;
  std::string text;
  int sprite = -1;
};

// "<sprite=N>" at the start of `text`: the index and the tag's length.
bool ParseSpriteTag(std::string_view text, int& sprite, std::size_t& length) {
  constexpr std::string_view kOpening = "<sprite=";
  if (!text.starts_with(kOpening)) return false;
  std::size_t at = kOpening.size();
  int index = 0;
  const std::size_t digitsFrom = at;
  // At most six digits are read, which keeps the index well inside an int; a seventh fails the '>'
  // test below and the tag stays ordinary text. "<sprite=12>" gives index 12 and length 11.
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - digitsFrom < 6) {
    index = index * 10 + (text[at] - '0');
    ++at;
  }
  if (at == digitsFrom || at >= text.size() || text[at] != '>') return false;
  sprite = index;
  length = at + 1;
  return true;
}

// Goes byte by byte. The bytes of a multi-byte UTF-8 character join up again in one Word, as none
// of them equals an ASCII separator. "a b<sprite=0>" gives Word, Space, Word, Icon.
std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  auto add = [&tokens](TokenKind kind, std::string_view piece, int sprite = -1) {
    const bool joins = (kind == TokenKind::Word || kind == TokenKind::Space) && !tokens.empty() &&
                       tokens.back().kind == kind;
    if (joins) {
      tokens.back().text += piece;
    } else {
      tokens.push_back(Token{kind, std::string(piece), sprite});
    }
  };
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    int sprite = 0;
    std::size_t length = 0;
    if (c == '\n') {
      add(TokenKind::Break, {});
    } else if (c == ' ' || c == '\t') {
      add(TokenKind::Space, " ");
    } else if (c == '<' && ParseSpriteTag(text.substr(at), sprite, length)) {
      add(TokenKind::Icon, {}, sprite);
      at += length;
      continue;
    } else if (c != '\r') {
      add(TokenKind::Word, text.substr(at, 1));
    }
    ++at;
  }
  return tokens;
}

// Texture pixels per layout unit for a canvas drawn `canvasScale` canvas units per layout unit:
// the scale in quarter octaves, exactly 1 on a screen canvas, kept between 1/4 and 8.
float TextureDetail(float canvasScale) {
  // Written as a negation so that NaN also ends up at 1.
  if (!(canvasScale > 0.0f) || canvasScale == 1.0f) return 1.0f;
  // For a scale of 3, log2 is about 1.585, four times that rounds to 6 steps, and the detail is
  // 2^1.5, about 2.83.
  const float steps = std::clamp(std::round(4.0f * std::log2(canvasScale)), -8.0f, 12.0f);
  return std::exp2(steps / 4.0f);
}

}  // namespace

Text::Text() = default;
Text::~Text() = default;

Text::Key Text::CurrentKey(const ElementFrame& frame) const {
  Key key;
  key.text = text;
  key.detail = TextureDetail(frame.canvasScale);
  key.size = std::max(1, static_cast<int>(std::lround(fontSize * key.detail)));
  key.family = fontFamily;
  key.bold = bold;
  const float rectWidth = frame.rect.width * key.detail;
  // A rectangle without width turns wrapping off instead of putting each word on its own line.
  key.wrapWidth = wordWrap && rectWidth > 0.0f ? rectWidth : 0.0f;
  key.alignment = horizontalAlignment;
  key.lineSpacing = lineSpacing;
  return key;
}

void Text::Layout(const ElementFrame& frame) {
  Key key = CurrentKey(frame);
  if (laidOut_ && key == layoutKey_) return;
  layoutKey_ = std::move(key);
  laidOut_ = true;
  if (!fonts_) fonts_ = FontLibrary::Acquire();
  BuildLines();
}

void Text::BuildLines() {
  const FontFace face{layoutKey_.family, layoutKey_.bold, layoutKey_.size};
  const int iconSize = face.size;
  auto append = [&](Line& line, const std::string& piece) {
    if (piece.empty()) return;
    // Text that follows text joins the same run and is measured again as a whole, since with
    // kerning the joined width can differ from the sum of its parts.
    if (!line.runs.empty() && line.runs.back().sprite < 0) {
      Run& last = line.runs.back();
      line.width -= last.width;
      last.text += piece;
      last.width = fonts_->MeasureWidth(face, last.text);
      line.width += last.width;
      return;
    }
    const int width = fonts_->MeasureWidth(face, piece);
    line.runs.push_back(Run{piece, -1, line.width, width});
    line.width += width;
  };
  auto appendToken = [&](Line& line, const Token& token) {
    if (token.kind == TokenKind::Icon) {
      line.runs.push_back(Run{{}, token.sprite, line.width, iconSize});
      line.width += iconSize;
    } else {
      append(line, token.text);
    }
  };

  lines_.assign(1, Line{});
  icons_.clear();
  // Spaces wait here until a word or icon follows, so those at the end of a line or of the text
  // add no width, while those at the start of a line are kept.
  std::string pendingSpace;
  for (const Token& token : Tokenize(layoutKey_.text)) {
    if (token.kind == TokenKind::Break) {
      lines_.emplace_back();
      pendingSpace.clear();
      continue;
    }
    if (token.kind == TokenKind::Space) {
      pendingSpace += token.text;
      continue;
    }
    // The token is tried on a copy, so on overflow the current line stays as it was. With a wrap
    // width of 100, a line of 70, a space of 5 and a word of 40 make 115: the word opens a new
    // line and the old one stays 70 wide.
    Line candidate = lines_.back();
    append(candidate, pendingSpace);
    appendToken(candidate, token);
    pendingSpace.clear();
    const bool overflows = layoutKey_.wrapWidth > 0.0f && !lines_.back().runs.empty() &&
                           static_cast<float>(candidate.width) > layoutKey_.wrapWidth;
    if (!overflows) {
      lines_.back() = std::move(candidate);
      continue;
    }
    // The spaces at the break go; a word wider than the whole line stays whole.
    lines_.emplace_back();
    appendToken(lines_.back(), token);
  }

  width_ = 0;
  for (const Line& line : lines_) width_ = std::max(width_, line.width);
  // Text made up only of spaces and breaks has no width, and so counts as empty: no height and no
  // icons.
  if (width_ == 0) {
    height_ = 0;
    return;
  }
  const FontMetrics metrics = fonts_->Metrics(face);
  const int lineSkip =
      static_cast<int>(std::lround(static_cast<float>(metrics.lineSkip) * layoutKey_.lineSpacing));
  // The last line takes the font's full height, the others one skip each: three lines with a skip
  // of 40 and a height of 44 take 2 * 40 + 44 = 124.
  height_ = lineSkip * static_cast<int>(lines_.size() - 1) + metrics.height;
  const float alignment = AlignmentFactor(layoutKey_.alignment);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    // A line of 151 in a block of 200 with a factor of 0.5 starts at floor(24.5) = 24.
    line.x = static_cast<int>(std::floor(static_cast<float>(width_ - line.width) * alignment));
    line.y = lineSkip * static_cast<int>(i);
    for (const Run& run : line.runs) {
      if (run.sprite < 0) continue;
      const float top = static_cast<float>(line.y) + static_cast<float>(metrics.height - iconSize) / 2.0f;
      icons_.push_back(
          Icon{run.sprite, static_cast<float>(line.x + run.x), top, static_cast<float>(iconSize)});
    }
  }
}

Vec2 Text::preferredSize() {
  Layout(frame());
  return {static_cast<float>(width_) / layoutKey_.detail, static_cast<float>(height_) / layoutKey_.detail};
}

int Text::lineCount() {
  Layout(frame());
  return width_ > 0 ? static_cast<int>(lines_.size()) : 0;
}

void Text::RenderTexture(Renderer& renderer) {
  // Empty text has no texture, so a missing one forces a redraw only when there is something to
  // show.
  if (textureKey_ == layoutKey_ && (texture_ != 0 || width_ == 0)) return;
  textureKey_ = layoutKey_;
  if (width_ == 0 || height_ == 0) {
    ReleaseTexture();
    return;
  }
  engine::Image pixels(width_, height_);
  // Transparent white, so filtering at the glyphs' edges blends towards the tint, not black.
  for (std::size_t i = 0; i < pixels.rgba.size(); i += 4)
    pixels.rgba[i] = pixels.rgba[i + 1] = pixels.rgba[i + 2] = 255;
  const FontFace face{layoutKey_.family, layoutKey_.bold, layoutKey_.size};
  for (const Line& line : lines_) {
    for (const Run& run : line.runs) {
      if (run.sprite < 0) fonts_->Render(face, run.text, pixels, line.x + run.x, line.y);
    }
  }
  if (texture_ == 0) {
    texture_ = renderer.CreateTexture(std::move(pixels));
  } else {
    renderer.UpdateTexture(texture_, std::move(pixels));
  }
  ++renderCount_;
}

void Text::DrawGraphic(DrawContext& context) {
  const ElementFrame own = frame();
  Layout(own);
  RenderTexture(context.renderer);
  if (width_ == 0) return;

  const auto pixelWidth = static_cast<float>(width_);
  const auto pixelHeight = static_cast<float>(height_);
  const float unitsPerPixel = 1.0f / layoutKey_.detail;
  const float width = pixelWidth * unitsPerPixel;
  const float height = pixelHeight * unitsPerPixel;
  float left = own.rect.x + (own.rect.width - width) * AlignmentFactor(horizontalAlignment);
  float top = own.rect.y + (own.rect.height - height) * AlignmentFactor(verticalAlignment);
  if (layoutKey_.detail == 1.0f) {
    // Whole units, so the texture lands on whole pixels at the canvas' own size.
    left = std::round(left);
    top = std::round(top);
  }
  const Color tint = drawColor();
  DrawTexturePart(context, own.space.ToCanvas(CanvasRect{left, top, width, height}), texture_,
                  PixelRect{0.0f, 0.0f, pixelWidth, pixelHeight}, tint);

  // Only the alpha of the text's own colour reaches the icons, so they fade with the text without
  // taking on its hue.
  Color iconTint = Multiply(inlineSpriteColor, controlTint());
  iconTint.a *= color().a;
  for (const Icon& icon : icons_) {
    // An index outside inlineSprites draws nothing, but its square still takes up room in the
    // line.
    if (icon.sprite < 0 || icon.sprite >= static_cast<int>(inlineSprites.size())) continue;
    const CanvasRect square{left + icon.x * unitsPerPixel, top + icon.y * unitsPerPixel,
                            icon.size * unitsPerPixel, icon.size * unitsPerPixel};
    DrawBox(context, own.space.ToCanvas(square), inlineSprites[static_cast<std::size_t>(icon.sprite)],
            iconTint);
  }
}

void Text::ReleaseTexture() {
  if (texture_ == 0) return;
  if (Renderer* renderer = world().GetSubsystem<Renderer>()) renderer->DestroyTexture(texture_);
  texture_ = 0;
}

void Text::OnDestroy() {
  ReleaseTexture();
}

}  // namespace engine::ui
