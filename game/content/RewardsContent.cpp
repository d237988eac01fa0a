/*
 * Reads the match rewards and the list of chests from JSON into a RewardsDB. LoadRewards reads the
 * win and lose payouts through ReadConfig and each chest through ReadChest, and both rely on
 * ReadRange for their number pairs. The first fault ends the load, so the caller gets a complete
 * object or none.
 */
#include "game/content/RewardsContent.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/storage/JsonReader.h"
#include "game/core/ContentFields.h"

namespace Kelvora::Content {
namespace {

using engine::JsonNode;

// The three comparisons together keep both ends within 0 to maximum: the lower end needs no upper
// check of its own, as it cannot exceed the higher one. With a maximum of 100000, [8, 13] passes,
// [5, 5] passes too, and [13, 8] fails on the pair as a whole.
Drovane::RewardRange ReadRange(const JsonNode& node, int maximum) {
  const std::vector<JsonNode> items = node.Items();
  if (items.size() != 2)
    node.Fail(fmt::format("expected [minimum, maximum], found {} numbers", items.size()));
  const Drovane::RewardRange range{items[0].AsInt(), items[1].AsInt()};
  if (range.x < 0) items[0].Fail("must not be negative");
  if (range.y > maximum) items[1].Fail(fmt::format("must be at most {}, found {}", maximum, range.y));
  if (range.y < range.x) node.Fail(fmt::format("the maximum {} is below the minimum {}", range.y, range.x));
  return range;
}

Drovane::RewardConfig ReadConfig(const JsonNode& node) {
  RejectUnknownFields(node, {"Gems", "XP"});
  return {ReadRange(node["Gems"], kMaxMatchReward), ReadRange(node["XP"], kMaxMatchReward)};
}

Drovane::ChestRewardConfig ReadChest(const JsonNode& node) {
  RejectUnknownFields(node,
                      {"UnlocksNewModule", "NewModuleUpgradeCards", "UpgradeCardsCount", "CardsPerModule"});
  Drovane::ChestRewardConfig chest;
  chest.UnlocksNewModule = node.GetBool("UnlocksNewModule");
  chest.NewModuleUpgradeCards = ReadInt(node, "NewModuleUpgradeCards", 0, kMaxChestCards);
  chest.UpgradeCardsCount = ReadInt(node, "UpgradeCardsCount", 0, kMaxChestCards);
  chest.CardsPerModule = ReadRange(node["CardsPerModule"], kMaxChestCards);
  return chest;
}

}  // namespace

std::shared_ptr<Drovane::RewardsDB> LoadRewards(const std::filesystem::path& file) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  RejectUnknownFields(root, {"WinConfig", "LoseConfig", "OnlyRewardCardUnlocked", "ChestConfig"});
  auto rewards = std::make_shared<Drovane::RewardsDB>();
  rewards->WinConfig = ReadConfig(root["WinConfig"]);
  rewards->LoseConfig = ReadConfig(root["LoseConfig"]);
  rewards->OnlyRewardCardUnlocked = root.GetBool("OnlyRewardCardUnlocked");
  const JsonNode list = root["ChestConfig"];
  const std::vector<JsonNode> chests = list.Items();
  // The last chest serves the levels past the end of the list, so there has to be at least one.
  if (chests.empty()) list.Fail("must hold at least one chest");
  if (chests.size() > static_cast<std::size_t>(kMaxChestConfigs))
    list.Fail(fmt::format("must hold at most {} chests, found {}", kMaxChestConfigs, chests.size()));
  // Chests keep the order of the file, which matters because their position decides the level they
  // serve.
  for (const JsonNode& chest : chests) rewards->ChestConfig.push_back(ReadChest(chest));
  return rewards;
}

}  // namespace Kelvora::Content
