/*
 * Sends each message to the registered captures and then to a console logger on stderr. They share
 * one state, built on first use; a LogCapture adds itself there when constructed and removes
 * itself when destroyed. Captures store messages of every level, since the console's level filters
 * only what it prints.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  std::shared_ptr<spdlog::logger> console;

  LogState() {
    console = spdlog::stderr_color_mt("kelvora");
    console->set_pattern("[%l] %v");
    console->set_level(spdlog::level::info);
  }
};

LogState& State() {
  // Built once, on the first call; a second LogState would throw, because spdlog refuses a logger
  // name that is already registered.
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  // Reached only by a value outside the enum, which is then logged as an error.
  return spdlog::level::err;
}

}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::vector<LogCapture*> captures;
  {
    std::lock_guard lock(state.mutex);
    captures = state.captures;
  }
  for (LogCapture* capture : captures) capture->Append(level, text);
  // The text goes in as an argument, not as the format, so braces in it are printed as they are.
  state.console->log(ToSpdlog(level), "{}", text);
}

void Log::SetConsoleLevel(LogLevel level) {
  State().console->set_level(ToSpdlog(level));
}

LogCapture::LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase(state.captures, this);
}

void LogCapture::Append(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  entries_.push_back({level, std::string(text)});
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

// The level and the whole text must both match; an entry that merely contains the text is not
// counted.
int LogCapture::Count(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text == text;
  }));
}

int LogCapture::CountLevel(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
