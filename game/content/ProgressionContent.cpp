#include "game/content/ProgressionContent.h"

#include <fmt/format.h>

#include "engine/storage/JsonReader.h"
#include "game/content/ConfigLoader.h"

namespace Kelvora::Content {

std::shared_ptr<Drovane::ProgressionDBSO> LoadProgression(const std::filesystem::path& file) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  if (!root.raw().is_object()) root.Fail("expected an object");
  auto progression = std::make_shared<Drovane::ProgressionDBSO>();
  progression->RoundHpMultiplier = ReadDerivativeValue(root["RoundHpMultiplier"]);
  for (int stage = 1; stage <= Drovane::kMaxHealthStage; ++stage) {
    const float multiplier = progression->RoundHpMultiplier.GetValueByLevel(stage, false);
    if (!(multiplier > 0.0f)) {
      root["RoundHpMultiplier"].Fail(
          fmt::format("gives {} at health stage {}; it must be greater than 0", multiplier, stage));
    }
    if (multiplier > kMaxRoundHpMultiplier) {
      root["RoundHpMultiplier"].Fail(fmt::format("gives {} at health stage {}; it must be at most {}",
                                                 multiplier, stage, kMaxRoundHpMultiplier));
    }
  }
  return progression;
}

}  // namespace Kelvora::Content
