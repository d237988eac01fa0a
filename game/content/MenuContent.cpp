/*
 * Reads the menu's two timing values from JSON, checking them in order: each end of the matching
 * range, then the range itself, then the reveal time, which the range's lower end limits.
 */
#include "game/content/MenuContent.h"

#include <fmt/format.h>

#include "engine/storage/JsonReader.h"
#include "game/core/ContentFields.h"

namespace Kelvora::Content {

MenuContent LoadMenuContent(const std::filesystem::path& file) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const engine::JsonNode root(json, file.string());
  RejectUnknownFields(root, {"BotMatchingTime", "OpponentRevealSeconds"});
  MenuContent menu;
  const engine::JsonNode matching = root["BotMatchingTime"];
  menu.BotMatchingTime = ReadPoint(matching);
  for (const float seconds : {menu.BotMatchingTime.x, menu.BotMatchingTime.y}) {
    if (!(seconds >= 0.0f && seconds <= kMaxMatchingSeconds))
      matching.Fail(fmt::format("must lie between 0 and {} seconds, found {}", kMaxMatchingSeconds, seconds));
  }
  if (menu.BotMatchingTime.x > menu.BotMatchingTime.y)
    matching.Fail(fmt::format("the shortest wait {} is above the longest {}", menu.BotMatchingTime.x,
                              menu.BotMatchingTime.y));
  // The upper bound is the shortest wait, so the range has to be read first: with a range of 1.5
  // to 3, a reveal of 1.6 is refused.
  menu.OpponentRevealSeconds = ReadNumber(root, "OpponentRevealSeconds", 0.0f, menu.BotMatchingTime.x);
  return menu;
}

}  // namespace Kelvora::Content
