#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Kelvora::Drovane::Gameplay {

class BaseModule;

// One drone type's card in the battle's card row: its icon and name, the drones waiting on it,
// and one fill bar per unit module that feeds it. The whole card is its button; a tap raises
// EVENT_MODULE_CARD_CLICKED with the card.
class UICardHolder : public engine::Component {
 public:
  // Authored parts; any may be empty and is then skipped.
  engine::Ref<engine::GameObject> CardContainer;
  engine::Ref<engine::ui::Text> cardText;  // the waiting count
  engine::Ref<engine::ui::Text> cardName;
  engine::Ref<engine::ui::Image> cardIcon;
  engine::Ref<engine::ui::FillBar> cardProgressFiller;
  engine::Ref<engine::ui::Button> cardButton;
  // The fill bars go under it, one per feeding module.
  engine::Ref<engine::GameObject> progressContainer;
  std::shared_ptr<const engine::Prefab<engine::ui::FillBar>> fillBarTemplate;
  // Declared for a selection look; nothing selects a card.
  engine::Ref<engine::FeedbackPlayer> Feedback_CardSelected;
  engine::Ref<engine::FeedbackPlayer> Feedback_CardDeselected;
  bool isSelected = false;

  void Init(const std::string& name, const std::string& icon);
  // The bar of `module`, made when the module has no live one, filled to `fraction` (0 to 1).
  void UpdateFiller(BaseModule& module, float fraction);
  void UpdateUI(float progress, const std::string& text);
  // Removes every fill bar.
  void ResetFillers();

  // The fill bars that are alive, in the order their modules first fed the card.
  std::vector<engine::ui::FillBar*> Fillers() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void RebuildLayout();
  void OnClicked();

  std::vector<std::pair<engine::Ref<BaseModule>, engine::Ref<engine::ui::FillBar>>> fillerMap_;
  engine::Connection clicked_;
};

}  // namespace Kelvora::Drovane::Gameplay
