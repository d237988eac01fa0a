#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/AnalyticsBackend.h"

namespace Kelvora::Shell {

// One report as an analytics back end received it; the fields an operation does not carry keep
// their defaults.
struct AnalyticsReport {
  std::string op;
  bool won = false;
  std::int32_t score = 0;
  AnalyticsDimensions dimensions;
  std::string category;
  std::string name;
  std::int32_t level = 0;

  friend bool operator==(const AnalyticsReport&, const AnalyticsReport&) = default;
};

// Keeps every report in memory, in the order received: a back end for runs that must not write
// anywhere and for checks of what was sent.
class AnalyticsMemoryBackend : public AnalyticsBackend {
 public:
  void GameStarted(const AnalyticsDimensions& dimensions) override;
  void GameFinished(bool won, std::int32_t score, const AnalyticsDimensions& dimensions) override;
  void Upgrade(const std::string& category, const std::string& name, std::int32_t level) override;

  const std::vector<AnalyticsReport>& reports() const { return reports_; }

 private:
  std::vector<AnalyticsReport> reports_;
};

}  // namespace Kelvora::Shell
