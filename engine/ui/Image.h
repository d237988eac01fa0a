#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType {
  Simple,            // the whole rectangle
  FilledHorizontal,  // the first fillAmount of it, from the fill origin
};

enum class FillOrigin { Left, Right };

// A sprite of the atlas, tinted by the colour, in the element's rectangle. Without the sprite
// (none named, or not in the atlas) it is a plain rectangle of the colour.
class Image final : public Graphic {
 public:
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillOrigin fillOrigin = FillOrigin::Left;

  // 0..1; used by the filled types.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  void DrawGraphic(DrawContext& context) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
