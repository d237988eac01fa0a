#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Kelvora {

// A looping slide show on the image of its object, on scaled time. Slide 0 stays up for
// delayBetweenImages + delayBeforeStart, the last for delayBetweenImages + delayAfterLastImage,
// the others for delayBetweenImages.
class ImageSequencer : public engine::Component {
 public:
  // Sprite names of the slides, in order.
  std::vector<std::string> images;
  float delayBetweenImages = 1.0f;
  float delayAfterLastImage = 1.0f;
  float delayBeforeStart = 0.0f;

  int currentIndex() const { return currentIndex_; }

  void Start() override;

 private:
  engine::Routine Play();
  void Show(int index);

  engine::Ref<engine::ui::Image> displayImage;
  int currentIndex_ = 0;
};

}  // namespace Kelvora
