/*
 * Keeps finished replays as files in a folder, limits how many stay there and lists them for
 * display. SaveReplay turns the replay into text, finds a free name made of time stamp, match
 * number and clash number, writes the file and then lets RemoveOldest trim the folder. Age is
 * judged from the names alone, through ParseReplayFileName and the comparison of ReplayFileName,
 * so NameFor and the parser must agree. ListReplays instead opens every JSON file and leaves out,
 * with a warning, those that do not load.
 */
#include "game/replay/ReplayFolder.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <system_error>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonReader.h"
#include "game/core/SharedTypes.h"
#include "game/match/ProgressionDBSO.h"
#include "game/replay/ReplayFile.h"

namespace Kelvora::Replays {
namespace {

namespace fs = std::filesystem;

// "2026-12-25T15:04:34Z" -> "20261225T150434Z".
std::string StampOf(const std::string& recordedAt) {
  std::string stamp;
  for (char c : recordedAt) {
    if (c != '-' && c != ':') stamp += c;
  }
  return stamp;
}

// The first file of a match has no clash number: match 7 gives "20261225T150434Z-m7.json", and the
// next with the same stamp "20261225T150434Z-m7-2.json".
std::string NameFor(const std::string& stamp, int matchNumber, int clash) {
  return clash <= 1 ? fmt::format("{}-m{}.json", stamp, matchNumber)
                    : fmt::format("{}-m{}-{}.json", stamp, matchNumber, clash);
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<int> PositiveNumber(std::string_view text) {
  int value = 0;
  // AllDigits rules out an empty text, so front() is valid, and a minus sign, which from_chars
  // would accept. Refusing a leading zero leaves each number a single spelling.
  if (!AllDigits(text) || text.front() == '0') return std::nullopt;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (read.ec != std::errc{} || read.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<fs::path> JsonFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  // A folder that is missing or cannot be opened sets the error at once, so the result is an empty
  // list and not an exception.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".json" && it->is_regular_file(error)) files.push_back(it->path());
  }
  return files;
}

// Removes the oldest replay files of `folder` beyond `keep`, never `written`.
void RemoveOldest(const fs::path& folder, int keep, const fs::path& written) {
  std::vector<std::pair<ReplayFileName, fs::path>> replays;
  for (const fs::path& file : JsonFiles(folder)) {
    // Files whose names do not parse are neither counted nor removed, so other JSON files in the
    // folder are left alone.
    if (auto name = ParseReplayFileName(file.filename().string())) replays.emplace_back(*name, file);
  }
  std::sort(replays.begin(), replays.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first, a.second) < std::tie(b.first, b.second);
  });
  // A `keep` below 1 counts as 1. With 12 replays and a `keep` of 10 the excess is 2, and the two
  // oldest go; if `written` is among them it is skipped without lowering the excess, and the next
  // oldest goes instead.
  auto excess = static_cast<std::ptrdiff_t>(replays.size()) - std::max(keep, 1);
  for (auto it = replays.begin(); excess > 0 && it != replays.end(); ++it) {
    if (it->second == written) continue;
    std::error_code error;
    // Another process sharing the folder may have removed it already.
    if (!fs::remove(it->second, error) && error)
      engine::Log::Warning("Could not remove the old replay {}: {}", it->second.string(), error.message());
    // Counts down even when the removal failed, so a file that cannot be removed does not cost a
    // newer replay its place.
    --excess;
  }
}

}  // namespace

// Stamps have a fixed width, so comparing them as text gives the order in time. Match numbers are
// compared as numbers, which puts match 9 before match 10.
bool operator<(const ReplayFileName& a, const ReplayFileName& b) {
  return std::tie(a.stamp, a.matchNumber, a.clash) < std::tie(b.stamp, b.matchNumber, b.clash);
}

