#include "tools/autoplay/AutoplayPolicy.h"

namespace Kelvora {

AutoplayPolicy AutoplayPolicy::Novice() {
  AutoplayPolicy policy;
  policy.name = "novice";
  policy.order = Order::Hand;
  policy.merging = Merging::Never;
  policy.maxMovesPerBuild = 4;
  policy.maxRerollsPerBuild = 0;
  policy.lockPanelEveryRounds = 3;
  policy.maxLockPanelsPerBuild = 1;
  policy.releaseAfterSeconds = 6.0f;
  // One card, then a long look at the battle before the next.
  policy.cardTapFrames = 180;
  return policy;
}

AutoplayPolicy AutoplayPolicy::Steady() {
  return {};
}

AutoplayPolicy AutoplayPolicy::Sharp() {
  AutoplayPolicy policy;
  policy.name = "sharp";
  // Coins buy more modules through rerolls; cells only once a shape needs them.
  policy.maxMovesPerBuild = 30;
  policy.maxRerollsPerBuild = 6;
  policy.rerollForShapes = true;
  policy.panels = Panels::BeforeRerolls;
  policy.panelsOnlyForStuckShapes = true;
  return policy;
}

std::optional<AutoplayPolicy> AutoplayPolicy::Named(std::string_view name) {
  for (AutoplayPolicy policy : {Novice(), Steady(), Sharp()}) {
    if (policy.name == name) {
      return policy;
    }
  }
  return std::nullopt;
}

std::vector<std::string> AutoplayPolicy::Names() {
  return {Novice().name, Steady().name, Sharp().name};
}

}  // namespace Kelvora
