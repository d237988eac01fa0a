#pragma once

#include "engine/render/Color.h"

namespace engine {

// Something drawn in a colour that effects may change (sprites, interface graphics).
class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual Color color() const = 0;
  virtual void SetColor(Color color) = 0;
};

}  // namespace engine
