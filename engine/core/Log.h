#pragma once

#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

// The three-level log every part of the program writes to. Lines are plain text; the
// backend (console, and any capture attached by tests) is an implementation detail.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Info(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Warning(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Error(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
  }

  static void Write(LogLevel level, std::string_view text);

  // Lowest level printed on the console; captures always see every line.
  static void SetConsoleLevel(LogLevel level);
};

// Collects every line written while it exists (several may be alive at once).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  // Number of lines at `level` whose text equals `text` exactly.
  int Count(LogLevel level, std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
  // Number of lines at `level`, whatever their text.
  int CountLevel(LogLevel level) const;
  void Clear();

 private:
  friend class Log;
  void Append(LogLevel level, std::string_view text);

  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

}  // namespace engine
