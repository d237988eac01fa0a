#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/Color.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Kelvora::Drovane {

struct ShapeTemplate;

// One card of an opened chest: the module, the cards it got, and how far they take it to its
// next upgrade. Its face stays hidden until the reveal.
class UIChestCard : public engine::Component {
 public:
  // Authored references; any may be empty.
  engine::Ref<engine::ui::Text> txt_ModuleName;
  engine::Ref<engine::ui::Text> txt_Count;
  engine::Ref<engine::ui::Text> txt_Level;
  engine::Ref<engine::ui::Text> txt_Progress;
  engine::Ref<engine::ui::Image> moduleIcon;
  engine::Ref<engine::ui::Image> unitIcon;
  engine::Ref<engine::ui::FillBar> progress;
  engine::Ref<engine::GameObject> newLabel;
  engine::Ref<engine::GameObject> arrow;
  // Shown by the reveal; the back is shown until then.
  engine::Ref<engine::GameObject> face;
  engine::Ref<engine::GameObject> back;
  engine::Ref<engine::FeedbackPlayer> revealFeedback;
  // One placeholder: the number of cards.
  std::string countFormat = "+{0}";
  engine::Color progress_full{0.18f, 0.77f, 0.71f, 1.0f};
  engine::Color progress_partial{1.0f, 0.7f, 0.28f, 1.0f};

  // Fills the card from the player record (already holding this match's cards) and the
  // registry's catalogues.
  void Init(bool isModuleUnlock, const ShapeTemplate& shape, int count);
  // Turns the card face up.
  void RevealCard();

  bool revealed() const { return revealed_; }
  int moduleId() const { return moduleId_; }
  bool isModuleUnlock() const { return isModuleUnlock_; }

  void Awake() override;

 private:
  bool revealed_ = false;
  bool isModuleUnlock_ = false;
  int moduleId_ = 0;
};

}  // namespace Kelvora::Drovane
