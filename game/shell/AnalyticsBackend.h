#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Kelvora::Shell {

// The player's progress and the opponent's difficulty sent with a match report, as decimal text:
// experience level, battle count, the opponent's level modifier.
using AnalyticsDimensions = std::array<std::string, 3>;

// Where analytics reports go: the three operations of an analytics service. A back end never
// throws and never holds the game up; a report it cannot deliver is its own concern.
class AnalyticsBackend {
 public:
  virtual ~AnalyticsBackend() = default;

  virtual void GameStarted(const AnalyticsDimensions& dimensions) = 0;
  virtual void GameFinished(bool won, std::int32_t score, const AnalyticsDimensions& dimensions) = 0;
  virtual void Upgrade(const std::string& category, const std::string& name, std::int32_t level) = 0;
};

}  // namespace Kelvora::Shell