std::optional<ReplayFileName> ParseReplayFileName(std::string_view fileName) {
  // dddddddd T dddddd Z -m<n>[-<k>].json
  constexpr std::string_view kSuffix = ".json";
  constexpr std::size_t kStampLength = 16;
  // The 3 stands for the shortest middle part, such as "-m1". This check keeps the fixed positions
  // read below inside the text.
  if (fileName.size() < kStampLength + 3 + kSuffix.size() || !fileName.ends_with(kSuffix))
    return std::nullopt;
  const std::string_view stamp = fileName.substr(0, kStampLength);
  if (!AllDigits(stamp.substr(0, 8)) || stamp[8] != 'T' || !AllDigits(stamp.substr(9, 6)) || stamp[15] != 'Z')
    return std::nullopt;
  std::string_view rest = fileName.substr(kStampLength, fileName.size() - kStampLength - kSuffix.size());
  if (!rest.starts_with("-m")) return std::nullopt;
  rest.remove_prefix(2);
  ReplayFileName name;
  name.stamp = std::string(stamp);
  const std::size_t dash = rest.find('-');
  // Without a second dash `dash` is npos, and substr then takes all that is left as the match
  // number.
  const std::optional<int> match = PositiveNumber(rest.substr(0, dash));
  if (!match) return std::nullopt;
  name.matchNumber = *match;
  if (dash != std::string_view::npos) {
    const std::optional<int> clash = PositiveNumber(rest.substr(dash + 1));
    // NameFor writes a clash number only from 2 upwards, so "-m7-1" is not one of its names.
    if (!clash || *clash < 2) return std::nullopt;
    name.clash = *clash;
  }
  return name;
}

fs::path ReplaysFolder() {
  return engine::PersistentDataPath() / "replays";
}

// Failures to turn the replay into text or to write it are logged and give an empty path.
fs::path SaveReplay(const MatchReplay& replay, const fs::path& folder, int keep) {
  const std::string stamp = StampOf(replay.recordedAt);
  fs::path file = folder / NameFor(stamp, replay.matchNumber, 1);
  std::string text;
  try {
    text = WriteReplay(replay);
  } catch (const std::exception& fault) {
    engine::Log::Error("Could not save the replay {}: {}", file.string(), fault.what());
    return {};
  }
  std::error_code error;
  // exists follows links and is false for one whose target is gone; is_symlink makes such a name
  // count as taken too.
  for (int clash = 2; fs::exists(file, error) || fs::is_symlink(file, error); ++clash)
    file = folder / NameFor(stamp, replay.matchNumber, clash);
  // Private, like the save: a replay carries the player's whole record.
  const engine::FileWriteResult written = engine::AtomicWriteFile(file, text);
  if (!written) {
    engine::Log::Error("Could not save the replay {}: {}", file.string(), written.error);
    return {};
  }
  engine::Log::Info("Replay saved: {}", file.string());
  // Old replays are removed only after the new one is written, so a failed save costs none of
  // them.
  RemoveOldest(folder, keep, file);
  return file;
}

std::vector<ReplaySummary> ListReplays(const fs::path& folder) {
  struct Listed {
    ReplaySummary summary;
    // Empty for a file with a name of another form, which is still listed as long as its content
    // loads.
    std::optional<ReplayFileName> name;
  };
  std::vector<Listed> listed;
  for (const fs::path& file : JsonFiles(folder)) {
    try {
      const MatchReplay replay = LoadReplay(file);
      ReplaySummary summary;
      summary.file = file;
      summary.recordedAt = replay.recordedAt;
      summary.opponentName = replay.opponentName;
      // The cast relies on ReadOpponent, which asks for a tier from 0 to 3.
      summary.tierLabel = Drovane::OpponentTierLabel(static_cast<ProgressionTier>(replay.opponentTier),
                                                     replay.opponentLevelModifier);
      summary.opponentRecord = replay.opponentRecord;
      summary.result = replay.result;
      summary.playerScore = replay.playerScore;
      summary.enemyScore = replay.enemyScore;
      listed.push_back({std::move(summary), ParseReplayFileName(file.filename().string())});
    } catch (const engine::ContentError& fault) {
      engine::Log::Warning("Skipped the replay {}: {}", file.string(), fault.what());
    }
  }
  // Newest first: by the time recorded, then by the order the names give (match number, clash).
  std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    // ReadTimeStamp lets only one fixed-width form through, so comparing the texts compares the
    // times.
    if (a.summary.recordedAt != b.summary.recordedAt) return a.summary.recordedAt > b.summary.recordedAt;
    if (a.name && b.name && (*a.name < *b.name || *b.name < *a.name)) return *b.name < *a.name;
    return a.summary.file > b.summary.file;
  });
  std::vector<ReplaySummary> summaries;
  summaries.reserve(listed.size());
  for (Listed& entry : listed) summaries.push_back(std::move(entry.summary));
  return summaries;
}

}  // namespace Kelvora::Replays
