#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/shell/AnalyticsBackend.h"

namespace Kelvora::Shell {

// Appends every report to a local JSON-lines file, one object per line: "t" (UTC time with
// milliseconds), "seq" (the report's number in this run, from 1), "build" (the game's version),
// "op" ("GameStarted", "GameFinished", "Upgrade"), then what the operation carries. Nothing about
// the player beyond what the report carries is written.
//
// Each line is built whole and goes out in one appending write, so a crash loses at most the line
// being written and writers of other runs do not interleave within a line. There is no flush to
// disk per line: reports are not worth a wait. A line that would take the file past
// kRotateBytes first moves the file to "<file>.1" (replacing the older one), so at most two
// files' worth is kept. A report that cannot be written is dropped (writing never waits); the
// first such failure of a run is logged as an error, later ones are not, and the next report
// tries again.
class AnalyticsFileBackend : public AnalyticsBackend {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;
  // Where the reports go when set: a file, or kOff for nowhere. The --analytics option sets it.
  static constexpr const char* kEnvironmentVariable = "KELVORA_ANALYTICS";
  static constexpr const char* kOff = "off";

  explicit AnalyticsFileBackend(std::filesystem::path file);

  // The file this run's reports go to: $KELVORA_ANALYTICS when set, kFileName in the player's
  // data folder otherwise; nothing when the variable says kOff.
  static std::optional<std::filesystem::path> ConfiguredFile();

  void GameStarted(const AnalyticsDimensions& dimensions) override;
  void GameFinished(bool won, std::int32_t score, const AnalyticsDimensions& dimensions) override;
  void Upgrade(const std::string& category, const std::string& name, std::int32_t level) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  void Append(const std::string& line);
  void Failed(const std::string& why);

  std::filesystem::path file_;
  std::int64_t sequence_ = 0;
  bool failureLogged_ = false;
};

}  // namespace Kelvora::Shell
