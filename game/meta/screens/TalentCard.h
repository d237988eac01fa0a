#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/Talent.h"

namespace Kelvora::Drovane {

// One talent on the talent page: its level, its value with the next level's gain, its description
// and the gem price of the next level, tinted by whether the player can pay it. A tap on
// `btnCard` hands the card to the page's handler.
class TalentCard : public engine::Component {
 public:
  // Authored.
  engine::Ref<engine::ui::Text> txt_Name;
  engine::Ref<engine::ui::Text> txt_Level;
  engine::Ref<engine::ui::Text> txt_Increment;
  engine::Ref<engine::ui::Text> txt_Desc;
  engine::Ref<engine::ui::Text> txt_Cost;
  // One placeholder: the level as the player counts it.
  std::string format_lvl = "Level {0}";
  // Two placeholders: the current value and what the next level adds.
  std::string format_increment = "+{0}%  next +{1}%";
  engine::Ref<engine::ui::Image> img_Icon;
  engine::Ref<engine::ui::Image> costBG;
  engine::Ref<engine::ui::Button> btnCard;
  engine::Color validBG;
  engine::Color invalidBG;
  engine::Color validTxtClr;
  engine::Color invalidTxtClr;

  using Callback = std::function<void(TalentCard&)>;

  void Init(std::shared_ptr<Talent> talent, Callback callback);
  void UpdateUI();
  void OnClick();

  Talent* talent() const { return talent_.get(); }
  bool CanSink() const { return canSink_; }

  // The value shown for `value` (and for the increment): a percentage talent shows its bonus
  // over 1, so 1.05 reads 5 rather than 105 while the increment reads 5 too; others show the
  // value itself.
  static float ShownValue(const Talent& talent, float value);
  // A shown number with at most two decimals and no trailing zeros ("5", "2.5").
  static std::string FormatAmount(float amount);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ListenToButton();

  std::shared_ptr<Talent> talent_;
  Callback callback_;
  bool canSink_ = false;
  engine::Connection clicked_;
};

}  // namespace Kelvora::Drovane
