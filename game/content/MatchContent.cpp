/*
 * Reads the match settings from one JSON file. The first fault throws, so no partly filled
 * MatchSettings gets out. Times go through a shared range check, and the two countdowns through a
 * stricter lower bound on top of it. The level format is tried out by printing a level with it,
 * but only once the numbers in its fields are known to be small.
 */
#include "game/content/MatchContent.h"

#include <fmt/format.h>

#include <limits>
#include <string>

#include "engine/storage/JsonReader.h"
#include "game/content/ConfigLoader.h"

namespace Kelvora::Content {
namespace {

float ReadTime(const JsonNode& root, std::string_view key, bool mustBePositive) {
  const float value = root.GetFloat(key);
  // Both tests are negated so that a NaN, for which these comparisons are false, is refused as
  // well.
  if (mustBePositive ? !(value > 0.0f) : !(value >= 0.0f)) {
    root[key].Fail(
        fmt::format("must be {} seconds, found {}", mustBePositive ? "more than 0" : "0 or more", value));
  }
  if (value > kMaxMatchSeconds)
    root[key].Fail(fmt::format("must be at most {} seconds, found {}", kMaxMatchSeconds, value));
  return value;
}

// ReadTime refuses 0 and below with its own message first, so a value such as 4.5 fails only here,
// while exactly 5 passes.
float ReadCountdown(const JsonNode& root, std::string_view key) {
  const float value = ReadTime(root, key, true);
  if (value < kMinCountdownSeconds)
    root[key].Fail(fmt::format("must be at least {} seconds, found {}", kMinCountdownSeconds, value));
  return value;
}

// The label's length for any level. A width or precision is bounded before anything is printed:
// fmt pads to a width of a billion just as readily, and takes seconds and gigabytes for it.
void CheckLevelFormat(const JsonNode& node, const std::string& format) {
  // Two digits still let a width of 99 through, which is cheap to print and then fails the length
  // check below; {:100} is refused before anything is printed.
  constexpr std::size_t kMaxSpecDigits = 2;
  bool inField = false;
  std::size_t digits = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (!inField) {
      // "{{" is a brace in the text.
      if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
        ++i;
      } else if (c == '{') {
        inField = true;
        digits = 0;
      }
      continue;
    }
    // A field such as {0:{0}} would take the printed level itself as its width, which the digit
    // count here cannot see.
    if (c == '{') node.Fail("a replacement field cannot take its width or precision from an argument");
    if (c == '}') inField = false;
    digits = c >= '0' && c <= '9' ? digits + 1 : 0;
    if (digits > kMaxSpecDigits) {
      node.Fail(fmt::format("a number in a replacement field has more than {} digits", kMaxSpecDigits));
    }
  }
  std::string label;
  try {
    // The largest int has ten digits, so "level {}" is measured at 16 characters, its longest for
    // a level that is not negative.
    label = fmt::format(fmt::runtime(format), std::numeric_limits<int>::max());
  } catch (const fmt::format_error& error) {
    node.Fail(fmt::format("cannot print a level ({})", error.what()));
  }
  if (label.size() > kMaxLevelLabelLength) {
    node.Fail(fmt::format("prints {} characters for a level; a label holds at most {}", label.size(),
                          kMaxLevelLabelLength));
  }
}

}  // namespace

MatchSettings LoadMatchSettings(const std::filesystem::path& file) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  if (!root.raw().is_object()) root.Fail("expected an object");
  MatchSettings settings;
  settings.startDelay = ReadTime(root, "startDelay", false);
  settings.phaseChangeDelay = ReadTime(root, "phaseChangeDelay", false);
  settings.buildPhaseDuration = ReadCountdown(root, "buildPhaseDuration");
  settings.battlePhaseDuration = ReadCountdown(root, "battlePhaseDuration");
  settings.warningTime = ReadTime(root, "warningTime", false);
  settings.GameOverDelay = ReadTime(root, "GameOverDelay", false);
  settings.VictoryText = root.GetString("VictoryText");
  settings.DefeatText = root.GetString("DefeatText");
  settings.DrawText = root.GetString("DrawText");
  settings.LevelFormat = root.GetString("LevelFormat");
  CheckLevelFormat(root["LevelFormat"], settings.LevelFormat);
  settings.PlayerName = root.GetString("PlayerName");
  settings.Reward_WinBattle = ReadDerivativeValue(root["Reward_WinBattle"]);
  settings.Reward_LooseBattle = ReadDerivativeValue(root["Reward_LooseBattle"]);
  settings.Reward_DrawBattle = ReadDerivativeValue(root["Reward_DrawBattle"]);
  settings.normalColor = ReadColour(root["normalColor"]);
  settings.warningColor = ReadColour(root["warningColor"]);
  return settings;
}

}  // namespace Kelvora::Content
