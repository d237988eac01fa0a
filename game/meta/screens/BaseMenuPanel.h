#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Kelvora::Mirrowen {

// A page of the main menu, one of which is on screen at a time (UIMenuManager). The menu calls
// Init once when it is built, then Show and Hide as the player switches pages.
class BaseMenuPanel : public engine::Component {
 public:
  // Authored: the panel's content, shown and hidden as a whole.
  engine::Ref<engine::GameObject> Container;

  virtual void Init() {}
  virtual void Show();
  virtual void Hide();

  bool IsShown() const;
};

}  // namespace Kelvora::Mirrowen
