/*
 * Reads the progression file into a ProgressionDBSO: the health multiplier curve, a range of level
 * modifiers for each tier, and the repeating pattern of tiers. LoadProgression creates the object,
 * and three readers each fill and check their own part of it. The pattern is checked against the
 * ranges already stored, so the ranges have to be read before it. A fault in any part ends the
 * load, and no partly filled object reaches the caller.
 */
#include "game/content/ProgressionContent.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <string>

#include "engine/storage/JsonReader.h"
#include "game/content/ConfigLoader.h"
#include "game/core/ContentFields.h"

namespace Kelvora::Content {
namespace {

// The tiers that can own a range. Random is left out because it stands for these three.
constexpr std::array kRealTiers{ProgressionTier::EASY, ProgressionTier::MEDIUM, ProgressionTier::HARD};

// Matches the exact text that ProgressionTierName gives and returns nothing for other names.
// Random is among the matches, so each caller must decide about it: ReadRanges refuses it and
// ReadPattern accepts it.
std::optional<ProgressionTier> TierNamed(const std::string& name) {
  for (const ProgressionTier tier :
       {ProgressionTier::Random, ProgressionTier::EASY, ProgressionTier::MEDIUM, ProgressionTier::HARD}) {
    if (name == ProgressionTierName(tier)) return tier;
  }
  return std::nullopt;
}

void ReadRoundHpMultiplier(const JsonNode& root, Drovane::ProgressionDBSO& progression) {
  progression.RoundHpMultiplier = ReadDerivativeValue(root["RoundHpMultiplier"]);
  // The curve is evaluated at every stage, since a curve that starts within the limits can still
  // leave them at a later stage.
  for (int stage = 1; stage <= Drovane::kMaxHealthStage; ++stage) {
    const float multiplier = progression.RoundHpMultiplier.GetValueByLevel(stage, false);
    // Negating the comparison also catches a NaN, which "multiplier <= 0" would let through.
    if (!(multiplier > 0.0f)) {
      root["RoundHpMultiplier"].Fail(
          fmt::format("gives {} at health stage {}; it must be greater than 0", multiplier, stage));
    }
    if (multiplier > kMaxRoundHpMultiplier) {
      root["RoundHpMultiplier"].Fail(fmt::format("gives {} at health stage {}; it must be at most {}",
                                                 multiplier, stage, kMaxRoundHpMultiplier));
    }
  }
}

// A tier without a range is no fault here. ReadPattern reports it, and only if the pattern uses
// that tier.
void ReadRanges(const JsonNode& node, Drovane::ProgressionDBSO& progression) {
  ExpectObject(node);
  for (const auto& [key, value] : node.raw().items()) {
    const JsonNode range = node[key];
    const std::optional<ProgressionTier> tier = TierNamed(key);
    // An unknown key gives an empty optional, which does not equal Random, so it falls through to
    // the next check. Past both checks the tier holds a value and can be dereferenced.
    if (tier == ProgressionTier::Random)
      range.Fail("Random stands for the other tiers and has no range of its own");
    if (!tier) range.Fail("expected EASY, MEDIUM or HARD as the key");
    const std::vector<JsonNode> ends = range.Items();
    if (ends.size() != 2)
      range.Fail(fmt::format("expected [lowest, highest], found {} numbers", ends.size()));
    const int lowest = ends[0].AsInt();
    const int highest = ends[1].AsInt();
    // Each end is checked by itself before the two are compared, so the fault points at the number
    // that is out of bounds. For [-1, 2] both ends pass, -1 is not above 2, and the pair is
    // stored; [3, 1] fails at the comparison after this loop.
    for (const JsonNode& end : ends) {
      const int modifier = end.AsInt();
      if (modifier < -kMaxLevelModifier || modifier > kMaxLevelModifier)
        end.Fail(fmt::format("must lie between {} and {}, found {}", -kMaxLevelModifier, kMaxLevelModifier,
                             modifier));
    }
    if (lowest > highest)
      range.Fail(fmt::format("the lowest modifier {} is above the highest {}", lowest, highest));
    progression.ProgressionDatas[*tier] = {lowest, highest};
  }
}

void ReadPattern(const JsonNode& node, Drovane::ProgressionDBSO& progression) {
  const std::vector<JsonNode> entries = node.Items();
  if (entries.empty()) node.Fail("is empty; it needs at least one tier");
  if (entries.size() > static_cast<std::size_t>(kMaxPatternLength))
    node.Fail(fmt::format("has {} entries; at most {}", entries.size(), kMaxPatternLength));
  for (const JsonNode& entry : entries) {
    const std::optional<ProgressionTier> tier = TierNamed(entry.AsString());
    if (!tier) entry.Fail("expected Random, EASY, MEDIUM or HARD");
    // An entry of MEDIUM looks up only the MEDIUM range, while Random looks up all three, since it
    // may turn into any of them.
    for (const ProgressionTier needed : kRealTiers) {
      if ((needed == *tier || *tier == ProgressionTier::Random) &&
          !progression.ProgressionDatas.contains(needed))
        entry.Fail(fmt::format("needs a range for {} in ProgressionDatas", ProgressionTierName(needed)));
    }
    progression.ProgressionPattern.push_back(*tier);
  }
}

}  // namespace

std::shared_ptr<Drovane::ProgressionDBSO> LoadProgression(const std::filesystem::path& file) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  if (!root.raw().is_object()) root.Fail("expected an object");
  RejectUnknownFields(root, {"RoundHpMultiplier", "ProgressionDatas", "ProgressionPattern"});
  auto progression = std::make_shared<Drovane::ProgressionDBSO>();
  ReadRoundHpMultiplier(root, *progression);
  ReadRanges(root["ProgressionDatas"], *progression);
  // Must come after ReadRanges: with ProgressionDatas still empty, every entry of the pattern
  // would fail for want of a range.
  ReadPattern(root["ProgressionPattern"], *progression);
  return progression;
}

}  // namespace Kelvora::Content
