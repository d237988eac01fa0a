/*
 * Shows one talent with its current value, the gain of the next level and its gem price, and hands
 * taps to the page. Init takes the talent and the handler, connects the button and fills the texts
 * through UpdateUI. UpdateUI works out affordability once, in canSink_, which then drives the
 * tints and CanSink(). It has to run again after a change of level or balance, or both go stale.
 */
#include "game/meta/screens/TalentCard.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SafeNumbers.h"
#include "game/core/SharedTypes.h"
#include "game/meta/CurrencyManager.h"

namespace Kelvora::Drovane {

void TalentCard::Init(std::shared_ptr<Talent> talent, Callback callback) {
  talent_ = std::move(talent);
  callback_ = std::move(callback);
  if (engine::ui::Image* icon = img_Icon.get(); icon != nullptr && talent_)
    icon->sprite = talent_->DisplayIcon;
  ListenToButton();
  UpdateUI();
}

float TalentCard::ShownValue(const Talent& talent, float value) {
  // A multiplier of 1.05 becomes a bonus of 5. For other talents a value of exactly 1 is shown as
  // 0.
  if (talent.isValuePercentage) return (value - 1.0f) * 100.0f;
  return value == 1.0f ? 0.0f : value;
}

std::string TalentCard::FormatAmount(float amount) {
  // Float steps leave 4.999995 where the curve means 5: two decimals carry every authored gain.
  std::string text = fmt::format("{:.2f}", amount);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The zeros stop at the point, so whole tens survive: 10 goes "10.00", "10.", "10". A tiny
  // negative such as -0.001 goes "-0.00", "-0.", "-0" and needs the next line to lose its sign.
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

void TalentCard::UpdateUI() {
  const Talent* talent = talent_.get();
  if (talent == nullptr) return;
  const float value = talent->GetValue(talent->Level);
  // Saturating, so a level at the integer maximum does not overflow.
  const float next = talent->GetValue(engine::SaturatingAdd(talent->Level, 1));
  const std::int32_t cost = talent->GetCost(-1);
  const Pelliq::CurrencyManager* currencies = Pelliq::CurrencyManager::Instance();
  canSink_ = currencies != nullptr && currencies->CheckHasCoinForSink(cost, CurrencyType::CURRENCY_GEMS);

  // The increment is a difference, so the 1 that ShownValue subtracts has already cancelled out
  // and only the scale is left: from 1.05 to 1.10 the card shows 5 and a gain of 5.
  const float factor = talent->isValuePercentage ? 100.0f : 1.0f;
  const std::string shown = FormatAmount(ShownValue(*talent, value));
  const std::string increment = FormatAmount((next - value) * factor);
  // The format strings are authored data, checked only when used. A bad format_lvl also skips the
  // increment text, but the cost, tints and names below are still filled.
  try {
    if (engine::ui::Text* text = txt_Level.get())
      text->text = fmt::format(fmt::runtime(format_lvl), talent->Level);
    if (engine::ui::Text* text = txt_Increment.get())
      text->text = fmt::format(fmt::runtime(format_increment), shown, increment);
  } catch (const fmt::format_error& error) {
    engine::Log::Error("TalentCard: cannot fill the card's format texts: {}", error.what());
  }
  if (engine::ui::Text* text = txt_Cost.get()) {
    text->text = std::to_string(cost);
    text->SetColor(canSink_ ? validTxtClr : invalidTxtClr);
  }
  if (engine::ui::Image* background = costBG.get()) background->SetColor(canSink_ ? validBG : invalidBG);
  if (engine::ui::Text* text = txt_Desc.get()) text->text = talent->DisplayDescription;
  if (engine::ui::Text* text = txt_Name.get()) text->text = talent->DisplayName;
}

void TalentCard::OnClick() {
  if (callback_) callback_(*this);
}

void TalentCard::OnEnable() {
  ListenToButton();
}

void TalentCard::OnDisable() {
  clicked_.Reset();
}

void TalentCard::ListenToButton() {
  if (engine::ui::Button* button = btnCard.get()) clicked_ = button->onClick().Connect([this] { OnClick(); });
}

}  // namespace Kelvora::Drovane
