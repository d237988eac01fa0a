#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/AtomicFile.h"

namespace engine {

// The stored key-value settings: string, whole-number and decimal values under string keys, kept
// in one JSON object in "settings.json" (mode 0600) in the persistent data folder.
//
// The file is read once, at construction. Set and Delete change the values in memory only; Save
// writes them all at once, atomically (the application also saves when it quits). A file that
// cannot be read as settings is logged, moved aside as "settings.json.corrupt-<UTC time>" so
// nothing is lost, and the store starts empty.
//
// Getters return the fallback when the key is missing or holds another kind of value; a
// whole number also reads as a decimal.
class SettingsStore {
 public:
  using Value = std::variant<std::string, int, float>;

  static constexpr std::string_view kFileName = "settings.json";

  explicit SettingsStore(std::filesystem::path folder);
  // In the persistent data folder.
  SettingsStore();

  const std::filesystem::path& filePath() const { return file_; }

  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  std::vector<std::string> Keys() const;

  // Whether values changed since the last load or successful save.
  bool HasUnsavedChanges() const { return dirty_; }

  // Writes every value. A failure is logged (naming the file) and returned; the values stay in
  // memory, so a later Save can still keep them.
  FileWriteResult Save();

 private:
  void Load();
  void MoveCorruptFileAside(const std::string& problem);
  void Put(std::string_view key, Value value);

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace engine
