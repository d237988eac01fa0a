#include "game/content/MatchContent.h"

#include <fmt/format.h>

#include "engine/storage/JsonReader.h"
#include "game/content/ConfigLoader.h"
#include "game/match/GameplayManager.h"

namespace Kelvora::Content {
namespace {

float ReadTime(const JsonNode& root, std::string_view key, bool mustBePositive) {
  const float value = root.GetFloat(key);
  if (mustBePositive ? !(value > 0.0f) : !(value >= 0.0f)) {
    root[key].Fail(
        fmt::format("must be {} seconds, found {}", mustBePositive ? "more than 0" : "0 or more", value));
  }
  return value;
}

}  // namespace

void MatchSettings::ApplyTo(GameplayManager& match) const {
  match.startDelay = startDelay;
  match.phaseChangeDelay = phaseChangeDelay;
  match.buildPhaseDuration = buildPhaseDuration;
  match.battlePhaseDuration = battlePhaseDuration;
  match.warningTime = warningTime;
  match.GameOverDelay = GameOverDelay;
  match.VictoryText = VictoryText;
  match.DefeatText = DefeatText;
  match.DrawText = DrawText;
  match.LevelFormat = LevelFormat;
  match.PlayerName = PlayerName;
  match.Reward_WinBattle = Reward_WinBattle;
  match.Reward_LooseBattle = Reward_LooseBattle;
  match.Reward_DrawBattle = Reward_DrawBattle;
  match.normalColor = normalColor;
  match.warningColor = warningColor;
}

MatchSettings LoadMatchSettings(const std::filesystem::path& file) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  if (!root.raw().is_object()) root.Fail("expected an object");
  MatchSettings settings;
  settings.startDelay = ReadTime(root, "startDelay", false);
  settings.phaseChangeDelay = ReadTime(root, "phaseChangeDelay", false);
  settings.buildPhaseDuration = ReadTime(root, "buildPhaseDuration", true);
  settings.battlePhaseDuration = ReadTime(root, "battlePhaseDuration", true);
  settings.warningTime = ReadTime(root, "warningTime", false);
  settings.GameOverDelay = ReadTime(root, "GameOverDelay", false);
  settings.VictoryText = root.GetString("VictoryText");
  settings.DefeatText = root.GetString("DefeatText");
  settings.DrawText = root.GetString("DrawText");
  settings.LevelFormat = root.GetString("LevelFormat");
  try {
    (void)fmt::format(fmt::runtime(settings.LevelFormat), 1);
  } catch (const fmt::format_error& error) {
    root["LevelFormat"].Fail(fmt::format("cannot print a level ({})", error.what()));
  }
  settings.PlayerName = root.GetString("PlayerName");
  settings.Reward_WinBattle = ReadDerivativeValue(root["Reward_WinBattle"]);
  settings.Reward_LooseBattle = ReadDerivativeValue(root["Reward_LooseBattle"]);
  settings.Reward_DrawBattle = ReadDerivativeValue(root["Reward_DrawBattle"]);
  settings.normalColor = ReadColour(root["normalColor"]);
  settings.warningColor = ReadColour(root["warningColor"]);
  return settings;
}

}  // namespace Kelvora::Content
