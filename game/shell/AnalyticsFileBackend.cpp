#include "game/shell/AnalyticsFileBackend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "game/core/BuildVersion.h"

namespace Kelvora::Shell {
namespace {

using Line = nlohmann::ordered_json;

std::string SystemError(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Now, in UTC with milliseconds: 2026-12-24T19:40:02.125Z.
std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  return std::string(text, length) + "." + std::to_string(1000 + millis).substr(1) + "Z";
}

Line Envelope(std::int64_t sequence, const char* op) {
  Line line;
  line["t"] = UtcNow();
  line["seq"] = sequence;
  line["build"] = BuildVersion();
  line["op"] = op;
  return line;
}

// One line of text. Names come from authored content; bytes that are not UTF-8 are replaced
// rather than failing the report.
std::string Text(const Line& line) {
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Makes each missing folder above `file` with mode 0700, as the saves do; false with errno set
// when one cannot be made.
bool MakeFolders(const std::filesystem::path& file) {
  std::filesystem::path prefix;
  for (const auto& part : file.parent_path()) {
    prefix /= part;
    if (::mkdir(prefix.c_str(), S_IRWXU) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Appends `text` in one write; the reason it failed, or empty.
std::string AppendOnce(const std::filesystem::path& file, std::string_view text) {
  // Never waits: a FIFO in the file's place with nobody reading it fails rather than holding up
  // the frame; a regular file ignores the flag.
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK;
  int fd = ::open(file.c_str(), kFlags, S_IRUSR | S_IWUSR);
  if (fd < 0 && errno == ENOENT && !file.parent_path().empty()) {
    if (!MakeFolders(file)) return "its folder cannot be made: " + SystemError(errno);
    fd = ::open(file.c_str(), kFlags, S_IRUSR | S_IWUSR);
  }
  if (fd < 0) return SystemError(errno);
  std::string problem;
  ssize_t written = 0;
  do {
    written = ::write(fd, text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) {
    problem = SystemError(errno);
  } else if (static_cast<std::size_t>(written) != text.size()) {
    // A short write (a full disk): the line is cut, and the reader skips it.
    problem =
        "only " + std::to_string(written) + " of " + std::to_string(text.size()) + " bytes were written";
  }
  if (::close(fd) != 0 && problem.empty()) problem = SystemError(errno);
  return problem;
}

}  // namespace

AnalyticsFileBackend::AnalyticsFileBackend(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<std::filesystem::path> AnalyticsFileBackend::ConfiguredFile() {
  const char* configured = std::getenv(kEnvironmentVariable);
  if (configured != nullptr && *configured != '\0') {
    if (std::string_view(configured) == kOff) return std::nullopt;
    return std::filesystem::path(configured);
  }
  return engine::PersistentDataPath() / kFileName;
}

void AnalyticsFileBackend::GameStarted(const AnalyticsDimensions& dimensions) {
  Line line = Envelope(++sequence_, "GameStarted");
  line["dimensions"] = dimensions;
  Append(Text(line));
}

void AnalyticsFileBackend::GameFinished(bool won, std::int32_t score, const AnalyticsDimensions& dimensions) {
  Line line = Envelope(++sequence_, "GameFinished");
  line["won"] = won;
  line["score"] = score;
  line["dimensions"] = dimensions;
  Append(Text(line));
}

void AnalyticsFileBackend::Upgrade(const std::string& category, const std::string& name, std::int32_t level) {
  Line line = Envelope(++sequence_, "Upgrade");
  line["category"] = category;
  line["name"] = name;
  line["level"] = level;
  Append(Text(line));
}

void AnalyticsFileBackend::Append(const std::string& line) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file_, error);
  if (!error && size > 0 && size + line.size() > kRotateBytes) {
    std::filesystem::path older = file_;
    older += ".1";
    std::filesystem::rename(file_, older, error);
    // Unrotated, the file only grows on: the report still goes out.
    if (error) Failed("it could not be moved to " + older.string() + ": " + error.message());
  }
  const std::string problem = AppendOnce(file_, line);
  if (!problem.empty()) Failed(problem);
}

void AnalyticsFileBackend::Failed(const std::string& why) {
  if (failureLogged_) return;
  failureLogged_ = true;
  engine::Log::Error(
      "Analytics reports cannot be written to {}: {}. The game goes on without them; further "
      "failures of this run are not logged.",
      file_.string(), why);
}

}  // namespace Kelvora::Shell
