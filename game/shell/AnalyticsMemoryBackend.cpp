/*
 * Stores each call as one AnalyticsReport appended to a list, so the list's order is the order of
 * the calls. Each method fills in the operation's name and the fields it carries.
 */
#include "game/shell/AnalyticsMemoryBackend.h"

namespace Kelvora::Shell {

void AnalyticsMemoryBackend::GameStarted(const AnalyticsDimensions& dimensions) {
  AnalyticsReport report;
  report.op = "GameStarted";
  report.dimensions = dimensions;
  reports_.push_back(std::move(report));
}

void AnalyticsMemoryBackend::GameFinished(bool won, std::int32_t score,
                                          const AnalyticsDimensions& dimensions) {
  AnalyticsReport report;
  report.op = "GameFinished";
  report.won = won;
  report.score = score;
  report.dimensions = dimensions;
  reports_.push_back(std::move(report));
}

// An upgrade carries no dimensions, so the report keeps three empty strings there.
void AnalyticsMemoryBackend::Upgrade(const std::string& category, const std::string& name,
                                     std::int32_t level) {
  AnalyticsReport report;
  report.op = "Upgrade";
  report.category = category;
  report.name = name;
  report.level = level;
  reports_.push_back(std::move(report));
}

}  // namespace Kelvora::Shell
